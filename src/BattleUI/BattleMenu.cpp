// The battle menu's pictures, start values and reset.
#include "BattleUI/BattleMenu.h"

#include "Engine/FatalError.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"

// Loads and frees the pictures the battle menu draws with, and sets the state it starts from.
// Construction fills the picture members first, then the cursor, turn and unit pointers, and ends
// in the same reset that can be run again later. The menu owns its pictures but only points at
// units, so a unit leaving the field has to be reported through ForgetUnit before those pointers
// are used again.
BattleMenu* gBattleMenu = nullptr;
PopupGrowth gPopupGrowth = {};
int32_t gLastPopupRow = 0;
int32_t gLastListRow = 0;

namespace {

// A required picture: a missing one is reported and loading goes on (the program ends
// after the frame).
Surface* LoadRequired(const char* name, const char* failure) {
    // The object is returned even when its surface is missing, so callers get a non-null pointer,
    // which they own.
    auto* picture = new Surface(name, 1);
    if (picture->GetSurface() == nullptr) FatalError(failure);
    return picture;
}

constexpr const char* kFaceSheet = ".\\Common\\Spr\\cinfo0.kvb";
constexpr const char* kAltFaceSheet = ".\\Common\\Spr\\cinfo1.kvb";
constexpr int32_t kFaceCell = 56;
// From stage 25 on, the faces of character types 2 and 11 come from the alternate art.
constexpr int32_t kAltFaceStage = 25;
// Left, top, right, bottom: 112, 0, 168, 56 and 56, 56, 112, 112. Each cell is both source and
// destination, so the two sheets must share one layout.
constexpr PlatRect kAltFaceCells[] = {
    {2 * kFaceCell, 0, 3 * kFaceCell, kFaceCell},
    {1 * kFaceCell, kFaceCell, 2 * kFaceCell, 2 * kFaceCell},
};

// A nonzero gAltCostume takes the whole alternate sheet, whatever the stage; otherwise the late
// stages get just two cells pasted over the normal one.
Surface* LoadFaceSheet() {
    if (gAltCostume != 0) return LoadRequired(kAltFaceSheet, "Cinfo Surface Create failed.");
    Surface* faces = LoadRequired(kFaceSheet, "Cinfo Surface Create failed.");
    if (gStage >= kAltFaceStage) {
        Surface* alternate = new Surface(kAltFaceSheet, 0);
        if (alternate->GetSurface() == nullptr) FatalError("Temp Surface Create failed.");
        for (const PlatRect& cell : kAltFaceCells)
            PlatBltFast(faces->GetSurface(), cell.left, cell.top, alternate->GetSurface(), &cell, false);
        // The copied pixels now live in the returned sheet, so the alternate is needed no longer.
        DeleteSurface(alternate);
    }
    return faces;
}

}  // namespace

BattleMenu::BattleMenu() {
    menuState = MENU_IDLE;
    stickyCode = 0;
    cursorPicture = LoadRequired(".\\Common\\Spr\\cursor.kvb", "cursor Surface Create failed.");
    popupPicture = LoadRequired(".\\Common\\Spr\\popup.kvb", "popup Surface Create failed.");
    bannerPicture = LoadRequired(".\\Common\\Spr\\popup2.kvb", "popup Surface Create failed.");
    skillStrips = LoadRequired(".\\Common\\Spr\\mmenu.kvb", "popup Surface Create failed.");
    panelPicture = LoadRequired(".\\Common\\Spr\\ceinfobox.kvb", "einfobox Surface Create failed.");
    unitCardPicture = LoadRequired(".\\Common\\Spr\\cinfobox.kvb", "cinfobox Surface Create failed.");
    itemStrips = LoadRequired(".\\Common\\Spr\\tmenu.kvb", "popup Surface Create failed.");
    noticePicture = LoadRequired(".\\Common\\Spr\\msgbox.kvb", "msgbox Surface Create failed.");
    quitPicture = LoadRequired(".\\Common\\Spr\\quit.kvb", "quitbox Surface Create failed.");
    restartPicture = LoadRequired(".\\Common\\Spr\\restart.kvb", "restartbox Surface Create failed.");
    optionsPicture = LoadRequired(".\\Common\\Spr\\envi.kvb", "envibox Surface Create failed.");
    conditionPicture = LoadRequired(".\\Common\\Spr\\condition.kvb", "condition Surface Create failed.");
    facePicture = LoadFaceSheet();

    // Reset leaves the values from here to noticeKind alone, so a later reset keeps the turn count
    // and the unit pointers.
    cursorShape = CURSOR_ARROW;
    turn = 1;
    cursorX = 300;
    cursorY = 240;
    holdTime = 0;
    actingUnit = nullptr;
    hoveredAlly = clickedAlly = nullptr;
    hoveredEnemy = clickedEnemy = nullptr;
    noticeKind = 0;
    Reset();
}

// The members are raw pointers: a picture added to the constructor must join this list too, or it
// leaks.
BattleMenu::~BattleMenu() {
    for (Surface** picture : {&cursorPicture, &popupPicture, &bannerPicture, &skillStrips, &itemStrips, &facePicture,
                              &unitCardPicture, &panelPicture, &noticePicture, &quitPicture, &restartPicture,
                              &optionsPicture, &conditionPicture})
        DeleteSurface(*picture);
}

void BattleMenu::Reset() {
    popupX = popupY = 0;
    subMenuX = subMenuY = 0;
    skillListX = skillListY = 0;
    itemListX = itemListY = 0;
    overviewLeft = overviewTop = overviewWidth = overviewHeight = 0;
    overviewScale = 0;
    menuState = MENU_IDLE;
    stickyCode = 0;
}

// Hover and click pointers are cleared whoever is acting; the state changes only if the leaving
// unit was the acting one. With another unit acting, MENU_ACTING therefore stays.
void BattleMenu::ForgetUnit(LPPLNODE unit) {
    if (unit == nullptr) return;
    if (hoveredAlly == unit) hoveredAlly = nullptr;
    if (clickedAlly == unit) clickedAlly = nullptr;
    if (actingUnit != unit) return;
    actingUnit = nullptr;
    // Other states, such as an open options box, don't depend on the unit and stay open.
    if (menuState == MENU_ACTING || menuState == MENU_COMMAND) menuState = MENU_IDLE;
}
