#pragma once
// The title menu: a background, one of five illustrations, four entries (new game, load
// game, opening, quit), the difficulty panel through which a new game starts, and the
// save/load screen in load mode, which the menu owns while it is open.
#include <cstdint>

#include "Engine/GameState.h"
#include "Platform/Video.h"

class Surface;

// The illustration 0..4 of this program run; TITLE_PICTURE_UNCHOSEN until the first menu.
inline constexpr int32_t TITLE_PICTURE_UNCHOSEN = 100;
extern int32_t gTitlePicture;

// An entry or a difficulty button: its hot area (inclusive) and where its highlight is drawn.
struct TitleHotArea {
    int32_t left, top, right, bottom;
    int32_t drawX, drawY;
};
inline constexpr int32_t TITLE_ENTRIES = 4;
inline constexpr int32_t TITLE_DIFFICULTIES = 4;
extern const TitleHotArea TitleEntryTable[TITLE_ENTRIES];
extern const TitleHotArea TitleDifficultyTable[TITLE_DIFFICULTIES];
// The mark of difficulties 1..3 on the panel: its source in SelStage and where it is drawn.
struct TitleMark {
    PlatRect source;
    int32_t drawX, drawY;
};
extern const TitleMark TitleMarkTable[TITLE_DIFFICULTIES - 1];

class TitleMenu {
public:
    TitleMenu();
    ~TitleMenu();
    TitleMenu(const TitleMenu&) = delete;
    TitleMenu& operator=(const TitleMenu&) = delete;

    // One title frame: moves the cursor, handles input and draws onto the canvas (the caller
    // presents).
    void Frame();
    void RunDifficultyPanel();
    void RunLoadScreen();

    Surface* sa = nullptr;         // the background
    Surface* sa_image = nullptr;   // the illustration
    Surface* sa_revert = nullptr;  // the cursor and the four entry highlights
    Surface* sel = nullptr;        // the difficulty panel, its highlights and marks
    int32_t cursorX = 320;
    int32_t cursorY = 240;
    int32_t loadOpen = 0;
    int32_t difficultyOpen = 0;
    int32_t hoverLatch = 0;  // an entry or a button is under the cursor; shared by both
};

extern TitleMenu* gTitleMenu;

// Destroys the menu (if any) and nulls the pointer.
void DeleteTitleMenu(TitleMenu*& menu);
