// The save/load screen: seven slot rows, a Yes/No confirmation, and the owner's cursor.
#include "Story/SaveLoadScreen.h"

#include <string>

#include "Engine/BitmapText.h"
#include "Engine/FatalError.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Hardware/SoundTable.h"
#include "Story/StageTitleTable.h"

SaveLoadScreen* gSaveLoadScreen = nullptr;

namespace {

constexpr int32_t SLOT_ROW_X = 180;
constexpr int32_t SLOT_ROW_Y = 145;
constexpr int32_t SLOT_ROW_WIDTH = 276;
constexpr int32_t SLOT_ROW_PITCH = 31;
// Offsets 0 to 25 of each 31-pixel pitch react to the cursor; 26 to 30 are a dead gap between two
// rows.
constexpr int32_t SLOT_ROW_HOT = 25;
constexpr int32_t ANSWER_X = 280;
constexpr int32_t ANSWER_Y = 247;
constexpr int32_t ANSWER_PITCH = 69;
constexpr int32_t ANSWER_HEIGHT = 16;
constexpr int32_t ANSWER_HOT = 50;

// The caller owns the returned picture. A failed load shows as a null inner surface, since the
// Surface object itself exists either way. Pictures loaded with key 1 are the ones Draw blits with
// the source colour key; those with key 0 are blitted opaque.
Surface* LoadScreenPicture(const char* name, uint32_t key, const char* failure) {
    Surface* picture = new Surface(std::string(".\\Common\\Spr\\") + name, key);
    if (picture->GetSurface() == nullptr) FatalError(failure);
    return picture;
}

void PlayEffect(int32_t id) {
    if (gSoundManager != nullptr) gSoundManager->Play(id);
}

void DrawPicture(Surface* picture, int32_t x, int32_t y, PlatRect source, bool keyed) {
    if (picture == nullptr) return;
    picture->DrawRect(x, y, source, (keyed ? BLTFAST_SRCCOLORKEY : BLTFAST_NOCOLORKEY) | BLTFAST_WAIT);
}

const char* OrdinalSuffix(int32_t turn) {
    switch (turn) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

bool IsSlotItem(int32_t item) { return item >= SAVE_ITEM_FIRST_SLOT && item <= SAVE_ITEM_LAST_SLOT; }

}  // namespace

SaveLoadScreen::SaveLoadScreen() {
    // fullLoad is still 0 here, so LoadGame decodes just the headers into gSaveSlots. Set to 1
    // before this loop, it would make LoadGame apply whole saves to the running stage.
    for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) LoadGame(slot);
    fullLoad = 1;
    scr = LoadScreenPicture("save-scr.kvb", 1, "scr->GetSurface()");
    box = LoadScreenPicture("slbox.kvb", 1, "box->GetSurface()");
    text = LoadScreenPicture("savetext.kvb", 0, "text->GetSurface()");
    title = LoadScreenPicture("save.kvb", 1, "title->GetSurface()");
    bar = LoadScreenPicture("savebar.kvb", 0, "bar->GetSurface()");
}

SaveLoadScreen::~SaveLoadScreen() {
    DeleteSurface(scr);
    DeleteSurface(box);
    DeleteSurface(text);
    DeleteSurface(title);
    DeleteSurface(bar);
}

// Negative offsets are refused before the division, because C++ truncates toward zero and a cursor
// 5 pixels above the column would count as cell 0. With the slot values and cursorY 210, dy is 65,
// 65 % 31 = 3 is hot, and 65 / 31 + 1 + 1 = 4, the item of slot 2.
int32_t SaveLoadScreen::HitTestColumn(int32_t x, int32_t y, int32_t width, int32_t cellHeight, int32_t count,
                                      int32_t hotHeight, int8_t firstCode) const {
    const int32_t dx = cursorX - x, dy = cursorY - y;
    if (cellHeight <= 0 || dx < 0 || dy < 0 || dx > width || dy >= cellHeight * count || dy % cellHeight > hotHeight)
        return 0;
    return dy / cellHeight + 1 + firstCode;
}

// The same test sideways. For the answers, cursorX 355 gives dx 75, 75 % 69 = 6 is hot, and 75 /
// 69 + 1 + 10 = 12, No; dx 51 to 68 falls between the two and gives 0.
int32_t SaveLoadScreen::HitTestRow(int32_t x, int32_t y, int32_t cellWidth, int32_t height, int32_t count,
                                   int32_t hotWidth, int8_t firstCode) const {
    const int32_t dx = cursorX - x, dy = cursorY - y;
    if (cellWidth <= 0 || dx < 0 || dy < 0 || dy > height || dx >= cellWidth * count || dx % cellWidth > hotWidth)
        return 0;
    return dx / cellWidth + 1 + firstCode;
}

void SaveLoadScreen::Update() {
    hover = static_cast<int8_t>(
        HitTestColumn(SLOT_ROW_X, SLOT_ROW_Y, SLOT_ROW_WIDTH, SLOT_ROW_PITCH, SAVE_SLOT_COUNT, SLOT_ROW_HOT, 1));
    if (LeftClicked() && selected == SAVE_ITEM_NONE && hover != SAVE_ITEM_NONE) {
        // An empty slot cannot be loaded.
        if (kind != SAVE_SCREEN_LOAD || gSaveSlots[hover - SAVE_ITEM_FIRST_SLOT].stage != 0) {
            selected = hover;
            // The confirmation block below runs in this same update and asks LeftClicked again,
            // and the answers lie over the slot row at y 238, so the press is marked as already
            // seen.
            gMouseLeftPrev = 1;
            PlayEffect(S_CLICK);
        }
    }
    // With a slot selected, the row hover found above is replaced by 0, Yes or No, so the rows no
    // longer react.
    if (selected != SAVE_ITEM_NONE) {
        hover = static_cast<int8_t>(HitTestRow(ANSWER_X, ANSWER_Y, ANSWER_PITCH, ANSWER_HEIGHT, 2, ANSWER_HOT, 10));
        if (LeftClicked() && (hover == SAVE_ITEM_YES || hover == SAVE_ITEM_NO)) {
            gMouseLeftPrev = 1;
            PlayEffect(S_CLICK);
            if (kind == SAVE_SCREEN_SAVE) {
                if (hover == SAVE_ITEM_YES) {
                    SaveGame(selected);
                    kind = SAVE_SCREEN_CLOSED;
                }
                // After No, kind is unchanged and the player is back at choosing a slot.
                selected = SAVE_ITEM_NONE;
            } else {
                if (hover == SAVE_ITEM_YES) {
                    kind = SAVE_SCREEN_CLOSED;
                    // Nothing is loaded here: the slot number and the game mode hand the load over
                    // to the game-mode machine.
                    gSaveSlot = static_cast<int8_t>(selected - SAVE_ITEM_FIRST_SLOT);
                    gGameMode = MODE_LOAD_GAME;
                }
                prevHover = hover = selected = SAVE_ITEM_NONE;
            }
        } else if (RightClicked() || IsKeyDown(KEY_ESCAPE)) {
            // Cancelling drops just the selection; the screen itself stays open.
            gMouseRightPrev = 1;
            selected = SAVE_ITEM_NONE;
        }
    }
    // The sound marks entering an item, not leaving one. Since prevHover also takes the value 0,
    // coming back to the same item sounds again.
    if (hover != prevHover && hover != SAVE_ITEM_NONE) PlayEffect(S_POINT);
    prevHover = hover;
}

void SaveLoadScreen::Draw() {
    if (kind == SAVE_SCREEN_CLOSED) return;
    // Save and load art lie side by side in one picture, and k picks the half: the title starts at
    // x 1 for saving and at 177 for loading.
    const int32_t k = kind == SAVE_SCREEN_LOAD ? 1 : 0;
    DrawPicture(scr, 139, 104, {0, 0, 362, 290}, true);
    DrawPicture(title, 76, 86, {1 + 176 * k, 0, 177 + 176 * k, 48}, true);
    // hover can also hold an answer code, which must not be turned into a row; the selected slot
    // stays lit while the question is open.
    int32_t lit = IsSlotItem(hover) ? hover : 0;
    if (selected != SAVE_ITEM_NONE) lit = selected;
    if (lit != 0) {
        const int32_t r = lit - SAVE_ITEM_FIRST_SLOT;
        DrawPicture(bar, 180, 145 + 31 * r, {0, 25 * r, 276, 25 * r + 25}, false);
    }
    for (int32_t row = 0; row < SAVE_SLOT_COUNT; ++row) DrawSlotLine(row);
    if (selected == SAVE_ITEM_NONE) return;
    DrawPicture(box, 227, 196, {1 + 186 * k, 0, 187 + 186 * k, 88}, true);
    if (hover == SAVE_ITEM_YES) DrawPicture(text, 280, 247, {50 * k, 0, 50 * k + 50, 16}, false);
    if (hover == SAVE_ITEM_NO) DrawPicture(text, 350, 247, {50 * k, 16, 50 * k + 50, 32}, false);
}

void SaveLoadScreen::DrawSlotLine(int32_t row) const {
    const SaveSlotHeader& slot = gSaveSlots[row];
    const int32_t y = 151 + 31 * row;
    DrawString(195, y, "St", 0);
    if (slot.stage == 0) {
        DrawString(210, y, " -", 0);
        DrawString(255, y, "---------------------", 0);
        DrawString(400, y, "  -", 0);
        DrawString(420, y, "th", 0);
        return;
    }
    DrawNumber(204, y, slot.stageCount, 0);
    DrawString(255, y, StageTitle(slot.stage), 0);
    DrawNumber(400, y, slot.turn, 0);
    DrawString(420, y, OrdinalSuffix(slot.turn), 0);
}

// A header's stage is any byte value, so it is checked against the table before indexing; an
// unknown stage yields an empty string, never null.
const char* StageTitle(int32_t stage) {
    if (stage < 1 || stage >= STAGE_TITLE_ROWS || StageTitleTable[stage] == nullptr) return "";
    return StageTitleTable[stage];
}

void DeleteSaveLoadScreen(SaveLoadScreen*& screen) {
    delete screen;
    screen = nullptr;
}
