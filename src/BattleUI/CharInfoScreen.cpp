#include "BattleUI/CharInfoScreen.h"

CharInfoScreen* gCharInfoScreen = nullptr;
int32_t gInfoBlinkTimer = 0;

CharInfoScreen::CharInfoScreen() = default;
CharInfoScreen::~CharInfoScreen() = default;

void CharInfoScreen::Update() {}

void CharInfoScreen::Draw() {}
