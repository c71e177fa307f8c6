#pragma once
// The dialogue box of the stage script. Minimal for now: no line is ever open.
#include <cstdint>

class DialogueBox {
public:
    DialogueBox();
    ~DialogueBox();
    DialogueBox(const DialogueBox&) = delete;
    DialogueBox& operator=(const DialogueBox&) = delete;

    // Per battle frame: draws and ages the open line.
    void Update();
    // Opens a line of the stage script. Minimal for now: the line closes at once, which
    // clears the script's busy flag.
    void Say(int32_t voice, int32_t layout, int32_t speaker, int32_t expression, const char* text);

    int32_t layout = 0;
    const char* lineText = nullptr;  // points into the script buffer
    uint8_t choiceMarker = 0;        // 'c' while the next line to close is the route question
};

extern DialogueBox* gDialogueBox;
