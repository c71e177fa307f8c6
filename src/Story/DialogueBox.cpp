#include "Story/DialogueBox.h"

DialogueBox* gDialogueBox = nullptr;

DialogueBox::DialogueBox() = default;
DialogueBox::~DialogueBox() = default;

void DialogueBox::Update() {}
