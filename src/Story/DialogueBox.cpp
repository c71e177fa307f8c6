#include "Story/DialogueBox.h"

#include "Story/StageScript.h"

DialogueBox* gDialogueBox = nullptr;

DialogueBox::DialogueBox() = default;
DialogueBox::~DialogueBox() = default;

void DialogueBox::Update() {}

void DialogueBox::Say(int32_t, int32_t lineLayout, int32_t, int32_t, const char* text) {
    layout = lineLayout;
    lineText = text;
    if (gStageScript != nullptr) gStageScript->busy = 0;
}
