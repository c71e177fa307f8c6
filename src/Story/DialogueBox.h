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
};

extern DialogueBox* gDialogueBox;
