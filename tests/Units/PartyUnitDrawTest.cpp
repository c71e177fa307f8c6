// The party's drawing, read back from the draw queue: the frame by action and facing, the
// body modes, shadow and trail, bars and icons, and the facing choice with its click.
#include "PartyTestEnv.h"
#include "Units/UnitMotion.h"

namespace {

using partytest::PartyTest;
using partytest::Request;

// The fixture keeps one member of type 0 on tile (3, 4). With the camera at the corner its feet
// are at x = 3 * 56 + 28 = 196 and y = 4 * 48 + 29 = 221, and the body, bar and icon positions
// below are worked out from these two numbers.
class PartyDrawTest : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        unit = Add(0, 3, 4);
        gSpellSnapshotPending = 0;
        // Empties the queue, so requests left over from the setup cannot be taken for the member's
        // own drawing.
        Drawn();
    }
    // The snapshot flag is a global and one test ends with it set, so it is cleared here too; left
    // at 1 it would hide a casting member in whatever runs next.
    void TearDown() override {
        gSpellSnapshotPending = 0;
        PartyTest::TearDown();
    }
    // The frame of the member's body this frame, or -1 when nothing of it was drawn.
    int BodyFrame() {
        group->Draw();
        // DrawnFrom empties the whole queue, other sets' requests included, so looking at a second
        // set takes another Draw. The body is queued ahead of its shadow and trail, which makes
        // the first request the body's.
        const std::vector<Request> drawn = DrawnFrom(unit->sprites);
        return drawn.empty() ? -1 : static_cast<int>(drawn.front().frame);
    }

    LPPLNODE unit = nullptr;
};

// The frames come in blocks of 21 per facing, starting at 21 * (facing - 1), with the action's
// offset and the whole part of the frame counter added. Walking at 2.5 with facing 2 gives 21 + 3
// + 2 = 26. Dying and the flourish use single runs from 89 and 84 instead, so they still draw with
// a facing of 0.
TEST_F(PartyDrawTest, FrameFollowsTheActionAndTheFacing) {
    struct Case {
        UnitAction action;
        double frame;
        uint8_t facing;
        int32_t variant;
        UnitStatus status;
        int expected;
    };
    // Counters past the end of an attack, death or flourish hold the last image: an attack at 7.0
    // with facing 2 stays at 21 + 13 = 34, and dying at 7.0 stays at 93. Status changes the image
    // for idle only, where freeze and paralysis stop the loop: paralysis at 2.0 gives 42, although
    // the loop would have reached 44.
    const Case cases[] = {
        // Idle facing left: 42, 43, 44, 43; frozen 50, paralysed 42.
        {ACTION_IDLE, 0.2, 3, 100, STATUS_NONE, 42}, {ACTION_IDLE, 1.5, 3, 100, STATUS_NONE, 43},
        {ACTION_IDLE, 2.9, 3, 100, STATUS_NONE, 44}, {ACTION_IDLE, 3.5, 3, 100, STATUS_NONE, 43},
        {ACTION_IDLE, 1.0, 3, 100, STATUS_FREEZE, 50}, {ACTION_IDLE, 2.0, 3, 100, STATUS_PARALYSIS, 42},
        {ACTION_IDLE, 2.0, 1, 100, STATUS_POISON, 2}, {ACTION_IDLE, 0.0, 4, 100, STATUS_CONFUSION, 63},
        // Walking, rising and landing: 3, 4, 5, then 3 again.
        {ACTION_WALK, 0.0, 2, 100, STATUS_NONE, 24}, {ACTION_WALK, 2.5, 2, 100, STATUS_NONE, 26},
        {ACTION_WALK, 3.0, 2, 100, STATUS_NONE, 24}, {ACTION_RISE, 1.0, 4, 100, STATUS_NONE, 67},
        {ACTION_LAND, 4.0, 1, 100, STATUS_NONE, 3},
        // Weapon attacks: 9..13 in variant A, 14..18 in variant B (35..39 facing down).
        {ACTION_ATTACK, 0.0, 2, 100, STATUS_NONE, 30}, {ACTION_ATTACK, 7.0, 2, 100, STATUS_NONE, 34},
        {ACTION_ATTACK, 0.5, 2, 101, STATUS_NONE, 35}, {ACTION_ATTACK, 4.5, 2, 101, STATUS_NONE, 39},
        {ACTION_COUNTER, 6.0, 2, 101, STATUS_NONE, 39}, {ACTION_AI_ATTACK, 2.0, 1, 100, STATUS_NONE, 11},
        // Shakes and the spell's hit; dodging; casting.
        {ACTION_HIT, 3.0, 3, 100, STATUS_NONE, 49}, {ACTION_SPELL_STRUCK, 0.0, 1, 100, STATUS_NONE, 7},
        {ACTION_HIT_COUNTER, 0.0, 4, 100, STATUS_NONE, 70}, {ACTION_DODGE, 0.0, 2, 100, STATUS_NONE, 27},
        {ACTION_CAST, 1.0, 3, 100, STATUS_NONE, 62},
        // Death and flourish are the same for every facing.
        {ACTION_DYING, 0.0, 3, 100, STATUS_NONE, 89}, {ACTION_DYING, 4.9, 1, 100, STATUS_NONE, 93},
        {ACTION_DYING, 7.0, 4, 100, STATUS_NONE, 93}, {ACTION_FLOURISH, 2.0, 2, 100, STATUS_NONE, 86},
        {ACTION_FLOURISH, 5.5, 3, 100, STATUS_NONE, 88},
        // The choices and the item's end loop the idle frames, whatever the status.
        {ACTION_CHOOSE_TARGET, 3.2, 2, 100, STATUS_NONE, 22}, {ACTION_CHOOSE_ITEM_TARGET, 1.0, 3, 100, STATUS_FREEZE, 43},
        {ACTION_CHOOSE_SPELL_TARGET, 0.0, 4, 100, STATUS_NONE, 63}, {ACTION_SKILL_START, 2.0, 1, 100, STATUS_NONE, 2},
        {ACTION_ITEM_USED, 3.9, 2, 100, STATUS_NONE, 22}, {ACTION_LEAVE, 0.0, 2, 100, STATUS_NONE, 21},
        // The skill sprites are drawn by the special attacks, not here; a facing of 0 draws nothing.
        {ACTION_SKILL, 0.0, 2, 100, STATUS_NONE, -1}, {ACTION_CAST_MOTION, 0.0, 2, 100, STATUS_NONE, -1},
        {ACTION_IDLE, 0.0, 0, 100, STATUS_NONE, -1}, {ACTION_DYING, 1.0, 0, 100, STATUS_NONE, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << int{c.action} << " frame " << c.frame << " facing "
                                        << int{c.facing});
        unit->action = c.action;
        unit->frame = c.frame;
        unit->facing = c.facing;
        unit->attackVariant = c.variant;
        unit->status = c.status;
        // Draw raises this flag for an action other than idle and does not lower it for an idle
        // one, so it must start from 0 in each case. Actions that draw no body here, such as the
        // special attack, still raise it.
        gUnitBusy = 0;
        EXPECT_EQ(BodyFrame(), c.expected);
        EXPECT_EQ(gUnitBusy, c.action == ACTION_IDLE ? 0 : 1);
    }
    // A caster whose spell freezes the background is not drawn this frame.
    unit->action = ACTION_CAST;
    unit->facing = 2;
    gSpellSnapshotPending = 1;
    EXPECT_EQ(BodyFrame(), -1);
}

// Covers position, depth and mode with a fractional camera and a raised member, then the modes by
// tile mark, then the exact column where drawing stops.
TEST_F(PartyDrawTest, BodyAndShadowAtTheAnchorWithTheirModes) {
    gStageMap->cameraX = 10.7;
    gStageMap->cameraY = 5.2;
    unit->height = 12.5;
    group->Draw();
    const std::vector<Request> drawn = DrawnFrom(unit->sprites);
    ASSERT_EQ(drawn.size(), 2u);
    // sx = trunc(196 - 16 - 10.7) + 16, sy = trunc(221 - 46 - 12.5 - 5.2) + 46.
    EXPECT_EQ(drawn[0].x, 185);
    // The height lifts the body and its depth together: 221 - 46 - 12.5 - 5.2 = 157.3, cut to 157,
    // plus 46 is 203. Standing on the ground it would be 215.
    EXPECT_EQ(drawn[0].y, 203);
    EXPECT_EQ(drawn[0].depth, 203);
    EXPECT_EQ(drawn[0].mode, 0);
    EXPECT_EQ(drawn[1].mode, 33);
    EXPECT_EQ(drawn[1].x, 185);
    // The second image sits two pixels above the body and so rises with it, but it keeps the
    // body's depth of 203.
    EXPECT_EQ(drawn[1].y, 201);
    EXPECT_EQ(drawn[1].depth, 203);
    EXPECT_EQ(drawn[1].frame, drawn[0].frame);

    // Tile marks: 3 or more always see-through, 2 only while walking; casting is brightened.
    struct Case {
        int8_t mark;
        UnitAction action;
        int16_t mode;
    };
    // The last case puts a casting member on a tile marked 3 and expects mode 4, so the casting
    // mode wins over the see-through one. The grid is indexed by row and then column, hence [4][3]
    // for tile (3, 4).
    for (const Case c : {Case{2, ACTION_IDLE, 0}, Case{2, ACTION_WALK, 15}, Case{3, ACTION_IDLE, 15},
                         Case{1, ACTION_WALK, 0}, Case{5, ACTION_HIT, 15}, Case{3, ACTION_CAST, 4}}) {
        SCOPED_TRACE(testing::Message() << int{c.mark} << " " << int{c.action});
        gStageMap->transeInfo[4][3] = c.mark;
        unit->action = c.action;
        group->Draw();
        EXPECT_EQ(DrawnFrom(unit->sprites).at(0).mode, c.mode);
    }

    // Off the screen nothing of the member is drawn.
    unit->action = ACTION_IDLE;
    gStageMap->cameraX = 212;  // sx = -32: the 32-pixel frame's right edge touches the screen
    group->Draw();
    EXPECT_EQ(DrawnFrom(unit->sprites).size(), 2u);
    gStageMap->cameraX = 213;
    group->Draw();
    // One pixel further left the frame is wholly outside. The whole queue is checked here, not
    // just the member's sprite set, so no bar or icon may be left behind either.
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(PartyDrawTest, TrailDrawsTheNewestEntryAndThreeTintedImages) {
    group->ResetTrail(unit, 1);
    // Fills the seven entries that take part in the shift with distinct values, so each one can be
    // recognised after it has moved. Entry 7 gets a value of its own to show that the shift leaves
    // it alone.
    for (int i = 0; i < 7; ++i) {
        unit->trailRects[i] = {100 + i, 50 + i, 0, 0};
        unit->trailFrames[i] = 10 + i;
    }
    unit->trailRects[7] = {1, 1, 0, 0};
    group->Draw();
    const std::vector<Request> drawn = DrawnFrom(unit->sprites);
    ASSERT_EQ(drawn.size(), 4u);
    // Entry 0 takes the member's current map position and body frame, 21 being the first idle
    // image for facing 2. This happens during Draw, so every further Draw would shift the trail
    // again.
    EXPECT_EQ(unit->trailRects[0].left, 196);
    EXPECT_EQ(unit->trailRects[0].top, 221);
    EXPECT_EQ(unit->trailFrames[0], 21);
    EXPECT_EQ(unit->trailRects[1].left, 100);  // shifted back by one; the seventh dropped
    EXPECT_EQ(unit->trailRects[6].left, 105);
    EXPECT_EQ(unit->trailRects[7].left, 1);
    EXPECT_EQ(drawn[0].mode, 0);
    EXPECT_EQ(drawn[0].x, 196);
    // These are indices after the shift, so entry i holds what was written at i - 1. Entry 3, for
    // example, is drawn at x = 102, y = 52 with frame 12, and its depth is its own y rather than
    // the member's.
    const int entries[3] = {1, 3, 6};
    for (int k = 0; k < 3; ++k) {
        const int i = entries[k];
        EXPECT_EQ(drawn[k + 1].mode, 32);
        EXPECT_EQ(drawn[k + 1].x, 100 + i - 1);
        EXPECT_EQ(drawn[k + 1].y, 50 + i - 1);
        EXPECT_EQ(drawn[k + 1].depth, 50 + i - 1);
        EXPECT_EQ(static_cast<int>(drawn[k + 1].frame), 10 + i - 1);
    }
}

// The bars need a hold time above 200; exactly 200 still shows nothing. The fills are 24 pixels
// wide and are shortened from the right by the third adjustment value.
TEST_F(PartyDrawTest, HoldingTheButtonShowsBarsAndBuffCountdowns) {
    const Surface* etc = gBattleEffects->etcSet;
    ASSERT_NE(etc, nullptr);
    unit->hp = 30;
    unit->maxHp = 60;
    unit->mp = 5;
    // A maximum of 0 must give an empty bar, a cut of -24, instead of a division by zero.
    unit->maxMp = 0;
    unit->experience = 50;
    gBattleMenu->turn = 4;
    unit->buffs[BUFF_ATTACK] = {7, 10};    // three turns from now: base + 0
    unit->buffs[BUFF_MOVEMENT] = {5, 1};   // next turn: base + 2
    unit->buffs[BUFF_AGILITY] = {0, 9};    // not active
    gAnimPhase = 3.7;

    gBattleMenu->holdTime = 200;
    group->Draw();
    EXPECT_TRUE(DrawnFrom(etc).empty());

    gBattleMenu->holdTime = 201;
    group->Draw();
    const std::vector<Request> drawn = DrawnFrom(etc);
    ASSERT_EQ(drawn.size(), 7u);
    struct Want {
        uint32_t frame;
        int32_t depth;
        int32_t y;
        int32_t cut;  // right-edge adjustment
    };
    // In queue order, the HP fill is at index 2, MP at 3 and experience at 4, followed by the buff
    // icons. HP 30 of 60 fills 12 of 24 pixels, a cut of -12, and experience 50 is measured
    // against 100. The attack buff has 7 - 4 = 3 turns left and shows 66; movement has 5 - 4 = 1
    // left and shows 77.
    const Want want[7] = {{48, 830, 221 - 57, 0}, {61, 800, 221, 0}, {63, 810, 221, -12}, {64, 820, 221, -24},
                          {65, 830, 221, -12}, {66, 800, 221, 0},    {77, 800, 221, 0}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].frame, want[i].frame);
        EXPECT_EQ(drawn[i].depth, want[i].depth);
        EXPECT_EQ(drawn[i].x, 196);
        EXPECT_EQ(drawn[i].y, want[i].y);
        EXPECT_EQ(drawn[i].adjust[2], want[i].cut);
        EXPECT_EQ(drawn[i].adjust[0], 0);
    }

    // The cuts stay inside the bar: more than the maximum is full, less than 0 empty.
    struct Cut {
        int32_t hp, maxHp, experience;
        int32_t hpCut, expCut;
    };
    // Partial pixels are dropped: experience 99 gives 24 * 99 / 100 = 23.76, so 23 pixels are
    // filled and the cut is -1.
    for (const Cut c : {Cut{60, 60, 99, 0, -1}, Cut{90, 60, 150, 0, 0}, Cut{-5, 60, -20, -24, -24}, Cut{1, 24, 0, -23, -24}}) {
        SCOPED_TRACE(c.hp);
        unit->hp = c.hp;
        unit->maxHp = c.maxHp;
        unit->experience = c.experience;
        group->Draw();
        const std::vector<Request> bars = DrawnFrom(etc);
        EXPECT_EQ(bars.at(2).adjust[2], c.hpCut);
        EXPECT_EQ(bars.at(4).adjust[2], c.expCut);
    }

    // A saved buff expiry far from the turn names no countdown icon; the others still show.
    unit->buffs[BUFF_ATTACK].expiry = INT32_MIN;
    // The two extremes also test the subtraction of the turn, since INT32_MIN - 4 does not fit in
    // 32 bits. Neither may produce an icon, which leaves the five bar requests and the movement
    // icon.
    unit->buffs[BUFF_AGILITY].expiry = INT32_MAX;
    group->Draw();
    const std::vector<Request> icons = DrawnFrom(etc);
    ASSERT_EQ(icons.size(), 6u);
    EXPECT_EQ(icons[5].frame, 77u);
}

TEST_F(PartyDrawTest, StatusIconAndActedMarker) {
    const Surface* emotion = gBattleEffects->emotionSet;
    const Surface* acted = gBattleEffects->eSet;
    ASSERT_NE(emotion, nullptr);
    ASSERT_NE(acted, nullptr);
    gStageMap->cameraX = 6.5;
    gStageMap->cameraY = 1.5;
    unit->height = 3;
    struct Case {
        UnitStatus status;
        double phase;
        int frame;  // -1 none
    };
    // The expected frames fit runs of six images starting at 16, 22, 28 and 34 for the four
    // statuses. Confusion at 3.9 gives 22 + 3 = 25. A phase of 6.0 is past the run and draws
    // nothing.
    for (const Case c : {Case{STATUS_POISON, 2.5, 18}, Case{STATUS_CONFUSION, 3.9, 25}, Case{STATUS_FREEZE, 0, 28},
                         Case{STATUS_PARALYSIS, 5.5, 39}, Case{STATUS_PARALYSIS, 6.0, -1}, Case{STATUS_NONE, 1, -1}}) {
        SCOPED_TRACE(int{c.status});
        unit->status = c.status;
        unit->statusPhase = c.phase;
        group->Draw();
        const std::vector<Request> icons = DrawnFrom(emotion);
        if (c.frame < 0) {
            EXPECT_TRUE(icons.empty());
            continue;
        }
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(static_cast<int>(icons[0].frame), c.frame);
        EXPECT_EQ(icons[0].x, 189);                 // trunc(196 - 6.5)
        EXPECT_EQ(icons[0].y, 216);                 // trunc(221 - 3 - 1.5)
        // The depth is the icon's screen y plus 50: 216 + 50 = 266.
        EXPECT_EQ(icons[0].depth, 266);
        EXPECT_EQ(icons[0].mode, 0);
    }

    unit->status = STATUS_NONE;
    unit->acted = 1;
    unit->actedPhase = 4.6;
    // Mark 2 keeps the plain mode because the member is idle; from 3 up the marker turns
    // see-through along with the body.
    for (int8_t mark : {0, 2, 3}) {
        gStageMap->transeInfo[4][3] = mark;
        group->Draw();
        const std::vector<Request> marker = DrawnFrom(acted);
        ASSERT_EQ(marker.size(), 1u);
        EXPECT_EQ(marker[0].frame, 4u);
        EXPECT_EQ(marker[0].x, 179);  // trunc(196 - 6.5) - 10
        // The marker stays on the ground: trunc(221 - 1.5) = 219, without the height of 3 that
        // lifts the status icon. Its depth is 3 more than that.
        EXPECT_EQ(marker[0].y, 219);
        EXPECT_EQ(marker[0].depth, 222);
        EXPECT_EQ(marker[0].mode, mark > 2 ? 15 : 0);
    }
    unit->action = ACTION_WALK;
    group->Draw();
    EXPECT_TRUE(DrawnFrom(acted).empty());  // only an idle member shows it
}

// A facing is up or down when |dy| / |dx| exceeds the threshold, otherwise left or right, and y
// grows downwards. With dx = 0 no slope exists, so the sign of dy decides, and two equal points
// give up.
TEST(FacingTowardTest, SlopeAboveTheThresholdFacesUpOrDown) {
    struct Case {
        int dx, dy;
        double threshold;
        int facing;
    };
    // The pairs one unit apart pin the limits: the choice threshold lies between 0.7317 and
    // 0.7318, the tile threshold between 0.8511 and 0.8512. An offset of (10, 8) has slope 0.8, so
    // it faces down for the choice but right for the tile.
    const Case cases[] = {
        {0, 10, FACING_SLOPE_CHOICE, DIR_DOWN},       {0, -10, FACING_SLOPE_CHOICE, DIR_UP},
        {0, 0, FACING_SLOPE_CHOICE, DIR_UP},          {10, 10, FACING_SLOPE_CHOICE, DIR_DOWN},  // 45 degrees
        {-10, -10, FACING_SLOPE_CHOICE, DIR_UP},      {10, 7, FACING_SLOPE_CHOICE, DIR_RIGHT},
        {-10, 7, FACING_SLOPE_CHOICE, DIR_LEFT},      {10, 8, FACING_SLOPE_CHOICE, DIR_DOWN},
        {10000, 7317, FACING_SLOPE_CHOICE, DIR_RIGHT}, {10000, 7318, FACING_SLOPE_CHOICE, DIR_DOWN},
        {10, 8, FACING_SLOPE_TILE, DIR_RIGHT},        {-100, -85, FACING_SLOPE_TILE, DIR_LEFT},
        {-10000, -8511, FACING_SLOPE_TILE, DIR_LEFT}, {-10000, -8512, FACING_SLOPE_TILE, DIR_UP},
        {5, 0, FACING_SLOPE_TILE, DIR_RIGHT},         {-5, 0, FACING_SLOPE_TILE, DIR_LEFT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FacingToward(100, 100, 100 + c.dx, 100 + c.dy, c.threshold), c.facing)
            << c.dx << " " << c.dy << " " << c.threshold;
    }
}

// The choice is handled inside Draw, so no Update is needed to turn the member or to accept the
// click.
TEST_F(PartyDrawTest, FacingChoiceFollowsTheCursorAndEndsTheMoveOnAClick) {
    unit->action = ACTION_CHOOSE_FACING;
    unit->facing = 1;
    unit->savedFacing = 1;
    group->selected = unit;
    group->inputReady = 0;
    // The arrow sits 45 px above the feet: (196, 176).
    struct Case {
        int cx, cy;
        uint8_t facing;
    };
    // The direction is measured from the arrow, not the feet. The cursor at (236, 216) is 40 right
    // and 40 below the arrow, slope 1, so it faces down; from the feet at (196, 221) it would have
    // faced right.
    for (const Case c : {Case{196, 300, DIR_DOWN}, Case{236, 216, DIR_DOWN}, Case{236, 136, DIR_UP},
                         Case{240, 200, DIR_RIGHT}, Case{150, 190, DIR_LEFT}, Case{196, 100, DIR_UP}}) {
        SCOPED_TRACE(testing::Message() << c.cx << " " << c.cy);
        gBattleMenu->cursorX = c.cx;
        gBattleMenu->cursorY = c.cy;
        group->Draw();
        EXPECT_EQ(unit->facing, c.facing);
        const std::vector<Request> arrow = DrawnFrom(group->arrowSprites);
        ASSERT_EQ(arrow.size(), 1u);
        EXPECT_EQ(arrow[0].frame, c.facing);
        EXPECT_EQ(arrow[0].mode, 1);
        EXPECT_EQ(arrow[0].x, 196);
        EXPECT_EQ(arrow[0].y, 176);
        EXPECT_EQ(arrow[0].depth, 276);
        // Without a click the member keeps turning with the cursor and the choice stays open.
        EXPECT_EQ(unit->action, ACTION_CHOOSE_FACING);
    }

    // The click takes the treasure and applies poison even with the member off the screen.
    TreasureList[0] = 1;
    // Entries 1 and 2 name the member's own tile, column 3 and row 4, and the 1000 in entry 3 is
    // what arrives in gGold.
    TreasureList[1] = 3;
    TreasureList[2] = 4;
    TreasureList[3] = 1000;
    gGold = 0;
    unit->status = STATUS_POISON;
    unit->hp = 40;
    // The member is now at screen x = 196 - 500 = -304, far outside. The cursor at 10 is 314
    // pixels to its right and level with the arrow at 176, so the facing must be right.
    gStageMap->cameraX = 500;
    gBattleMenu->cursorX = 10;
    gBattleMenu->cursorY = 176;
    LeftClick();
    group->Draw();
    EXPECT_EQ(unit->action, ACTION_IDLE);
    EXPECT_EQ(unit->facing, DIR_RIGHT);  // the cursor lies right of the member off the screen's left
    EXPECT_EQ(unit->savedFacing, DIR_RIGHT);
    EXPECT_EQ(unit->acted, 1);
    EXPECT_EQ(group->inputReady, 1);
    EXPECT_EQ(group->selected, nullptr);
    EXPECT_EQ(gGold, 1000);
    EXPECT_LT(unit->hp, 40);
    // The body was skipped in the same Draw that ended the move, so the click handling must not
    // depend on the member being visible.
    EXPECT_TRUE(DrawnFrom(unit->sprites).empty());
}

}  // namespace
