#pragma once
// Writer of scripted input (TAVRENIX_INPUT): "FRAME EVENT ARGS" a line, in the order written.
#include <cstdint>
#include <string>

class InputScriptWriter {
public:
    InputScriptWriter& Comment(const std::string& text);
    InputScriptWriter& Move(uint32_t frame, int32_t dx, int32_t dy);
    // A button ("left" or "right") or key ("escape", "f10"...) pressed at frame, released at the next.
    InputScriptWriter& Click(uint32_t frame, const std::string& button = "left");
    InputScriptWriter& Press(uint32_t frame, const std::string& key);
    // Any other line's event and arguments ("down left", "activate 0", "lose-display").
    InputScriptWriter& Event(uint32_t frame, const std::string& event);
    const std::string& Text() const { return text; }

private:
    std::string text;
};
