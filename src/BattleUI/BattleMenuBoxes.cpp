// The system boxes drawn over the battle, each both drawing itself and handling its clicks:
// save and load (the save/load screen hosted in the battle), quit, restart, the options and
// the stage's conditions. A right click or Escape closes them.
#include "BattleUI/BattleMenu.h"
#include "BattleUI/ConditionTextTable.h"
#include "Engine/BitmapText.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageInfoTable.h"
#include "Stage/StageMap.h"
#include "Story/SaveLoadScreen.h"

int32_t gBoxHover = 0;

namespace {

constexpr uint32_t kKeyed = BLTFAST_SRCCOLORKEY | BLTFAST_WAIT;
constexpr uint32_t kPlain = BLTFAST_WAIT;

constexpr PlatRect kYesNoBox = {1, 0, 187, 88};
constexpr PlatRect kLitButton[2] = {{187, 0, 237, 16}, {187, 16, 237, 32}};  // Yes, No
constexpr PlatRect kOptionsBox = {1, 0, 268, 105};
constexpr PlatRect kKnob = {211, 105, 224, 120};
constexpr PlatRect kPressedKnob = {224, 105, 237, 120};
constexpr PlatRect kFastMark = {85, 105, 148, 122};
constexpr PlatRect kSlowMark = {85, 122, 148, 139};
constexpr PlatRect kConditionBox = {1, 0, 264, 189};

// Regions of the options box.
enum OptionRegion : int32_t { REGION_NONE = 0, REGION_MUSIC = 1, REGION_SOUND = 3, REGION_FAST = 5, REGION_SLOW = 6 };

constexpr int32_t kSliderLeft = 305;
constexpr int32_t kKnobLeft = 299;    // the knob of volume v * 512 sits at v + 299
constexpr int32_t kVolumeStep = 512;  // 128 knob positions over the 16-bit volume

void Play(int32_t sound) {
    if (gSoundManager != nullptr) gSoundManager->Play(sound);
}

bool Cancelled() { return RightClicked() || IsKeyDown(KEY_ESCAPE) != 0; }

bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

int32_t OptionRegionAt(int32_t x, int32_t y) {
    if (Inside(x, y, 305, 205, 432, 219)) return REGION_MUSIC;
    if (Inside(x, y, 305, 224, 432, 238)) return REGION_SOUND;
    if (Inside(x, y, 289, 241, 352, 258)) return REGION_FAST;
    if (Inside(x, y, 373, 241, 436, 258)) return REGION_SLOW;
    return REGION_NONE;
}

// The high word of the wave-out volume: the right channel, which the knob shows.
uint32_t WaveVolume() { return gSoundManager != nullptr ? gSoundManager->GetWaveVolume() >> 16 : 0; }

void DragMusic(int32_t v) {
    if (v < 2) {
        if (gCdPlayer != nullptr) gCdPlayer->Stop();
        gCdTrack = 0;
        gMusicOn = 0;
    } else if (gMusicOn == 0) {
        // The current track, which is 0 after a stop: the music comes back with the next track a scene starts.
        if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(gCdTrack);
        gCdElapsed = 0;
        gMusicOn = 1;
    }
    const auto volume = static_cast<uint32_t>(v * kVolumeStep);
    if (gCdPlayer != nullptr) gCdPlayer->SetVolume(volume, volume);
}

void DragSound(int32_t v) {
    if (gSoundManager == nullptr) return;
    const uint32_t old = WaveVolume();
    // Effects stay off without a device, whatever the slider says.
    gSoundOn = v >= 2 && gSoundManager->dsound != nullptr ? 1 : 0;
    const auto volume = static_cast<uint32_t>(v * kVolumeStep);
    gSoundManager->SetWaveVolume(volume, volume);
    if (volume != old) Play(S_CLICK);  // the player hears the new level
}

}  // namespace

void BattleMenu::RunSaveLoadBox() {
    SaveLoadScreen* screen = gSaveLoadScreen;
    if (screen != nullptr) {
        screen->cursorX = cursorX;
        screen->cursorY = cursorY;
        screen->Update();
        screen->Draw();
    }
    // The screen consumes a right click that only cancels its own Yes/No choice; a kind of 0
    // means a save was written or a load was chosen.
    if (screen == nullptr || RightClicked() || IsKeyDown(KEY_ESCAPE) != 0 || screen->kind == SAVE_SCREEN_CLOSED) {
        DeleteSaveLoadScreen(gSaveLoadScreen);
        menuState = MENU_IDLE;
    }
}

void BattleMenu::RunYesNoBox(Surface* picture, int32_t yesMode) {
    picture->DrawRect(227, 196, kYesNoBox, kKeyed);
    if (Cancelled()) {
        menuState = MENU_IDLE;
        return;
    }
    const int32_t dx = cursorX - 280;
    const bool onButton = cursorX >= 280 && cursorX <= 417 && cursorY >= 247 && cursorY <= 263 && dx % 69 <= 50;
    if (!onButton) {
        gBoxHover = 0;
        return;
    }
    const int32_t button = dx / 69 + 1;  // 1 Yes, 2 No
    if (gBoxHover != button) {
        Play(S_POINT);
        gBoxHover = button;
    }
    picture->DrawRect(280 + 70 * (button - 1), 247, kLitButton[button - 1], kPlain);
    if (!LeftClicked()) return;
    Play(S_CLICK);
    if (button == 1) gGameMode = yesMode;
    else menuState = MENU_IDLE;
}

void BattleMenu::RunQuitBox() { RunYesNoBox(quitPicture, MODE_QUIT_TO_TITLE); }

void BattleMenu::RunRestartBox() { RunYesNoBox(restartPicture, MODE_RETRY_STAGE); }

void BattleMenu::RunOptionsBox() {
    optionsPicture->DrawRect(187, 187, kOptionsBox, kKeyed);
    if (Cancelled()) {
        menuState = MENU_IDLE;
        return;
    }
    const int32_t region = OptionRegionAt(cursorX, cursorY);
    if (region != gBoxHover) {
        if (region != REGION_NONE) Play(S_POINT);
        gBoxHover = region;
    }

    const bool held = gMouseLeft != 0;
    const uint32_t music = gCdPlayer != nullptr ? gCdPlayer->GetVolume() : 0;
    const bool musicPressed = held && region == REGION_MUSIC;
    optionsPicture->DrawRect(static_cast<int32_t>(music >> 9) + kKnobLeft, 205, musicPressed ? kPressedKnob : kKnob, kKeyed);
    const bool soundPressed = held && region == REGION_SOUND;
    optionsPicture->DrawRect(static_cast<int32_t>(WaveVolume() >> 9) + kKnobLeft, 225, soundPressed ? kPressedKnob : kKnob,
                             kKeyed);
    if (gFastScroll == 1) optionsPicture->DrawRect(289, 241, kFastMark, kPlain);
    else optionsPicture->DrawRect(373, 241, kSlowMark, kPlain);

    // The sliders act every frame the button is held, so the knob follows a drag.
    const int32_t v = cursorX - kSliderLeft;
    if (held && region == REGION_MUSIC) DragMusic(v);
    if (held && region == REGION_SOUND) DragSound(v);

    if (!LeftClicked() || (region != REGION_FAST && region != REGION_SLOW)) return;
    Play(S_CLICK);
    gFastScroll = region == REGION_FAST ? 1 : 0;
    if (gStageMap != nullptr) gStageMap->scrollSpeed = region == REGION_FAST ? 1.5 : 0.5;
}

void BattleMenu::DrawConditions() {
    conditionPicture->DrawRect(188, 145, kConditionBox, kKeyed);
    DrawNumber(367, 162, turn, 0);
    if (gStage < 0 || gStage >= STAGE_INFO_ROWS) return;
    const StageInfo& info = StageInfoTable[gStage];
    const struct {
        int32_t id, y;
    } lines[] = {{info.win1, 192}, {info.win2, 210}, {info.lose1, 261}, {info.lose2, 281}};
    for (const auto& line : lines)
        if (line.id > 0 && line.id < CONDITION_TEXT_COUNT) DrawString(251, line.y, ConditionTextTable[line.id], 0);
}
