/*
 * Builds an input script by appending lines to one string; each call returns the same writer, so
 * calls chain, and nothing sorts lines by frame.
 */
#include "InputScriptWriter.h"

InputScriptWriter& InputScriptWriter::Comment(const std::string& line) {
    text += "# " + line + "\n";
    return *this;
}

InputScriptWriter& InputScriptWriter::Move(uint32_t frame, int32_t dx, int32_t dy) {
    return Event(frame, "move " + std::to_string(dx) + " " + std::to_string(dy));
}

InputScriptWriter& InputScriptWriter::Click(uint32_t frame, const std::string& button) {
    // Click(10) appends "10 down left", then "11 up left"; an event added later for frame 10 still
    // follows both.
    return Event(frame, "down " + button).Event(frame + 1, "up " + button);
}

InputScriptWriter& InputScriptWriter::Press(uint32_t frame, const std::string& key) {
    return Event(frame, "keydown " + key).Event(frame + 1, "keyup " + key);
}

InputScriptWriter& InputScriptWriter::Event(uint32_t frame, const std::string& event) {
    text += std::to_string(frame) + " " + event + "\n";
    return *this;
}
