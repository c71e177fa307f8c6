// The allied group: adding, restoring and removing units with the shared sprite cache and the
// removal step, its per-frame machine (walking speed, swings, special attacks, escorts leaving)
// and the phase end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllyTestEnv.h"
#include "Engine/Surface.h"
#include "Platform/Internal.h"
#include "Units/CombatModifiers.h"
#include "Units/RecordCodec.h"

namespace allytest {
namespace {

using AllyGroupTest = AllyTest;
using enemytest::QueuedDraws;

TEST_F(AllyGroupTest, AddUnitSetsTheRecordAndRefusesWhatHasNoTileOrSlot) {
    // HP 0 and MP -5 must both come out as 1, so no unit starts dead or with an empty maximum. The
    // last three arguments are AI 0, first skill 0 and second skill 55, which the checks below see
    // turned into the goal walk and no skills at all.
    gAllyUnitGroup->AddUnit(3, 4, kWalker, 2, 7, 0, -5, 4, 60, 20, 20, 20, 30, 9, 8, 2, 0, 0, 55);
    LPPLNODE unit = gAllyUnitGroup->units.First();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->aiType, AI_GOAL);  // 0 becomes the goal walk
    EXPECT_EQ(unit->hp, 1);
    EXPECT_EQ(unit->maxHp, 1);
    EXPECT_EQ(unit->maxMp, 1);
    EXPECT_EQ(unit->skillCount, 0);  // skill 2 without skill 1 is ignored
    EXPECT_EQ(unit->goalCol, 8);
    EXPECT_EQ(unit->goalRow, 2);
    EXPECT_EQ(unit->sprites, CharSpriteOf(kWalker));
    EXPECT_EQ(gCharSpriteCache[kWalker].loaded, 1);
    // Occupancy is added to the tile's own value instead of replacing it: the open tile holds 1,
    // so the cell reads 1 + OCCUPY_ALLY, and taking the mark off later brings back exactly 1.
    EXPECT_EQ(Cell(3, 4), 1 + OCCUPY_ALLY);
    EXPECT_EQ(unit->shakeDir, 1);
    EXPECT_EQ(unit->hitCount, 1);
    EXPECT_EQ(unit->attackVariant, ATTACK_VARIANT_A);
    EXPECT_GE(unit->frameRate, 0.004);
    EXPECT_LE(unit->frameRate, 0.007);

    LPPLNODE second = AddAlly(5, 4, kSpear, AI_APPROACH, 4, 0, 0, 300, 20, 12, 13);
    EXPECT_EQ(gAllyUnitGroup->units.First(), second);  // newest first
    EXPECT_EQ(second->skillCount, 2);
    EXPECT_EQ(second->skills[0], 12);
    EXPECT_EQ(second->skills[1], 13);
    // 84 sits in the slot after the last given skill. The saved record in the restore test has the
    // same shape, with one skill in slot 0 and 84 in slot 1.
    EXPECT_EQ(second->skills[2], 84);

    // Neither refusal is reported to the caller here, so the unchanged count of two is what shows
    // that no record was linked in.
    gAllyUnitGroup->AddUnit(12, 4, kWalker, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0);   // off the map
    gAllyUnitGroup->AddUnit(1, 1, 145, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0);       // no sprite slot
    EXPECT_EQ(gAllyUnitGroup->units.Count(), 2u);
    EXPECT_EQ(TraceLines("unit")[0], "unit ally 21 3 4");
}

TEST_F(AllyGroupTest, RemovingKeepsTheSetWhileAnyUnitOfTheTypeRemainsAndClearsEveryHolder) {
    LPPLNODE ally = AddAlly(2, 2, kWalker);
    LPENNODE enemy = Enemy(6, 6, kWalker);
    LPPLNODE member = Member(4, 4, kFlyer);
    LPPLNODE other = AddAlly(3, 3, kFlyer);
    // Five pointers in three objects are aimed at the same ally. Each one must be null after the
    // removal, or later code would follow a pointer to a unit that is no longer in the battle.
    gAllyUnitGroup->current = ally;
    gAllyUnitGroup->friendTarget = ally;
    gEnemyUnitGroup->playerTarget = ally;
    gBattleMenu->hoveredAlly = ally;
    gBattleMenu->clickedAlly = ally;
    // The test takes the ally's mark off tile (2, 2) itself before calling the removal step
    // directly. In the death test further down the frame machine runs instead, and the tile is
    // free at the end without this line.
    MarkOccupied(2, 2, -OCCUPY_ALLY);
    gAllyUnitGroup->RemoveUnit(ally);
    EXPECT_EQ(gAllyUnitGroup->current, nullptr);
    EXPECT_EQ(gAllyUnitGroup->friendTarget, nullptr);
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, nullptr);
    EXPECT_EQ(gBattleMenu->hoveredAlly, nullptr);
    EXPECT_EQ(gBattleMenu->clickedAlly, nullptr);
    EXPECT_EQ(gCharSpriteCache[kWalker].loaded, 1);  // the enemy of the type remains
    // This enemy is the last unit of the type in the three groups, so dismissing it has to unload
    // the set. The cache is shared, and an ally's removal alone must not decide it.
    gEnemyUnitGroup->DismissUnit(enemy);
    EXPECT_EQ(gCharSpriteCache[kWalker].loaded, 0);

    // A party member of the type keeps the set too.
    MarkOccupied(3, 3, -OCCUPY_ALLY);
    gAllyUnitGroup->RemoveUnit(other);
    EXPECT_EQ(gCharSpriteCache[kFlyer].loaded, 1);
    gPartyUnitGroup->RemoveUnit(member);
    // With the party member gone, this new ally is the flyer set's one user. Removing it must
    // clear both the loaded mark and the set pointer, so that nobody draws from a dropped set.
    LPPLNODE last = AddAlly(3, 3, kFlyer);
    gAllyUnitGroup->RemoveUnit(last);
    EXPECT_EQ(gCharSpriteCache[kFlyer].loaded, 0);
    EXPECT_EQ(gCharSpriteCache[kFlyer].set, nullptr);
    EXPECT_TRUE(gAllyUnitGroup->units.Empty());
}

TEST_F(AllyGroupTest, ARestoredUnitKeepsItsBuffAndBonusAndStatesThatCannotResumeStandIdle) {
    PLNODE saved;
    saved.type = kWalker;
    saved.facing = 3;
    saved.col = 5;
    saved.row = 6;
    // A tile is 56 by 48 pixels and the unit stands near its middle: column 5 gives x 308 and row
    // 6 gives y 317. The cases below change x along with the column to keep the two in step.
    saved.x = 5 * 56 + 28;
    saved.y = 6 * 48 + 29;
    saved.frameRate = 0.005;
    saved.level = 4;
    saved.hp = 40;
    saved.maxHp = 90;
    saved.mp = 3;
    saved.maxMp = 10;
    saved.movement = 5;
    saved.attack = 30;
    saved.goalCol = 1;
    saved.goalRow = 2;
    saved.aiType = AI_GOAL_ATTACK;
    saved.skills[0] = 12;
    saved.skills[1] = 84;
    saved.skillCount = 1;
    saved.status = STATUS_POISON;
    saved.statusExpiry = 4;
    // The pair is the expiry turn, 3, and the amount, 5.
    saved.buffs[BUFF_ATTACK] = {3, 5};
    saved.bonusAttack = 7;  // 2 of its own and the buff's 5
    saved.items[0] = 5;
    saved.walkCounter = 3;
    saved.allyActed = 1;
    saved.action = ACTION_WALK;
    ASSERT_TRUE(gAllyUnitGroup->RestoreUnit(saved));
    LPPLNODE unit = gAllyUnitGroup->units.First();
    // The record was saved in the middle of a walk. The restored unit stands idle instead, with
    // the walk counter, the acted mark and the first item slot cleared, while status, AI and buffs
    // are kept.
    EXPECT_EQ(unit->action, ACTION_IDLE);
    EXPECT_EQ(unit->bonusAttack, 7);
    EXPECT_EQ(unit->buffs[BUFF_ATTACK].expiry, 3);
    EXPECT_EQ(unit->items[0], 0);
    EXPECT_EQ(unit->walkCounter, 0);
    EXPECT_EQ(unit->allyActed, 0);
    EXPECT_EQ(unit->aiType, AI_GOAL_ATTACK);
    EXPECT_EQ(unit->statusExpiry, 4);
    EXPECT_EQ(unit->sprites, CharSpriteOf(kWalker));
    EXPECT_EQ(Cell(5, 6), 1 + OCCUPY_ALLY);
    // Turn 3 is the buff's expiry, so its 5 comes off: 7 - 5 = 2. Had the restore added the buff a
    // second time, the bonus would have read 12 above and 7 here.
    ExpireTurnEffects(3);
    EXPECT_EQ(unit->bonusAttack, 2);  // what it was without the buff

    // The unit restored first still stands on column 5, so this one gets a tile of its own.
    saved.col = 7;
    saved.x = 7 * 56 + 28;
    saved.action = ACTION_LEAVE;  // a leaving escort still leaves
    ASSERT_TRUE(gAllyUnitGroup->RestoreUnit(saved));
    EXPECT_EQ(gAllyUnitGroup->units.First()->action, ACTION_LEAVE);
    saved.action = ACTION_CHOOSE_FACING;  // a party state no allied unit can be in
    saved.col = 8;
    saved.x = 8 * 56 + 28;
    ASSERT_TRUE(gAllyUnitGroup->RestoreUnit(saved));
    EXPECT_EQ(gAllyUnitGroup->units.First()->action, ACTION_IDLE);

    saved.type = 145;  // no sprite slot: a damaged record
    EXPECT_FALSE(gAllyUnitGroup->RestoreUnit(saved));
    // The type is made valid again first, so that column 40 alone causes the second refusal.
    saved.type = kWalker;
    saved.col = 40;
    EXPECT_FALSE(gAllyUnitGroup->RestoreUnit(saved));
    // Three units are left, on columns 5, 7 and 8; the two refused records added nothing.
    EXPECT_EQ(gAllyUnitGroup->units.Count(), 3u);
}

TEST_F(AllyGroupTest, AClickInspectsAnAllyWithOverlay2AndACancelDropsOnlyAnInspectedOne) {
    LPPLNODE unit = AddAlly(4, 4, kWalker);
    // With the camera at 0 the map and screen positions are the same, so the unit's own
    // coordinates can serve as the cursor. Ten pixels up puts the cursor on the body instead of at
    // the feet.
    gStageMap->cameraX = gStageMap->cameraY = 0;
    gBattleMenu->cursorX = static_cast<int32_t>(unit->x);
    gBattleMenu->cursorY = static_cast<int32_t>(unit->y) - 10;
    EXPECT_EQ(gAllyUnitGroup->UnitUnderCursor(), unit);
    gMouseLeft = 1;
    LPENNODE shown = Enemy(8, 8, kWalker);
    gBattleMenu->clickedEnemy = shown;
    EXPECT_EQ(gAllyUnitGroup->HandleClick(), unit);
    EXPECT_EQ(gAllyUnitGroup->current, unit);
    EXPECT_EQ(gStageMap->rangeType, 2);
    EXPECT_EQ(gBattleMenu->clickedAlly, unit);  // the open panel switches to the ally
    EXPECT_EQ(gBattleMenu->clickedEnemy, nullptr);
    // A frozen ally cannot be inspected. The click returns null but does not count as a cancel, so
    // the overlay from the first click stays.
    unit->status = STATUS_FREEZE;
    EXPECT_EQ(gAllyUnitGroup->HandleClick(), nullptr);
    EXPECT_EQ(gStageMap->rangeType, 2);  // left as it was
    unit->status = STATUS_NONE;
    // The button is released so that the calls below see the Escape key and no click.
    gMouseLeft = 0;

    // Escape without an inspected ally leaves another overlay alone; with one it drops both.
    gAllyUnitGroup->current = nullptr;
    PlatInputKey(KEY_ESCAPE, true);
    EXPECT_EQ(gAllyUnitGroup->HandleClick(), nullptr);
    EXPECT_EQ(gStageMap->rangeType, 2);
    // The key is still down from the call before; the inspected ally is the one thing that
    // differs, and it decides whether the overlay is dropped.
    gAllyUnitGroup->current = unit;
    EXPECT_EQ(gAllyUnitGroup->HandleClick(), nullptr);
    EXPECT_EQ(gAllyUnitGroup->current, nullptr);
    EXPECT_EQ(gStageMap->rangeType, 0);
    // Input state is global, so a key left down would carry over into whatever runs next.
    PlatInputKey(KEY_ESCAPE, false);
}

// Lays a walk to (col, row) for the unit as the AI does and starts it.
bool StartWalkTo(LPPLNODE unit, int32_t col, int32_t row) {
    return enemytest::StartGroupWalk(*gAllyUnitGroup, unit, col, row);
}

TEST_F(AllyGroupTest, AnAllyCrossesATileIn125MsAcrossAnd107Down) {
    struct Case {
        int32_t col, row;
        bool fast;
        int32_t ms;
    };
    // The speed is the same in both directions, and only the tile's size differs: 56 pixels in 125
    // ms is 0.448 pixels per ms, and 48 pixels at that speed take about 107 ms. The fast walk is
    // 5/3 of it, which gives 75 and about 64 ms.
    for (const Case& c : {Case{3, 5, false, 125}, Case{2, 6, false, 107}, Case{3, 5, true, 75}, Case{2, 6, true, 64}}) {
        ClearStageUnits();
        Open(12, 10);
        LPPLNODE unit = AddAlly(2, 5, kWalker);
        gMouseRight = c.fast ? 1 : 0;
        ASSERT_TRUE(StartWalkTo(unit, c.col, c.row));
        EXPECT_EQ(unit->action, ACTION_WALK);
        // Frames of 1 ms make the returned time exact to the millisecond; the usual 16 ms frames
        // would round it up to a whole frame.
        EXPECT_EQ(RunAllyUntil([&] { return unit->col == c.col && unit->row == c.row; }, 1), c.ms);
        EXPECT_EQ(unit->action, ACTION_IDLE);
        // The walk must move the occupancy along with the unit: the start tile is back to 1 and
        // the goal tile carries the mark.
        EXPECT_EQ(Cell(2, 5), 1);
        EXPECT_EQ(Cell(c.col, c.row), 1 + OCCUPY_ALLY);
    }
    gMouseRight = 0;
    EXPECT_EQ(TraceLines("walk")[0], "walk ally 21 3 5");
}

TEST_F(AllyGroupTest, ASwingHitsAt400MsAndLasts800WithTheSecondSwingsFrames) {
    LPPLNODE unit = AddAlly(4, 4, kWalker);
    // With 5000 HP the target outlives the blow, so its death cannot disturb the timing.
    LPENNODE target = Enemy(5, 4, kWalker, 3, 5000);
    gAllyUnitGroup->current = unit;
    gAllyUnitGroup->enemyTarget = target;
    unit->action = ACTION_ATTACK;
    // Count 1 with index 1 means the first swing is also the last, so the attack ends after it.
    unit->hitCount = 1;
    unit->hitIndex = 1;
    std::vector<int32_t> hits;
    int32_t t = 0;
    // Each pass runs one 10 ms frame and compares the number of attack lines before and after it.
    // A hit is noted at the end of its frame, and t ends up as the length of the whole attack.
    for (; unit->action == ACTION_ATTACK && t < 5000; t += 10) {
        const std::size_t before = TraceLines("attack").size();
        AllyFrame(10);
        if (TraceLines("attack").size() > before) hits.push_back(t + 10);
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0], 410, 10);
    EXPECT_NEAR(t, 800, 10);
    EXPECT_EQ(gAllyUnitGroup->current, nullptr);
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, nullptr);
    // Searching from position 0 makes this a test of how the line starts; what follows the
    // attacker's type and tile is left open.
    EXPECT_EQ(TraceLines("attack")[0].rfind("attack ally 21 4 4 ", 0), 0u);

    // Variant 101 draws the second swing, frames 14..18 of the facing; the shadow 2 px higher.
    gStageMap->cameraX = gStageMap->cameraY = 0;
    unit->action = ACTION_ATTACK;
    unit->attackVariant = ATTACK_VARIANT_B;
    // The frame is cut to a whole number, added to 14 and held at 18: 0.5 shows 14, 3.9 shows 17,
    // and 6.0 would be 20 but stays on 18. The 63 added below is the offset of the unit's facing
    // in the set.
    for (const auto& [frame, shown] : {std::pair{0.5, 14}, std::pair{3.9, 17}, std::pair{6.0, 18}}) {
        unit->frame = frame;
        gAllyUnitGroup->Draw();
        const std::vector<DRAWNODE> queued = QueuedDraws();
        ASSERT_GE(queued.size(), 2u);
        EXPECT_EQ(queued[0].frame, static_cast<uint32_t>(shown + 63));
        EXPECT_EQ(queued[1].mode, DRAW_SHADOW);
        EXPECT_EQ(queued[1].y, queued[0].y - 2);
        EXPECT_EQ(queued[1].key, queued[0].key);
        // The queue is emptied so that entries 0 and 1 of the next pass are again this unit's body
        // and shadow.
        FlushDrawQueue();
    }
    unit->attackVariant = ATTACK_VARIANT_A;
    unit->frame = 6.0;
    gAllyUnitGroup->Draw();
    EXPECT_EQ(QueuedDraws()[0].frame, 13u + 63u);
    FlushDrawQueue();
}

TEST_F(AllyGroupTest, AnEscortOnItsGoalLeavesWithoutACorpseAndOneShortStays) {
    for (const bool reaches : {true, false}) {
        SCOPED_TRACE(reaches ? "reaches its goal" : "one tile short");
        ClearStageUnits();
        Open(12, 10);
        // The group outlives a round of this loop, so its count of arrived escorts is set back by
        // hand.
        gAllyUnitGroup->arrivedCount = 0;
        gTurnPhase = PHASE_ALLY;
        // Movement 3 takes the escort three tiles; its goal lies three or four tiles away.
        LPPLNODE escort = AddAlly(2, 5, kEscort, AI_GOAL, 3, reaches ? 5 : 6, 5);
        gEnemyUnitGroup->current = nullptr;
        const int32_t corpses = gCorpseCount;
        // There are two ways out, one for each case: the escort leaves and the list is empty, or
        // it stops short and the phase moves on.
        EXPECT_GE(RunAllyUntil([&] { return gAllyUnitGroup->units.Empty() || gTurnPhase != PHASE_ALLY; }), 0);
        EXPECT_EQ(gCorpseCount, corpses);
        EXPECT_EQ(gAllyUnitGroup->current, nullptr);
        if (reaches) {
            EXPECT_TRUE(gAllyUnitGroup->units.Empty());
            EXPECT_EQ(gAllyUnitGroup->arrivedCount, 1);
            EXPECT_EQ(Cell(5, 5), 1);
            EXPECT_TRUE(TraceLines("death").empty());
        } else {
            // The escort pointer is read in this branch alone, since in the other case the unit
            // has been removed.
            ASSERT_EQ(gAllyUnitGroup->units.Count(), 1u);
            EXPECT_EQ(escort->col, 5);
            EXPECT_EQ(escort->action, ACTION_IDLE);
            EXPECT_EQ(gAllyUnitGroup->arrivedCount, 0);
            EXPECT_EQ(gTurnPhase, PHASE_ENEMY_BANNER);  // its turn over, the phase ends
        }
    }
    gTurnPhase = PHASE_PARTY;
}

TEST_F(AllyGroupTest, ThePhaseEndsAtOnceWithoutAlliesAndOnlyWhenEveryAllyIsIdle) {
    gTurnPhase = PHASE_ALLY;
    AllyFrame();
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY_BANNER);

    // A frozen ally's turn is used up at once; one still swinging holds the phase.
    LPPLNODE frozen = AddAlly(2, 2, kWalker);
    frozen->status = STATUS_FREEZE;
    LPPLNODE busy = AddAlly(6, 6, kWalker);
    // Its turn is already marked as used, so its action alone can hold the phase back.
    busy->allyActed = 1;
    busy->action = ACTION_HIT;
    gTurnPhase = PHASE_ALLY;
    gBattleMenu->menuState = MENU_IDLE;
    AllyFrame();
    EXPECT_EQ(frozen->allyActed, 1);
    EXPECT_EQ(gTurnPhase, PHASE_ALLY);
    EXPECT_GE(RunAllyUntil([] { return gTurnPhase != PHASE_ALLY; }), 100);
    EXPECT_EQ(busy->action, ACTION_IDLE);
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY_BANNER);
    // The acted mark is cleared when the phase changes, which leaves the ally ready for its next
    // allied phase.
    EXPECT_EQ(frozen->allyActed, 0);
    gTurnPhase = PHASE_PARTY;
}

TEST_F(AllyGroupTest, ASpecialAttackOfSkill64ShowsFourNumbersOfAFifthOfItsDamage) {
    ASSERT_TRUE(WriteSkillSprites(env.root(), 5, 18));
    LPPLNODE unit = AddAlly(4, 4, 1);
    LPENNODE target = Enemy(5, 4, kWalker, 3, 5000);
    gAllyUnitGroup->current = unit;
    gAllyUnitGroup->enemyTarget = target;
    gAllyUnitGroup->skillId = 64;
    gAllyUnitGroup->skillSprite = 15;
    unit->action = ACTION_SKILL_START;
    AllyFrame();
    EXPECT_EQ(unit->action, ACTION_SKILL_START);  // waits for the zoom to hold
    // The test sets the zoom state by hand. The next frame then loads the effect's sprites and
    // fixes the damage before a blow has landed.
    gZoomState = ZOOM_HELD;
    AllyFrame();
    EXPECT_EQ(unit->action, ACTION_SKILL);
    // The ally's effect sprites are held by the party group, so this pointer is shared between the
    // two sides and has to be null again at the end.
    ASSERT_NE(gPartyUnitGroup->skillSprites, nullptr);
    EXPECT_EQ(gPartyUnitGroup->skillSprites->fileName, ".\\Common\\_skill\\s05_4.kvs");
    const int32_t damage = gAllyUnitGroup->skillDamage;
    ASSERT_GT(damage, 0);
    const int32_t hp = target->hp;

    const int32_t t = RunAllyUntil([&] { return unit->action == ACTION_IDLE; }, 10);
    // 18 frames at 0.01 frames per ms take 1800 ms.
    EXPECT_NEAR(t, 18 / 0.01, 20);
    EXPECT_EQ(gZoomState, ZOOM_OUT);
    EXPECT_EQ(gPartyUnitGroup->skillSprites, nullptr);
    EXPECT_EQ(gAllyUnitGroup->skillId, 0);
    EXPECT_EQ(gAllyUnitGroup->skillSprite, 3);
    EXPECT_EQ(gAllyUnitGroup->current, nullptr);
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, nullptr);
    // The HP falls by the full damage even though the numbers on screen add up to less: 100 damage
    // would show four times 20, or 80.
    EXPECT_EQ(target->hp, hp - damage);
    // Direction 4 points to higher columns, away from the attacker on column 4.
    EXPECT_EQ(target->shakeDir, 4);
    // Row 3 has four hits; each number shows a fifth of the damage, whatever the row.
    const std::string share = " " + std::to_string(damage / 5);
    int numbers = 0;
    // A line counts when it ends in the share with its leading space, so a share of 20 does not
    // match a line ending in 120.
    for (const std::string& line : TraceLines("effect"))
        if (line.rfind("effect 37 ", 0) == 0 && line.size() > share.size() &&
            line.compare(line.size() - share.size(), share.size(), share) == 0)
            ++numbers;
    EXPECT_EQ(numbers, 4);
}

TEST_F(AllyGroupTest, ADyingAllyLeavesItsCorpseAndAnAllyAtZeroHpStaysUntilPutToDying) {
    LPPLNODE unit = AddAlly(3, 3, kWalker);
    unit->hp = 0;
    AllyFrame();
    EXPECT_EQ(unit->action, ACTION_IDLE);  // only the code that lowers HP starts a death
    gBattleMenu->hoveredAlly = unit;
    // The test puts the unit into dying itself, as the code that takes the last HP would.
    unit->action = ACTION_DYING;
    const int32_t corpses = gCorpseCount;
    EXPECT_GE(RunAllyUntil([&] { return gAllyUnitGroup->units.Empty(); }), 1000);
    EXPECT_EQ(gCorpseCount, corpses + 1);
    EXPECT_EQ(gBattleMenu->hoveredAlly, nullptr);
    // The frame machine gives the tile back during the death; no test code lifts the mark here.
    EXPECT_EQ(Cell(3, 3), 1);
    EXPECT_EQ(TraceLines("death")[0], "death ally 21 3 3");
}

}  // namespace
}  // namespace allytest
