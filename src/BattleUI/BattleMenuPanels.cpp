// The unit panels: the card of the unit under the cursor, the detail panels of a clicked enemy
// or allied unit, the party unit list whose cards move the camera, and the small digits of the
// cards and lists.
#include <algorithm>
#include <cstdint>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/BitmapText.h"
#include "Engine/Display.h"
#include "Engine/EffectBlitters.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Units/CharacterTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitOverlay.h"

namespace {

// Keyed draws leave out the sheet's key colour, so the shape of a digit or face lies over what is
// already there; plain draws copy each pixel of the rectangle.
constexpr uint32_t kKeyed = BLTFAST_SRCCOLORKEY | BLTFAST_WAIT;
constexpr uint32_t kPlain = BLTFAST_WAIT;

// cinfobox.kvb: 9x10 digits at x 100 + 9 d and the glyph of values from 10000, in the band
// below the cards; the bars and side strips beside them.
constexpr int32_t kDigitTop = 79;
constexpr int32_t kDigitWidth = 9;
constexpr int32_t kDigitHeight = 10;
constexpr int32_t kDigitLeft = 100;
constexpr int32_t kDigitStep = 7;  // cells overlap by 2 px
constexpr PlatRect kLargeValue = {348, 79, 370, 89};
constexpr PlatRect kCard = {0, 0, 190, 79};
constexpr PlatRect kLitCard = {190, 0, 380, 79};
// Both bars share the digits' band. A full bar is 100 px wide, so the HP bar ends at x 100 where
// the digits start, and the MP bar starts at x 190 where the ten digits end.
constexpr int32_t kHpBarLeft = 0;
constexpr int32_t kMpBarLeft = 190;
constexpr PlatRect kAllyStrip = {0, 89, 56, 96};
constexpr PlatRect kEnemyStrip = {56, 89, 112, 96};
constexpr PlatRect kPartyStrip = {112, 89, 168, 96};
constexpr PlatRect kPanel = {0, 0, 268, 253};
constexpr int32_t kFaceCell = 56;

// The unit list: cards 87 px apart, four to a column.
constexpr int32_t kListLeft = 126;
constexpr int32_t kListRight = 324;
constexpr int32_t kListTop = 70;
constexpr int32_t kListPitch = 87;

// Faces lie ten to a row in cells of 56 px. Type 23 is column 3 of row 2, which gives {168, 112,
// 224, 168}.
PlatRect FaceCell(int32_t type) {
    const int32_t left = (type % 10) * kFaceCell;
    const int32_t top = (type / 10) * kFaceCell;
    return {left, top, left + kFaceCell, top + kFaceCell};
}

// What a card or panel shows of a unit, whichever side it is on.
struct UnitValues {
    // Both ValuesOf overloads fill these fields by position, so a field moved or inserted here
    // must move in both lists too; nearly all are int32_t, and a mix-up would compile.
    int32_t type, level, hp, mp, maxHp, maxMp, movement, attack, defence, intelligence, magicResistance, agility;
    int32_t status;
    double statusPhase;
};

UnitValues ValuesOf(const PLNODE& u) {
    return {u.type,    u.level,        u.hp,           u.mp,      u.maxHp,  u.maxMp,       u.movement,
            u.attack,  u.defence,      u.intelligence, u.magicResistance, u.agility, static_cast<int32_t>(u.status),
            u.statusPhase};
}

// The enemy node calls two of the values magicResist and statusFrame; they land in magicResistance
// and statusPhase, so the drawing code needs no case for the side.
UnitValues ValuesOf(const ENNODE& u) {
    return {u.type,   u.level,   u.hp,           u.mp,          u.maxHp,  u.maxMp, u.movement,
            u.attack, u.defence, u.intelligence, u.magicResist, u.agility, static_cast<int32_t>(u.status),
            u.statusFrame};
}

const CharacterRecord* CharacterOf(int32_t type) { return FindCharacter(type); }

void DrawStatusIcon(const UnitValues& v, int32_t x, int32_t y) {
    if (gBattleEffects == nullptr || gBattleEffects->emotionSet == nullptr) return;
    // The frame follows from the status and its running phase; a negative result means there is no
    // icon to draw.
    const int32_t frame = StatusIconFrame(v.status, v.statusPhase);
    if (frame >= 0) gBattleEffects->emotionSet->DrawFrame(DRAW_PLAIN, x, y, static_cast<uint32_t>(frame));
}

// The whole part of the phase is the frame number, so 2.9 still shows frame 2. A negative phase
// draws nothing.
void DrawActedMark(double phase, int32_t x, int32_t y) {
    if (gBattleEffects == nullptr || gBattleEffects->eSet == nullptr || phase < 0) return;
    gBattleEffects->eSet->DrawFrame(DRAW_PLAIN, x, y, static_cast<uint32_t>(phase));
}

void DrawFace(BattleMenu& menu, int32_t type, int32_t x, int32_t y) {
    if (menu.facePicture != nullptr) menu.facePicture->DrawRect(x, y, FaceCell(type), kKeyed);
}

// The bar's first pixels of its strip, copied without colour key.
void DrawBar(BattleMenu& menu, int32_t left, int32_t x, int32_t y, int32_t value, int32_t maximum) {
    // One pixel stands for one percent: 45 of 60 HP gives a bar of 75 px. A width of 0 is skipped,
    // so no empty rectangle reaches DrawRect.
    const int32_t width = BarWidth(value, maximum);
    if (width > 0) menu.unitCardPicture->DrawRect(x, y, {left, kDigitTop, left + width, kDigitTop + 10}, kPlain);
}

// The card body with the half-translucent copy, clipped to the canvas first.
void DrawCardGlass(BattleMenu& menu, int32_t x, int32_t y, bool lit) {
    if (lpBuffer == nullptr || menu.unitCardPicture->GetSurface() == nullptr) return;
    PlatRect source = lit ? kLitCard : kCard;
    // GlassBlt works on the surfaces directly, so the rectangle is cut here. At x 500 only 140 px
    // remain up to 640, and the source shrinks from 190 to 140 px.
    source.right = std::min(source.right, source.left + (640 - x));
    source.bottom = std::min(source.bottom, source.top + (480 - y));
    // Only the right and bottom edges are cut; a card that starts left of or above the canvas is
    // left out altogether.
    if (x < 0 || y < 0 || source.right <= source.left || source.bottom <= source.top) return;
    GlassBlt(lpBuffer, x, y, menu.unitCardPicture->GetSurface(), &source);
}

// The parts every card shows: body, face, bars and the three numbers.
void DrawCardCommon(BattleMenu& menu, const UnitValues& v, int32_t x, int32_t y, bool lit) {
    DrawCardGlass(menu, x, y, lit);
    DrawFace(menu, v.type, x + 3, y + 12);
    DrawBar(menu, kHpBarLeft, x + 83, y + 35, v.hp, v.maxHp);
    DrawBar(menu, kMpBarLeft, x + 83, y + 55, v.mp, v.maxMp);
}

// Must run after DrawCardCommon: the HP and MP numbers start one pixel inside their bars, and the
// bars are copied without colour key, so a later bar would cover the digits.
void DrawCardNumbers(BattleMenu& menu, const UnitValues& v, int32_t x, int32_t y) {
    menu.DrawSmallNumber(x + 84, y + 35, v.hp, 0);
    menu.DrawSmallNumber(x + 84, y + 55, v.mp, 0);
    menu.DrawSmallNumber(x + 157, y + 16, v.level, 1);
}

// Compares types, not pointers, so a unit outside the party group also counts when a member has
// its type.
bool SomeMemberIsType(int32_t type) {
    if (gPartyUnitGroup == nullptr) return false;
    for (const PLNODE* member : gPartyUnitGroup->units)
        if (member->type == type) return true;
    return false;
}

// Offsets of the numbers of a detail panel, from its top-left.
struct PanelLayout {
    int32_t hp[2], maxHp[2], attack[2], intelligence[2], movement[2];
    int32_t mp[2], maxMp[2], defence[2], magicResistance[2], agility[2];
};
constexpr PanelLayout kEnemyPanel = {{70, 143}, {108, 143}, {68, 168}, {68, 193},  {68, 218},
                                     {179, 143}, {210, 143}, {179, 168}, {179, 193}, {179, 218}};
constexpr PanelLayout kAllyPanel = {{76, 143}, {103, 143}, {76, 168}, {76, 193},  {76, 218},
                                    {175, 143}, {202, 143}, {175, 168}, {175, 193}, {175, 218}};

// A unit at map x 900 with the camera at 700 stands at screen x 200, in the left half, so the
// panel goes to x 350; from screen x 320 on it goes to x 20. The height works the same way with
// 240, giving y 200 or 20. Without a stage map the camera counts as 0.
void DrawDetailPanel(BattleMenu& menu, const UnitValues& v, double mapX, double mapY, const PanelLayout& layout) {
    const double cameraX = gStageMap != nullptr ? gStageMap->cameraX : 0.0;
    const double cameraY = gStageMap != nullptr ? gStageMap->cameraY : 0.0;
    // The panel takes the screen quarter away from the unit.
    const int32_t x = 20 + (mapX - cameraX < 320.0 ? 330 : 0);
    const int32_t y = 20 + (mapY - cameraY < 240.0 ? 180 : 0);
    menu.panelPicture->DrawRect(x, y, kPanel, kKeyed);
    DrawFace(menu, v.type, x + 23, y + 45);
    if (v.status != 0) DrawStatusIcon(v, x + 51, y + 101);
    if (const CharacterRecord* character = CharacterOf(v.type)) {
        DrawString(x + 20, y + 18, character->name, 0);
        DrawString(x + 81, y + 45, character->profile, 0);
    }
    menu.DrawSmallNumber(x + 219, y + 25, v.level, 1);
    // Pairs each position of the layout with its value, so one loop serves both panels and only
    // the layout differs between enemy and ally.
    const struct {
        const int32_t* at;
        int32_t value;
    } numbers[] = {
        {layout.hp, v.hp},           {layout.maxHp, v.maxHp},    {layout.attack, v.attack},
        {layout.intelligence, v.intelligence}, {layout.movement, v.movement}, {layout.mp, v.mp},
        {layout.maxMp, v.maxMp},     {layout.defence, v.defence}, {layout.magicResistance, v.magicResistance},
        {layout.agility, v.agility},
    };
    for (const auto& n : numbers) menu.DrawSmallNumber(x + n.at[0], y + n.at[1], n.value, 1);
}

void Play(int32_t sound) {
    if (gSoundManager != nullptr) gSoundManager->Play(sound);
}

}  // namespace

// Percentage of the maximum, cut to a whole number and held within 0..100. 1 of 200 is 0.5 percent
// and gives 0, so a unit with little HP left can show no bar. A maximum of 0 or less gives 0 and
// avoids the division. The character screen uses the same result for its percentages.
int32_t BarWidth(int32_t value, int32_t maximum) {
    if (maximum <= 0) return 0;
    const double percent = static_cast<double>(value) / maximum * 100.0;
    return percent <= 0.0 ? 0 : percent >= 100.0 ? 100 : static_cast<int32_t>(percent);
}

// Made for values from 0 up; no sign is drawn. From 10000 on, one fixed glyph replaces the digits,
// so a number never needs more than four cells.
void BattleMenu::DrawSmallNumber(int32_t x, int32_t y, int32_t value, uint8_t rightAlign) {
    if (value >= 10000) {
        unitCardPicture->DrawRect(x, y, kLargeValue, kKeyed);
        return;
    }
    const int32_t n = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    // Right-aligned numbers end in the fourth cell: 87 has two digits and starts 14 px further
    // right, a single digit 21 px.
    if (rightAlign != 0) x += (4 - n) * kDigitStep;
    int32_t divisor = 1;
    for (int32_t i = 1; i < n; ++i) divisor *= 10;
    // Goes from the highest digit to the lowest: 305 starts with divisor 100 and draws 3, then 0
    // with 10 and 5 with 1. The value 0 has one digit and still draws a 0.
    for (; divisor > 0; divisor /= 10, x += kDigitStep) {
        const int32_t left = kDigitLeft + kDigitWidth * (value / divisor % 10);
        unitCardPicture->DrawRect(x, y, {left, kDigitTop, left + kDigitWidth, kDigitTop + kDigitHeight}, kKeyed);
    }
}

void BattleMenu::DrawHoverInfo() {
    if (hoveredAlly == nullptr && hoveredEnemy == nullptr) return;
    // The card goes to the side away from the cursor, so it does not cover the unit being pointed
    // at.
    const int32_t x = cursorX < 320 ? 425 : 20;
    const int32_t y = 380;
    // An ally wins when both pointers are set; the early return above guarantees that one of them
    // can be read.
    const UnitValues v = hoveredAlly != nullptr ? ValuesOf(*hoveredAlly) : ValuesOf(*hoveredEnemy);
    DrawCardCommon(*this, v, x, y, false);
    const PlatRect strip = hoveredAlly == nullptr        ? kEnemyStrip
                           : SomeMemberIsType(v.type) ? kPartyStrip
                                                        : kAllyStrip;
    unitCardPicture->DrawRect(x + 3, y + 68, strip, kKeyed);
    if (hoveredAlly != nullptr) {
        const int slot = RosterSlotOfType(v.type);
        // The mark needs a roster slot as well as the acted flag, so a unit whose type has none
        // never shows it.
        if (slot >= 0 && slot < ROSTER_SLOTS && hoveredAlly->acted != 0) DrawActedMark(hoveredAlly->actedPhase, x + 11, y + 66);
    }
    if (v.status != 0) DrawStatusIcon(v, x + 31, y + 68);
    if (const CharacterRecord* character = CharacterOf(v.type)) DrawString(x + 62, y + 13, character->name, 0);
    DrawCardNumbers(*this, v, x, y);
}

void BattleMenu::DrawEnemyDetail() {
    if (clickedEnemy != nullptr) DrawDetailPanel(*this, ValuesOf(*clickedEnemy), clickedEnemy->x, clickedEnemy->y, kEnemyPanel);
}

void BattleMenu::DrawAllyDetail() {
    if (clickedAlly != nullptr) DrawDetailPanel(*this, ValuesOf(*clickedAlly), clickedAlly->x, clickedAlly->y, kAllyPanel);
}

// The cursor is tested before anything is drawn, because a click on a member's card aims the
// camera, sets the menu to idle and returns without drawing the list in that frame.
void BattleMenu::DrawUnitList() {
    // The card under the cursor, 1..4 in the left column, 5..8 in the right; none in the gaps.
    const bool left = cursorX < kListRight;
    const int32_t dx = cursorX - (left ? kListLeft : kListRight);
    const int32_t dy = cursorY - kListTop;
    int32_t hovered = 0;
    // The limit of 347 is four pitches less one, so the row stays within 0..3. The cursor at (400,
    // 250) has dx 76 and dy 180 in the right column: 180 % 87 is 6, inside the card, and 180 / 87
    // is 2, which gives card 7.
    if (dx >= 0 && dx <= 190 && dy >= 0 && dy <= 347 && dy % kListPitch <= 79) hovered = dy / kListPitch + (left ? 1 : 5);

    if (gPartyUnitGroup == nullptr) return;
    if (hovered != 0 && LeftClicked()) {
        Play(S_CLICK);
        int32_t k = 0;
        for (PLNODE* unit : gPartyUnitGroup->units) {
            // Counts from 1 like the hit test. When the group has fewer units than the card
            // number, no unit matches and the list is drawn as usual.
            if (++k != hovered) continue;
            const PLNODE& member = *unit;
            const int32_t h = member.sprites != nullptr ? member.sprites->GetFrameHeight(0) : 0;
            // The target is the top-left corner of the view, hence half of 640 by 480 is taken
            // off, and half the sprite's height on top. A unit at (1000, 800) with a frame 60 px
            // high gives (680, 530).
            SetCameraTarget(static_cast<int32_t>(member.x) - 320, static_cast<int32_t>(member.y) - 240 - h / 2);
            menuState = MENU_IDLE;
            return;
        }
    }

    int32_t k = 0;
    for (PLNODE* unit : gPartyUnitGroup->units) {
        const PLNODE& member = *unit;
        const int32_t x = k < 4 ? kListLeft : kListRight;
        const int32_t y = kListTop + kListPitch * (k < 4 ? k : k - 4);
        // Raised between the two uses of k: the position above counts from 0, while the comparison
        // with the hovered card below counts from 1.
        ++k;
        const UnitValues v = ValuesOf(member);
        DrawCardCommon(*this, v, x, y, k == hovered);
        if (member.acted != 0) DrawActedMark(member.actedPhase, x + 11, y + 66);
        if (v.status != 0) DrawStatusIcon(v, x + 6, y - 14);
        DrawString(x + 62, y + 14, member.nameText, 0);
        DrawCardNumbers(*this, v, x, y);
    }
}
