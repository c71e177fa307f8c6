#pragma once
// Scripted input (TAVRENIX_INPUT): one event a line, "FRAME EVENT ARGS", FRAME being the
// GameFrame call (from 1) before whose mouse poll it applies. Blank lines and lines starting
// with '#' are ignored.
//   move DX DY | down left|right | up left|right | keydown KEY | keyup KEY
//   activate 0|1 | lose-input | lose-display
// KEY: escape, space, enter, up, down, left, right, f1 to f7, f10.
#include <cstdint>
#include <string>
#include <vector>

enum class ScriptEventKind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp, Activate, LoseInput, LoseDisplay };

struct ScriptEvent {
    uint32_t frame = 0;
    ScriptEventKind kind = ScriptEventKind::Move;
    int32_t a = 0;  // move: DX; buttons: 0 left, 1 right; keys: virtual-key number; activate: 0 or 1
    int32_t b = 0;  // move: DY
    int line = 0;
};

// The events in file order; false with a message naming the first bad line.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);
