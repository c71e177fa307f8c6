// The party's special attacks on a small open map: the target clicks, the sprite sets, and the
// events of the attacks as the party update plays them frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestEnv.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Units/CombatAccess.h"
#include "Units/PartySkillTables.h"
#include "Units/PartyUnitGroup.h"

namespace {

using enemytest::EnemyTest;

// Each test sets up an attacker and enemies, chooses a target by a simulated click or by writing
// enemyTarget directly, and then drives PerformSkill. That call depends on shared state in the
// party group: skillCommand selects the attack, and enemyTarget and lastDamage supply its victim
// and amount. Play lets the frame run through the loaded sprite set, so LoadSkillSprite has to
// come first, while Events pins the frame to step through single events. Results are read from the
// units, the effect list and the event log; as the log keeps growing, attacks are counted as a
// difference.
class PartySkillTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        gStageMap->cameraX = gStageMap->cameraY = 0;
        // Ten-frame sets for the attacks played here, written before any test loads them.
        for (int sprite : {1, 2, 4, 7, 8, 23}) ASSERT_TRUE(WriteSkillSprites(env.root(), sprite, 10));
    }

    static PartyUnitGroup& Group() { return *gPartyUnitGroup; }

    static LPENNODE Foe(int32_t col, int32_t row) { return Enemy(col, row, enemytest::kWalker, 3, 5000); }

    // A left click on the tile, the camera where it is.
    static void ClickTile(int32_t col, int32_t row) {
        // The cursor is in screen pixels, so the camera is taken off the map position. With
        // 56-pixel columns and the camera at 300, column 18 gives 18 * 56 + 28 - 300 = 736.
        gBattleMenu->cursorX = col * TILE_WIDTH + 28 - static_cast<int32_t>(gStageMap->cameraX);
        gBattleMenu->cursorY = row * TILE_HEIGHT + 29 - static_cast<int32_t>(gStageMap->cameraY);
        // Down now and up before makes this a fresh press.
        gMouseLeft = 1;
        gMouseLeftPrev = 0;
    }
    // The table is indexed by row first, then column.
    static void Mark(int32_t col, int32_t row) { gStageMap->directionTable[row][col] = DIR_MARK; }

    // The special attack as the party update plays it: the frame advances, the attack's events
    // run, and the action ends at the set's last frame.
    static void Play(LPPLNODE unit, uint32_t dt = 16) {
        // Without a loaded set the count is 0, so Play returns after a single call of the events.
        const double frames = Group().skillSprites != nullptr ? Group().skillSprites->GetFrameCount() : 0;
        // The bound keeps a frame that never reaches the end from hanging the test.
        for (int i = 0; i < 100000; ++i) {
            // The first frame is held longer than the middle ones, and the last longest. At 16 ms
            // a call frame 0 advances by 0.064 and lasts 16 calls, a middle frame advances by
            // 0.16, and the last by 0.032.
            const double rate = unit->frame < 1 ? 0.004 : static_cast<int>(unit->frame) == frames - 1 ? 0.002 : 0.01;
            unit->frame += rate * dt;
            Group().PerformSkill(unit, Group().enemyTarget);
            // Tested after the events, so the attack gets one call with the frame at or past the
            // end.
            if (unit->frame >= frames) return;
        }
    }
    // The attack's events with the frame held past every entry: one event a call.
    static void Events(LPPLNODE unit, int calls, double frame) {
        for (int i = 0; i < calls; ++i) {
            // Written before each call, so every event sees the same frame whatever the call
            // before did to it.
            unit->frame = frame;
            Group().PerformSkill(unit, Group().enemyTarget);
        }
    }

    // Effects of the kind in the list at the point.
    static int EffectsAt(int kind, double x, double y) {
        // Effects are compared at whole pixels, so the unit's position is cut to an integer in the
        // same way.
        int n = 0;
        for (EFFECTNODE* node : gBattleEffects->effects)
            if (node->kind == kind && node->x == static_cast<int32_t>(x) && node->y == static_cast<int32_t>(y)) ++n;
        return n;
    }
    // Numbers of the value spawned over the enemy (all of one type here), from the event log.
    int NumbersOver(const ENNODE& e, int32_t value) const {
        int n = 0;
        // Numbers appear above the sprite: at a height of 48 this is 34 pixels above the unit's y.
        const int32_t y = static_cast<int32_t>(e.y) + 14 - combat::SpriteHeight(e);
        const std::string head = "effect 37 " + std::to_string(static_cast<int32_t>(e.x)) + " " + std::to_string(y);
        // The leading space makes the value match as a whole word, so 100 does not match a line
        // ending in 2100.
        const std::string tail = " " + std::to_string(value);
        for (const std::string& line : TraceLines("effect"))
            if (line.rfind(head, 0) == 0 && line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                ++n;
        return n;
    }
    // Counts from the start of the test, so callers subtract the number they read before the
    // attack.
    int Attacks() const { return static_cast<int>(TraceLines("attack").size()); }
};

TEST_F(PartySkillTest, TheArrowRainOffsetsAndTheSkillRowsAreTheTables) {
    // The clicked tile and its four neighbours, without the diagonals.
    const TileOffset offsets[ARROW_RAIN_OFFSETS] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int i = 0; i < ARROW_RAIN_OFFSETS; ++i) {
        EXPECT_EQ(ArrowRainOffsets[i].col, offsets[i].col);
        EXPECT_EQ(ArrowRainOffsets[i].row, offsets[i].row);
    }
    struct Row {
        int skill, sprite, single, hitRow;
        SkillStepping stepping;
    };
    // Only 53 and 56, the arrow rain and the dash, have no hit row, and they are also the only
    // ones without stepping. Only 66 and 71 use one sprite set for all facings.
    const Row rows[] = {
        {53, 23, 0, -1, SkillStepping::None},  {54, 22, 0, 21, SkillStepping::Single},
        {56, 1, 0, -1, SkillStepping::None},   {61, 2, 0, 0, SkillStepping::Pair},
        {62, 3, 0, 1, SkillStepping::Pair},    {63, 4, 0, 2, SkillStepping::Single},
        {64, 5, 0, 3, SkillStepping::Pair},    {65, 6, 0, 4, SkillStepping::Pair},
        {66, 7, 1, 17, SkillStepping::Single}, {67, 8, 0, 18, SkillStepping::Single},
        {68, 9, 0, 19, SkillStepping::Single}, {69, 10, 0, 20, SkillStepping::Single},
        {70, 11, 0, 22, SkillStepping::Single}, {71, 13, 1, 23, SkillStepping::Single},
    };
    for (const Row& r : rows) {
        const PartySkillRow* row = PartySkillOf(r.skill);
        ASSERT_NE(row, nullptr) << r.skill;
        EXPECT_EQ(row->spriteNumber, r.sprite) << r.skill;
        EXPECT_EQ(row->singleFacing, r.single) << r.skill;
        EXPECT_EQ(row->hitRow, r.hitRow) << r.skill;
        EXPECT_EQ(row->stepping, r.stepping) << r.skill;
    }
    // A null row tells the caller that the id is not a special attack; 55, for instance, is loaded
    // as a casting motion in the next test.
    for (int id : {55, 57, 58, 59, 60, 72}) EXPECT_EQ(PartySkillOf(id), nullptr);
}

TEST_F(PartySkillTest, TheSpriteSetFollowsTheIdTheTypeAndTheSpellPath) {
    struct Case {
        int id;
        int type;
        int facing;
        bool casting;
        const char* file;
        UnitAction action;
    };
    // The file name joins a two-digit set number and a facing. Skill 53 facing 4 gives s23_4,
    // while 66 has a single facing and gives s07_1 even when facing 3. The type can override the
    // skill row: 61 is a special attack for type 0 but a casting motion for type 3. An id without
    // a row, such as 55, uses its own number.
    const Case cases[] = {
        {53, 0, 4, false, "s23_4", ACTION_SKILL},       {54, 0, 2, false, "s22_2", ACTION_SKILL},
        {56, 8, 4, false, "s01_4", ACTION_SKILL},       {61, 0, 1, false, "s02_1", ACTION_SKILL},
        {65, 1, 3, false, "s06_3", ACTION_SKILL},       {66, 1, 3, false, "s07_1", ACTION_SKILL},
        {70, 5, 2, false, "s11_2", ACTION_SKILL},       {71, 0, 4, false, "s13_1", ACTION_SKILL},
        {55, 0, 2, false, "s55_2", ACTION_CAST_MOTION}, {61, 3, 2, false, "s15_1", ACTION_CAST_MOTION},
        {54, 4, 4, false, "s16_1", ACTION_CAST_MOTION},
        // Spell 2's casting set 13 would be a special attack's; from a cast it is the motion.
        {13, 0, 2, true, "s13_2", ACTION_CAST_MOTION},  {14, 0, 1, true, "s14_1", ACTION_CAST_MOTION},
    };
    LPPLNODE unit = Member(3, 3);
    for (const Case& c : cases) {
        unit->type = static_cast<uint8_t>(c.type);
        unit->facing = static_cast<uint8_t>(c.facing);
        // The action on entry is what separates a spell from a special attack with the same
        // number, so it is set before each load.
        unit->action = c.casting ? ACTION_CAST : ACTION_SKILL_START;
        // Starts off zero to show that the load rewinds the animation.
        unit->frame = 3;
        Group().LoadSkillSprite(unit, static_cast<uint8_t>(c.id));
        ASSERT_NE(Group().skillSprites, nullptr);
        EXPECT_EQ(Group().skillSprites->fileName, std::string(".\\Common\\_skill\\") + c.file + ".kvs") << c.id;
        EXPECT_EQ(unit->action, c.action) << c.id;
        EXPECT_EQ(unit->frame, 0);
    }
}

TEST_F(PartySkillTest, AClickTakesTheTargetOrKeepsChoosingAndACancelEndsTheChoice) {
    LPPLNODE unit = Member(3, 3, 0, 2);
    LPENNODE foe = Foe(5, 3);
    unit->action = ACTION_CHOOSE_TARGET;
    unit->savedFacing = 2;
    Mark(5, 3);
    Mark(4, 3);

    ClickTile(4, 3);  // marked but empty
    EXPECT_EQ(Group().PickSkillTarget(unit, 54, ACTION_SKILL), 1);
    EXPECT_EQ(unit->action, ACTION_CHOOSE_TARGET);
    ClickTile(5, 3);
    EXPECT_EQ(Group().PickSkillTarget(unit, 57, ACTION_SKILL), 1);  // never a target
    EXPECT_EQ(unit->action, ACTION_CHOOSE_TARGET);

    // The click is the same one that id 57 refused, so the refusal came from the id and not from
    // the tile or the button.
    EXPECT_EQ(Group().PickSkillTarget(unit, 54, ACTION_SKILL), 1);
    EXPECT_EQ(Group().enemyTarget, foe);
    EXPECT_EQ(unit->action, ACTION_SKILL);
    EXPECT_EQ(unit->facing, DIR_RIGHT);
    EXPECT_EQ(unit->savedFacing, DIR_RIGHT);
    EXPECT_EQ(unit->acted, 1);
    EXPECT_EQ(gStageMap->showRange, 0);

    unit->action = ACTION_CHOOSE_TARGET;
    // Turned away from the saved direction, so DIR_RIGHT below shows that the cancel restores it.
    unit->facing = DIR_UP;
    gMouseLeft = 0;
    gMouseRight = 1;
    EXPECT_EQ(Group().PickSkillTarget(unit, 54, ACTION_SKILL), 0);
    EXPECT_EQ(unit->action, ACTION_IDLE);
    // The successful pick had set this to 1; the cancel gives the turn back.
    EXPECT_EQ(unit->acted, 0);
    EXPECT_EQ(unit->facing, DIR_RIGHT);
    // The press is marked as already seen, so it can't cancel anything else.
    EXPECT_EQ(gMouseRightPrev, 1);
    gMouseRight = 0;
}

TEST_F(PartySkillTest, TheArrowRainAtTheTopLeftCornerSendsThirtyArrowsOntoTheMap) {
    LPPLNODE unit = Member(3, 3, 6, 1);
    // The enemy is beside the clicked tile, not on it. Tile (0, 0) is still a valid choice,
    // because the rain also covers its neighbours.
    Foe(1, 0);
    Mark(0, 0);
    ClickTile(0, 0);
    ASSERT_EQ(Group().PickSkillTarget(unit, 53, ACTION_SKILL), 1);
    ASSERT_EQ(unit->action, ACTION_SKILL);
    Group().skillCommand = 53;
    // Many more calls than arrows, to show that the volley stops by its own count.
    for (int i = 0; i < 200; ++i) {
        unit->frame = 4;
        // No target is passed: the arrows go to tiles around the chosen one, not to a unit.
        Group().PerformSkill(unit, nullptr);
    }
    EXPECT_EQ(Group().arrowRainCount, 30);
    int arrows = 0;
    for (EFFECTNODE* node : gBattleEffects->effects) {
        if (node->kind != FX_ARROW) continue;
        ++arrows;
        EXPECT_EQ(node->volley, 1);
        // At the corner the offsets to the left and above leave the map, so only (0, 0), (1, 0)
        // and (0, 1) can be aimed at. The diagonal (1, 1) is not an offset and is ruled out below.
        EXPECT_TRUE(node->vx == TileCentreX(0) || node->vx == TileCentreX(1));
        EXPECT_TRUE(node->vy == TileCentreY(0) || node->vy == TileCentreY(1));
        EXPECT_FALSE(node->vx == TileCentreX(1) && node->vy == TileCentreY(1));
    }
    // Offsets that leave the map don't cost any arrows; the full thirty still appear.
    EXPECT_EQ(arrows, 30);
}

TEST_F(PartySkillTest, TheDashCarriesTheMemberAndItsMarkOntoTheTargetAndStrikesWhatItPassed) {
    LPPLNODE unit = Member(2, 5, 8, 4);
    LPENNODE a = Foe(3, 5);
    LPENNODE b = Foe(5, 5);
    LPENNODE away = Foe(5, 6);
    for (int c = 3; c <= 7; ++c) Mark(c, 5);
    ClickTile(6, 5);
    ASSERT_EQ(Group().PickSkillTarget(unit, 56, ACTION_SKILL), 1);
    ASSERT_EQ(unit->action, ACTION_SKILL);
    // The occupancy moves at the pick, before the member does, so the landing tile is already held
    // during the dash. The starting point is kept in dashStartX.
    EXPECT_EQ(Cell(2, 5), 1);
    EXPECT_EQ(Cell(6, 5), 1 + OCCUPY_PARTY);
    EXPECT_EQ(Group().dashStartX, TileCentreX(2));

    Group().skillCommand = 56;
    Group().LoadSkillSprite(unit, 56);
    const int before = Attacks();
    Play(unit);
    EXPECT_EQ(unit->col, 6);
    EXPECT_EQ(unit->row, 5);
    EXPECT_EQ(unit->x, TileCentreX(6));
    EXPECT_EQ(unit->y, TileCentreY(5));
    // Only the two enemies on the dashed row are struck; the one a row lower stands beside the
    // path and is passed over.
    EXPECT_EQ(Attacks() - before, 2);
    EXPECT_EQ(EffectsAt(63, a->x, a->y), 1);
    EXPECT_EQ(EffectsAt(63, b->x, b->y), 1);
    EXPECT_EQ(EffectsAt(63, away->x, away->y), 0);
}

TEST_F(PartySkillTest, TheDashGoesEveryWayWithTheCamera) {
    // A larger map leaves room for three tiles and a moving camera in each direction.
    Open(30, 24);
    struct Case {
        uint8_t facing;
        int32_t dc, dr;
    };
    for (const Case& c : {Case{DIR_UP, 0, -1}, Case{DIR_DOWN, 0, 1}, Case{DIR_LEFT, -1, 0}, Case{DIR_RIGHT, 1, 0}}) {
        SCOPED_TRACE(int{c.facing});
        gStageMap->cameraX = 300;
        gStageMap->cameraY = 300;
        LPPLNODE unit = Member(15, 12, 8, c.facing);
        // The enemy is next to the member, so the dash has to pass over it to land two tiles
        // beyond.
        LPENNODE foe = Foe(15 + c.dc, 12 + c.dr);
        for (int k = 1; k <= 3; ++k) Mark(15 + c.dc * k, 12 + c.dr * k);
        ClickTile(15 + 3 * c.dc, 12 + 3 * c.dr);
        ASSERT_EQ(Group().PickSkillTarget(unit, 56, ACTION_SKILL), 1);
        Group().skillCommand = 56;
        Group().LoadSkillSprite(unit, 56);
        const int before = Attacks();
        Play(unit);
        EXPECT_EQ(unit->x, TileCentreX(15 + 3 * c.dc));
        EXPECT_EQ(unit->y, TileCentreY(12 + 3 * c.dr));
        // Four moves of a quarter of 3 tiles each, the camera with them.
        EXPECT_EQ(gStageMap->cameraX, 300 + 3 * 56 * c.dc);
        EXPECT_EQ(gStageMap->cameraY, 300 + 3 * 48 * c.dr);
        EXPECT_EQ(Attacks() - before, 1);
        // Each direction must start from a clean field. The mark is taken off the landing tile,
        // where the member now stands, and before the unit holding that position is removed.
        MarkOccupied(unit->col, unit->row, -OCCUPY_PARTY);
        gPartyUnitGroup->RemoveUnit(unit);
        MarkOccupied(foe->col, foe->row, -OCCUPY_ENEMY);
        gEnemyUnitGroup->DismissUnit(foe);
        gStageMap->ClearDirectionTable();
        // The set loaded for this direction is released before the next pass loads its own.
        DeleteSurface(Group().skillSprites);
    }
}

TEST_F(PartySkillTest, ADashCutShortByAShortSetStillLandsOnItsTarget) {
    // Replaces the ten-frame set from SetUp with six frames, so the animation ends before all of
    // the dash's moves have been played.
    ASSERT_TRUE(WriteSkillSprites(env.root(), 1, 6));
    LPPLNODE unit = Member(2, 5, 8, 4);
    Foe(4, 5);
    for (int c = 3; c <= 6; ++c) Mark(c, 5);
    ClickTile(6, 5);
    ASSERT_EQ(Group().PickSkillTarget(unit, 56, ACTION_SKILL), 1);
    Group().skillCommand = 56;
    Group().LoadSkillSprite(unit, 56);
    Play(unit);
    EXPECT_EQ(unit->col, 6);
    // The end of the attack puts the member exactly on the target's centre. Otherwise it would
    // stay short of the tile that has been marked as its own since the pick.
    EXPECT_EQ(unit->x, TileCentreX(6));
    EXPECT_EQ(unit->y, TileCentreY(5));
    EXPECT_EQ(Cell(6, 5), 1 + OCCUPY_PARTY);
}

TEST_F(PartySkillTest, TheSpreadingBlastReachesTheLineInFrontStepByStep) {
    LPPLNODE unit = Member(2, 5, 0, 4);
    LPENNODE first = Foe(3, 5);
    LPENNODE second = Foe(4, 5);
    LPENNODE third = Foe(5, 5);
    LPENNODE behind = Foe(1, 5);
    LPENNODE aside = Foe(3, 6);
    // The enemies behind and aside are marked as well, so only the facing can keep the blast off
    // them.
    for (auto [c, r] : {std::pair{3, 5}, {4, 5}, {5, 5}, {1, 5}, {3, 6}}) Mark(c, r);
    Group().skillCommand = 63;
    Group().enemyTarget = first;
    Group().lastDamage = 120;
    const int before = Attacks();
    // This attack steps singly, one entry a call, so two calls here reach the first tile only; the
    // next two tiles follow one frame later each.
    Events(unit, 2, 6.5);
    EXPECT_EQ(EffectsAt(67, first->x, first->y), 2);
    EXPECT_EQ(EffectsAt(67, second->x, second->y), 0);
    Events(unit, 2, 7.5);
    Events(unit, 2, 8.5);
    Events(unit, 3, 9.5);  // the row has ended
    for (LPENNODE e : {first, second, third}) EXPECT_EQ(EffectsAt(67, e->x, e->y), 2);
    for (LPENNODE e : {behind, aside}) EXPECT_EQ(EffectsAt(67, e->x, e->y), 0);
    // The second and third enemy are struck twice each, which makes 4.
    EXPECT_EQ(Attacks() - before, 4);  // the chosen one waits for the closing hit
    EXPECT_EQ(NumbersOver(*second, 120), 2);
    // Two entries for each of three tiles. The three calls at 9.5 found one left to play and then
    // nothing more.
    EXPECT_EQ(unit->shakeStep, 6);
    EXPECT_EQ(first->action, ACT_HIT);
    // The struck enemy turns to face the attacker but shakes in the direction of the blow.
    EXPECT_EQ(first->facing, DIR_LEFT);
    EXPECT_EQ(first->shakeDir, DIR_RIGHT);
}

TEST_F(PartySkillTest, TheFourSidedStrikeHitsEverySideTwiceAndDamagesOnTheSecondPass) {
    LPPLNODE unit = Member(5, 5, 1, 4);
    LPENNODE below = Foe(5, 6);
    LPENNODE left = Foe(4, 5);
    LPENNODE above = Foe(5, 4);
    LPENNODE right = Foe(6, 5);
    gStageMap->InitSkillAttackTile(unit, 66);
    ClickTile(4, 5);
    ASSERT_EQ(Group().PickSkillTarget(unit, 66, ACTION_SKILL), 1);
    EXPECT_EQ(Group().enemyTarget, below);  // left, right, up, down: the last match
    Group().skillCommand = 66;
    // Each number shows a third of this, 300 / 3 = 100.
    Group().lastDamage = 300;
    const int before = Attacks();
    // Twenty calls for sixteen entries; the last four must change nothing.
    Events(unit, 20, 12.5);
    EXPECT_EQ(unit->shakeStep, 16);
    EXPECT_EQ(EffectsAt(68, unit->x, unit->y), 1);
    for (LPENNODE e : {below, left, above, right}) EXPECT_EQ(NumbersOver(*e, 100), 2);
    // Three of the four enemies are struck here. The chosen one, below the member, is left for the
    // closing hit.
    EXPECT_EQ(Attacks() - before, 3);
}

TEST_F(PartySkillTest, TheDoubleStrikeCostsTheChosenEnemyTwoHits) {
    LPPLNODE unit = Member(3, 3, 1, 4);
    LPENNODE foe = Foe(4, 3);
    Group().skillCommand = 67;
    Group().enemyTarget = foe;
    Group().lastDamage = 250;
    const int before = Attacks();
    Events(unit, 4, 6.5);
    EXPECT_EQ(NumbersOver(*foe, 250), 2);
    // Both blows count as attacks on the chosen enemy itself, and each shows the full 250 instead
    // of a share.
    EXPECT_EQ(Attacks() - before, 2);
    EXPECT_EQ(EffectsAt(65, foe->x, foe->y), 2);
}

TEST_F(PartySkillTest, SharesOfTheDamageAreUnsignedAndARemovedTargetTakesNoEffects) {
    LPPLNODE unit = Member(3, 3, 0, 4);
    LPENNODE foe = Foe(4, 3);
    Group().skillCommand = 61;
    Group().enemyTarget = foe;
    // A negative amount tells the two kinds of division apart: signed, -8 / 4 would give -2.
    Group().lastDamage = -8;
    Events(unit, 1, 3.5);
    EXPECT_EQ(NumbersOver(*foe, 1073741822), 1);  // 0xFFFFFFF8 / 4
    // This attack steps in pairs, so one call moves on by two entries.
    EXPECT_EQ(unit->shakeStep, 2);

    MarkOccupied(4, 3, -OCCUPY_ENEMY);
    gEnemyUnitGroup->DismissUnit(foe);
    // Dismissing the enemy also clears the group's target, so the events that follow get a null
    // target instead of a removed unit.
    EXPECT_EQ(Group().enemyTarget, nullptr);
    const auto countNumbers = [this] {
        int n = 0;
        for (const std::string& line : TraceLines("effect")) n += line.rfind("effect 37 ", 0) == 0 ? 1 : 0;
        return n;
    };
    const int numbers = countNumbers();
    // Six calls of two entries would reach 14, but the row ends at 8. The steps go on without a
    // target and spawn no more numbers.
    Events(unit, 6, 20);
    EXPECT_EQ(unit->shakeStep, 8);  // the row's end mark stops the steps
    EXPECT_EQ(countNumbers(), numbers);
}

}  // namespace
