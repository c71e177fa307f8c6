// The enemy group: adding and restoring units, the shared sprite cache, picking and inspecting,
// drawing, the removal step and the phase end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestEnv.h"
#include "Engine/Surface.h"
#include "Units/RecordCodec.h"
#include "Units/UnitOverlay.h"

namespace enemytest {
namespace {

using GroupTest = EnemyTest;

// Each Enemy() call puts its unit at the head of the list, so First() is the latest arrival.
// Drawing, cursor picking and turn order are all checked against that one order, so a change to
// where units are inserted shows up in all three.
TEST_F(GroupTest, TheNewestUnitIsDrawnPickedAndActsFirst) {
    LPENNODE older = Enemy(3, 3, kWalker);
    LPENNODE newer = Enemy(5, 3, kSpear);
    EXPECT_EQ(gEnemyUnitGroup->units.First(), newer);
    EXPECT_EQ(gEnemyUnitGroup->units.Last(), older);

    gEnemyUnitGroup->Draw();
    const std::vector<DRAWNODE> queued = QueuedDraws();
    // The entries below are read by index, so the test must stop here if the queue is short. Two
    // units give at least a body and a shadow each.
    ASSERT_GE(queued.size(), 4u);
    EXPECT_EQ(queued[0].surface, CharSpriteOf(kSpear));  // body, then shadow, of the newest
    EXPECT_EQ(queued[1].mode, DRAW_SHADOW);
    EXPECT_EQ(queued[2].surface, CharSpriteOf(kWalker));
    FlushDrawQueue();

    // Two enemies side by side, the cursor between their feet points: the newest wins the tie.
    gStageMap->cameraX = gStageMap->cameraY = 0;
    // Tiles are 56 by 48 with the feet point at +28, +29. Both units go to x 252 and then 10 apart
    // on either side, at 242 and 262. The cursor at 252 is thus equally far from both and inside
    // both sprites, leaving list order to decide.
    older->x = newer->x = 4 * 56 + 28;
    older->x -= 10;
    newer->x += 10;
    gBattleMenu->cursorX = 4 * 56 + 28;
    gBattleMenu->cursorY = 3 * 48 + 29 - 20;
    EXPECT_EQ(gEnemyUnitGroup->UnitUnderCursor(), newer);
    // Each unit goes back to the feet point of its own column, 196 for column 3 and 308 for column
    // 5, so that x agrees with the tile again before the walk starts.
    older->x = 3 * 56 + 28;
    newer->x = 5 * 56 + 28;

    // The newest takes the first turn; while it walks, no other turn starts.
    Member(11, 9);
    gTurnPhase = PHASE_ENEMY;
    Frame();
    EXPECT_EQ(gEnemyUnitGroup->current, newer);
    EXPECT_EQ(newer->action, ACT_WALK);
    // The turn is marked as used when the walk begins, not when it ends, while the older unit
    // stays untouched.
    EXPECT_EQ(newer->acted, 1);
    EXPECT_EQ(older->acted, 0);
}

TEST_F(GroupTest, AddUnitSetsTheRecordAndRefusesWhatHasNoTileOrSlot) {
    // The arguments are chosen for their edges: HP 0 is raised to 1, and a second skill is given
    // with no first one. The feet point follows from the tile: 2 * 56 + 28 = 140 and 4 * 48 + 29 =
    // 221.
    LPENNODE unit = Enemy(2, 4, 7, 2, 0, 5, 0, 0, 55, 0);
    EXPECT_EQ(unit->type, 7);
    EXPECT_EQ(unit->facing, 2);
    EXPECT_EQ(unit->hp, 1);
    EXPECT_EQ(unit->maxHp, 1);
    EXPECT_EQ(unit->mp, 1);
    EXPECT_EQ(unit->maxMp, 1);
    EXPECT_EQ(unit->aiType, AI_APPROACH);
    EXPECT_EQ(unit->largeSprite, 1);
    EXPECT_EQ(unit->x, 2 * 56 + 28);
    EXPECT_EQ(unit->y, 4 * 48 + 29);
    EXPECT_EQ(unit->shakeDir, 1);
    EXPECT_EQ(unit->attackVariant, 100);
    EXPECT_EQ(unit->swingCount, 1);
    EXPECT_EQ(unit->swingNo, 1);
    // Only the bounds of the rate are fixed here, so a test must not count on an exact value for a
    // newly added unit.
    EXPECT_GE(unit->frameRate, 0.004);
    EXPECT_LE(unit->frameRate, 0.007);
    // An enemy's tile reads 11 where an empty one reads 1, as the refused unit at (0, 0) shows
    // further down.
    EXPECT_EQ(Cell(2, 4), 11);
    // Skill 2 without skill 1: no skills and no end mark.
    EXPECT_EQ(unit->skillCount, 0);
    for (int32_t id : unit->skills) EXPECT_EQ(id, 0);

    LPENNODE caster = Enemy(3, 4, kWalker, 3, 10, 4, 3, 27, 12);
    EXPECT_EQ(caster->skillCount, 2);
    EXPECT_EQ(caster->skills[0], 27);
    EXPECT_EQ(caster->skills[1], 12);
    // Id 84 closes the list right after the last skill, so code that walks the skills can stop on
    // it without the count.
    EXPECT_EQ(caster->skills[2], 84);

    const std::size_t before = gEnemyUnitGroup->units.Count();
    // Three refusals: column 12 is one past the right edge, row -1 is above the board, and type
    // 145 is one past the highest type. AddUnit returns nothing to check, so the unit count and
    // the unmarked tile have to show that nothing was changed.
    gEnemyUnitGroup->AddUnit(12, 0, kWalker, 3, 1, 10, 0, 4, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0);
    gEnemyUnitGroup->AddUnit(0, -1, kWalker, 3, 1, 10, 0, 4, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0);
    gEnemyUnitGroup->AddUnit(0, 0, 145, 3, 1, 10, 0, 4, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(gEnemyUnitGroup->units.Count(), before);
    EXPECT_EQ(Cell(0, 0), 1);
    // Only the two accepted units leave a trace line, in the order type, column, row.
    EXPECT_EQ(TraceLines("unit").size(), 2u);
    EXPECT_EQ(TraceLines("unit")[0], "unit enemy 7 2 4");
}

TEST_F(GroupTest, AddEnemySkillAppendsAndRefusesIdsOutsideTheTable) {
    ENNODE unit;
    // The end mark 84 must be refused as a skill too, since storing it would cut the list short
    // for readers that stop on it.
    for (int id : {-1, 84, 100}) AddEnemySkill(&unit, static_cast<int8_t>(id));
    EXPECT_EQ(unit.skillCount, 0);
    // Twenty ids are offered and 14 are kept. The limit leaves slot 14 free for the end mark, so a
    // full list is still closed; the six extra ids are dropped without disturbing it.
    for (int i = 0; i < 20; ++i) AddEnemySkill(&unit, static_cast<int8_t>(i + 1));
    EXPECT_EQ(unit.skillCount, 14);
    EXPECT_EQ(unit.skills[13], 14);
    EXPECT_EQ(unit.skills[14], 84);
}

TEST_F(GroupTest, SpriteCacheSharesOneSetPerTypeAndNamesTheAlternateArt) {
    struct Case {
        int type, stage, costume;
        const char* name;
    };
    // The "b" art depends on the type as well as on the setting. The costume flag switches types 2
    // and 9 but not 7, 10 or 12, while stage 25 switches 2 and 11 with the flag off. Type 11 at
    // stage 24 still has the plain name, which pins the stage boundary.
    for (const Case& c : {Case{7, 10, 0, "ch007.kvs"}, Case{7, 10, 1, "ch007.kvs"}, Case{2, 10, 1, "ch002b.kvs"},
                          Case{9, 10, 1, "ch009b.kvs"}, Case{10, 10, 1, "ch010.kvs"}, Case{2, 25, 0, "ch002b.kvs"},
                          Case{11, 25, 0, "ch011b.kvs"}, Case{11, 24, 0, "ch011.kvs"}, Case{12, 30, 1, "ch012.kvs"},
                          Case{144, 1, 0, "ch144.kvs"}}) {
        gStage = c.stage;
        gAltCostume = c.costume;
        EXPECT_EQ(CharSpriteFileName(c.type), std::string(".\\Common\\Char\\") + c.name) << c.type << " " << c.stage;
    }
    // The file name is worked out from these globals, so they go back to plain values before any
    // set is loaded.
    gStage = 10;
    gAltCostume = 0;

    // The cache entry belongs to a type, not to a unit or a side. Removing both enemies must leave
    // the set loaded because an ally of the same type still draws from it; freeing it there would
    // leave that ally without its sprite.
    LPENNODE a = Enemy(1, 1, kWalker);
    Surface* set = CharSpriteOf(kWalker);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetFrameCount(), 94u);
    LPENNODE b = Enemy(2, 1, kWalker);
    EXPECT_EQ(CharSpriteOf(kWalker), set);  // loaded once
    LPPLNODE ally = Ally(3, 1, kWalker);
    gEnemyUnitGroup->RemoveUnit(a);
    gEnemyUnitGroup->RemoveUnit(b);
    EXPECT_EQ(gCharSpriteCache[kWalker].loaded, 1);  // the allied unit keeps it
    EXPECT_EQ(CharSpriteOf(kWalker), set);
    gAllyUnitGroup->RemoveUnit(ally);
    // No other unit has this type, so removing its only user must release the set and clear the
    // pointer.
    LPENNODE c = Enemy(4, 1, kFlyer);
    gEnemyUnitGroup->RemoveUnit(c);
    EXPECT_EQ(gCharSpriteCache[kFlyer].loaded, 0);
    EXPECT_EQ(CharSpriteOf(kFlyer), nullptr);
}

TEST_F(GroupTest, UnitUnderCursorCoversTheSpriteBesideTheFeetPoint) {
    LPENNODE unit = Enemy(4, 4, kWalker);
    // The fractions matter: the camera is cut to whole pixels, 100 and 50, before the feet point
    // is placed on the screen. With x 252 and y 221 the feet land at 152, 171.
    gStageMap->cameraX = 100.7;
    gStageMap->cameraY = 50.2;
    const int32_t feetX = static_cast<int32_t>(unit->x) - 100;
    const int32_t feetY = static_cast<int32_t>(unit->y) - 50;
    struct Case {
        int dx, dy;
        bool hit;
    };
    // The hit area reaches 14 pixels to either side of the feet, from 47 above to 2 below. Each
    // limit is paired with the first pixel beyond it, so an off-by-one in a comparison fails a
    // case.
    for (const Case& c : {Case{0, 0, true}, Case{14, 0, true}, Case{-14, -10, true}, Case{15, 0, false},
                          Case{-15, 0, false}, Case{0, 2, true}, Case{0, 3, false}, Case{0, -47, true},
                          Case{0, -48, false}}) {
        gBattleMenu->cursorX = feetX + c.dx;
        gBattleMenu->cursorY = feetY + c.dy;
        EXPECT_EQ(gEnemyUnitGroup->UnitUnderCursor() == unit, c.hit) << c.dx << " " << c.dy;
    }
    // A set without frames cannot be pointed at.
    DeleteSurface(gCharSpriteCache[kWalker].set);
    gCharSpriteCache[kWalker].set = new Surface();
    gBattleMenu->cursorX = feetX;
    // Five pixels above the feet lies well inside the area checked above, so a miss here can only
    // come from the empty set.
    gBattleMenu->cursorY = feetY - 5;
    EXPECT_EQ(gEnemyUnitGroup->UnitUnderCursor(), nullptr);
}

TEST_F(GroupTest, ClickInspectsAnEnemyUnlessItIsHeldOrConfused) {
    LPENNODE unit = Enemy(4, 4, kWalker);
    gBattleMenu->cursorX = static_cast<int32_t>(unit->x);
    gBattleMenu->cursorY = static_cast<int32_t>(unit->y) - 10;
    gMouseLeft = 1;
    // An ally is already selected, so the click has to drop it: one unit at a time is inspected.
    gBattleMenu->clickedAlly = Ally(8, 8);
    EXPECT_EQ(gEnemyUnitGroup->HandleClick(), unit);
    EXPECT_EQ(gStageMap->rangeType, 3);
    EXPECT_EQ(gStageMap->directionTable[4][4], DIR_START);
    EXPECT_NE(gStageMap->directionTable[4][8], 0);  // movement 4 on open ground
    EXPECT_EQ(gBattleMenu->clickedEnemy, unit);
    EXPECT_EQ(gBattleMenu->clickedAlly, nullptr);

    for (UnitStatus status : {STATUS_CONFUSION, STATUS_FREEZE, STATUS_PARALYSIS}) {
        unit->status = status;
        // The range is set to a known value before each click. A refused unit leaves it at 3,
        // whereas a click on empty ground resets it to 0.
        gStageMap->rangeType = 3;
        EXPECT_EQ(gEnemyUnitGroup->HandleClick(), nullptr);
        EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
        EXPECT_EQ(gStageMap->rangeType, 3);  // the overlay is left as it was
    }
    unit->status = STATUS_NONE;
    // Forty pixels is beyond the 14 that the sprite covers to the side.
    gBattleMenu->cursorX += 40;  // empty ground
    EXPECT_EQ(gEnemyUnitGroup->HandleClick(), nullptr);
    EXPECT_EQ(gStageMap->rangeType, 0);

    gBattleMenu->cursorX -= 40;
    // The unit is selected again so that the right button has something to cancel. The cursor
    // stays on the unit, so it is the button and not the position that clears the selection.
    gEnemyUnitGroup->HandleClick();
    gMouseLeft = 0;
    gMouseRight = 1;
    EXPECT_EQ(gEnemyUnitGroup->HandleClick(), nullptr);
    EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
    EXPECT_EQ(gStageMap->rangeType, 0);
}

TEST_F(GroupTest, RestoreRebuildsTheSavedUnitAndRefusesADamagedRecord) {
    // The record mixes lasting state, such as status, HP, AI and drop item, with state that
    // belongs to a move in progress: the walk, its used steps, velocity and bonus. Restoring keeps
    // the first kind, resets the second, and works out position, tile mark and sprite set afresh.
    ENNODE saved;
    saved.type = kSpear;
    saved.col = 6;
    saved.row = 2;
    saved.facing = 4;
    saved.status = STATUS_POISON;
    saved.statusExpiry = 9;
    saved.frameRate = 0.005;
    saved.action = ACT_WALK;
    saved.skillCount = 1;
    saved.skills[0] = 27;
    saved.skills[1] = 84;
    saved.hp = 40;
    saved.maxHp = 90;
    saved.mp = 3;
    saved.maxMp = 9;
    saved.aiType = AI_HEALER;
    saved.dropItem = 30;
    saved.walkUsed = 3;
    saved.bonus[0] = 5;
    saved.vx = 0.15;
    ASSERT_TRUE(gEnemyUnitGroup->RestoreUnit(saved));
    LPENNODE unit = gEnemyUnitGroup->units.First();
    EXPECT_EQ(unit->action, ACT_IDLE);  // a walk cannot resume without its path
    EXPECT_EQ(unit->x, 6 * 56 + 28);
    EXPECT_EQ(unit->vx, 0);
    EXPECT_EQ(unit->walkUsed, 0);
    EXPECT_EQ(unit->bonus[0], 0);
    EXPECT_EQ(unit->status, STATUS_POISON);
    EXPECT_EQ(unit->statusExpiry, 9);
    EXPECT_EQ(unit->frameRate, 0.005);
    EXPECT_EQ(unit->hp, 40);
    EXPECT_EQ(unit->maxHp, 90);
    EXPECT_EQ(unit->aiType, AI_HEALER);
    EXPECT_EQ(unit->dropItem, 30);
    EXPECT_EQ(unit->skills[0], 27);
    EXPECT_EQ(Cell(6, 2), 11);
    EXPECT_NE(CharSpriteOf(kSpear), nullptr);

    // A guard needs no path, so unlike the walk it survives the restore. The row changes because
    // the first unit still stands on the old tile.
    saved.action = ACT_GUARD;
    saved.row = 3;
    ASSERT_TRUE(gEnemyUnitGroup->RestoreUnit(saved));
    EXPECT_EQ(gEnemyUnitGroup->units.First()->action, ACT_GUARD);

    const std::size_t before = gEnemyUnitGroup->units.Count();
    // Column 12 and type 145 each lie one past the valid range, and a maximum HP of 0 is not
    // accepted either. A refusal returns false and leaves the list as long as it was.
    ENNODE bad = saved;
    bad.col = 12;
    EXPECT_FALSE(gEnemyUnitGroup->RestoreUnit(bad));
    bad = saved;
    bad.maxHp = 0;
    EXPECT_FALSE(gEnemyUnitGroup->RestoreUnit(bad));
    bad = saved;
    bad.type = 145;
    EXPECT_FALSE(gEnemyUnitGroup->RestoreUnit(bad));
    EXPECT_EQ(gEnemyUnitGroup->units.Count(), before);
}

TEST_F(GroupTest, ASavedRecordComesBackThroughItsFileForm) {
    LPENNODE unit = Enemy(3, 2, kSpear, 2, 77, 4, AI_CASTER, 5, 0, 30);
    unit->status = STATUS_PARALYSIS;
    unit->statusExpiry = 12;
    unit->hp = 50;
    // The record is encoded while the unit is still in the group; after DismissUnit the pointer is
    // not used again.
    const auto bytes = EncodeEnemyRecord(*unit);
    ENNODE decoded;
    ASSERT_TRUE(DecodeEnemyRecord(bytes, decoded));
    gEnemyUnitGroup->DismissUnit(unit);
    // The tile mark is taken off by hand here, so that the restored unit finds the tile free and
    // its mark comes out as 11 again.
    MarkOccupied(3, 2, -OCCUPY_ENEMY);
    ASSERT_TRUE(gEnemyUnitGroup->RestoreUnit(decoded));
    LPENNODE restored = gEnemyUnitGroup->units.First();
    EXPECT_EQ(restored->col, 3);
    EXPECT_EQ(restored->row, 2);
    EXPECT_EQ(restored->hp, 50);
    EXPECT_EQ(restored->maxHp, 77);
    EXPECT_EQ(restored->status, STATUS_PARALYSIS);
    EXPECT_EQ(restored->statusExpiry, 12);
    EXPECT_EQ(restored->skillCount, 1);
    EXPECT_EQ(restored->skills[0], 5);
    EXPECT_EQ(restored->aiType, AI_CASTER);
    EXPECT_EQ(Cell(3, 2), 11);
    EXPECT_EQ(TraceLines("unit").back(), "unit enemy 17 3 2");
}

TEST_F(GroupTest, BossSetsReplaceEachOther) {
    // Types 40 and 41 share the single bossSprites slot of the group. The pointer kept in first
    // must not be used once the second boss has been added.
    Enemy(2, 2, 40);
    Surface* first = gEnemyUnitGroup->bossSprites;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fileName, ".\\Common\\Spr\\devil0.kvs");
    Enemy(4, 2, 41);
    ASSERT_NE(gEnemyUnitGroup->bossSprites, nullptr);
    EXPECT_EQ(gEnemyUnitGroup->bossSprites->fileName, ".\\Common\\Spr\\devil1.kvs");  // the first was released
}

TEST_F(GroupTest, DismissClearsEveryPointerToTheUnit) {
    // Pointers to one unit are held by three groups and the battle menu. All of them must be
    // cleared when it goes, or later code would follow a pointer to a unit that is no longer
    // there. The second enemy shows that only the dismissed one leaves the list.
    LPENNODE unit = Enemy(4, 4, kWalker);
    LPENNODE other = Enemy(5, 4, kWalker);
    gEnemyUnitGroup->current = unit;
    gEnemyUnitGroup->enemyTarget = unit;
    gAllyUnitGroup->enemyTarget = unit;
    gPartyUnitGroup->enemyTarget = unit;
    gBattleMenu->hoveredEnemy = unit;
    gBattleMenu->clickedEnemy = unit;
    gEnemyUnitGroup->DismissUnit(unit);
    EXPECT_EQ(gEnemyUnitGroup->current, nullptr);
    EXPECT_EQ(gEnemyUnitGroup->enemyTarget, nullptr);
    EXPECT_EQ(gAllyUnitGroup->enemyTarget, nullptr);
    EXPECT_EQ(gPartyUnitGroup->enemyTarget, nullptr);
    EXPECT_EQ(gBattleMenu->hoveredEnemy, nullptr);
    EXPECT_EQ(gBattleMenu->clickedEnemy, nullptr);
    EXPECT_EQ(gEnemyUnitGroup->units.First(), other);
    EXPECT_EQ(gEnemyUnitGroup->units.Count(), 1u);
}

TEST_F(GroupTest, PhaseEndsOnceEveryEnemyIsIdle) {
    gTurnPhase = PHASE_ENEMY;
    // An empty list counts as everyone being idle; otherwise the enemy phase would never end once
    // the last enemy is gone.
    gEnemyUnitGroup->CheckPhaseEnd();  // no enemies
    EXPECT_EQ(gTurnPhase, PHASE_PARTY_BANNER);

    LPENNODE unit = Enemy(4, 4, kWalker);
    gTurnPhase = PHASE_ENEMY;
    // Guarding is enough to hold the phase open, so any new action must return to idle at some
    // point for play to move on.
    unit->action = ACT_GUARD;
    gEnemyUnitGroup->CheckPhaseEnd();
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY);
    unit->action = ACT_IDLE;
    gEnemyUnitGroup->CheckPhaseEnd();
    EXPECT_EQ(gTurnPhase, PHASE_PARTY_BANNER);
}

TEST_F(GroupTest, DrawPicksTheFrameByActionAndFacing) {
    LPENNODE unit = Enemy(4, 4, kWalker, 3);
    struct Case {
        UnitAction action;
        UnitStatus status;
        double frame;
        uint32_t n;
    };
    // The fraction of the frame counter is dropped, so 3.9 counts as 3. Idle swings back instead
    // of wrapping: 2.5 gives frame 44 and 3.2 gives 43. Status overrides the idle swing: freeze
    // shows 50, and paralysis shows 42 where a healthy unit at counter 2 shows 44.
    for (const Case& c : {Case{ACT_IDLE, STATUS_NONE, 2.5, 44}, Case{ACT_IDLE, STATUS_NONE, 3.2, 43},
                          Case{ACT_IDLE, STATUS_FREEZE, 1, 50}, Case{ACT_IDLE, STATUS_PARALYSIS, 2, 42},
                          Case{ACT_WALK, STATUS_NONE, 2, 47}, Case{ACT_WALK, STATUS_NONE, 3, 45},
                          Case{ACT_RISE, STATUS_NONE, 1, 46}, Case{ACT_ATTACK, STATUS_NONE, 3.9, 54},
                          Case{ACT_COUNTER, STATUS_NONE, 7, 55}, Case{ACT_HIT, STATUS_NONE, 0, 49},
                          Case{ACT_SPELL_STRUCK, STATUS_NONE, 0, 49}, Case{ACT_GUARD, STATUS_NONE, 0, 48},
                          Case{ACT_CAST, STATUS_NONE, 1, 62}, Case{ACT_DYING, STATUS_NONE, 3, 92},
                          Case{ACT_DYING, STATUS_NONE, 7, 93}, Case{ACT_LEAVE, STATUS_NONE, 3, 42}}) {
        unit->action = c.action;
        unit->status = c.status;
        unit->frame = c.frame;
        gEnemyUnitGroup->Draw();
        const std::vector<DRAWNODE> queued = QueuedDraws();
        // Exactly a body and a shadow are queued, because the sets for bars and icons are absent
        // in this test.
        ASSERT_EQ(queued.size(), 2u);
        EXPECT_EQ(queued[0].frame, c.n) << int(c.action) << " " << c.frame;
        EXPECT_EQ(queued[0].mode, c.action == ACT_CAST ? DRAW_BRIGHTEN : DRAW_PLAIN);
        EXPECT_EQ(queued[0].x, static_cast<int32_t>(unit->x));
        // The key follows the feet point: y 221 gives 421.
        EXPECT_EQ(queued[0].key, static_cast<uint32_t>(unit->y) + 200);
        FlushDrawQueue();
        EXPECT_EQ(gUnitBusy, c.action != ACT_IDLE ? 1 : 0);
        // Cleared by hand so that the next case sees only what its own Draw call set.
        gUnitBusy = 0;
    }
    // Behind scenery: translucent from a mark above 2, or above 1 while walking.
    unit->status = STATUS_NONE;
    for (int mark : {1, 2, 3}) {
        for (UnitAction action : {ACT_IDLE, ACT_WALK}) {
            gStageMap->transeInfo[4][4] = static_cast<int8_t>(mark);
            unit->action = action;
            gEnemyUnitGroup->Draw();
            // Mark 2 is the one that separates the two actions: plain while idle, translucent
            // while walking.
            const bool translucent = mark > 2 || (mark > 1 && action == ACT_WALK);
            EXPECT_EQ(QueuedDraws()[0].mode, translucent ? DRAW_TRANSLUCENT : DRAW_PLAIN) << mark;
            FlushDrawQueue();
        }
    }
    // Off the screen nothing is queued.
    gStageMap->cameraX = unit->x + 16 + 1;
    gEnemyUnitGroup->Draw();
    EXPECT_TRUE(QueuedDraws().empty());
}

TEST_F(GroupTest, BarsAndStatusIconNeedTheirSetsAndCutInDoubles) {
    LPENNODE unit = Enemy(4, 4, kWalker);
    unit->status = STATUS_CONFUSION;
    unit->statusFrame = 2.5;
    // Status and hold time are set before both draws, so the short first queue comes from the
    // missing sets and not from these values.
    gBattleMenu->holdTime = 250;
    gEnemyUnitGroup->Draw();
    EXPECT_EQ(QueuedDraws().size(), 2u);  // no etc or emotion set: nothing more
    FlushDrawQueue();

    // The walker's own set is borrowed for both, since only the queued frame numbers are checked
    // and not the pictures.
    gBattleEffects->etcSet = CharSpriteOf(kWalker);
    gBattleEffects->emotionSet = CharSpriteOf(kWalker);
    unit->hp = 50;
    unit->maxHp = 70;  // 17.14 of 24: a cut of 7
    unit->mp = 90;
    unit->maxMp = 50;  // above the maximum: no cut, never a negative one
    gEnemyUnitGroup->Draw();
    const std::vector<DRAWNODE> queued = QueuedDraws();
    // The borrowed pointers are taken back before the assertion, which leaves the test at once
    // when it fails and would otherwise leave them in place.
    gBattleEffects->etcSet = gBattleEffects->emotionSet = nullptr;
    ASSERT_EQ(queued.size(), 7u);
    // This key is fixed at 1030 instead of following the unit's feet, so it is well above the
    // body's 421.
    EXPECT_EQ(queued[2].key, 830u + 200);
    EXPECT_EQ(queued[2].frame, static_cast<uint32_t>(gAnimPhase) + 37);
    EXPECT_EQ(queued[3].frame, 62u);
    EXPECT_EQ(queued[4].frame, 63u);
    // The cut is queued as a negative width change: 24 - 17 = 7 pixels come off the HP bar.
    EXPECT_EQ(queued[4].adjust[2], -7);
    EXPECT_EQ(queued[5].frame, 64u);
    EXPECT_EQ(queued[5].adjust[2], 0);
    // The status counter 2.5 is cut to 2 and added to 22, giving frame 24.
    EXPECT_EQ(queued[6].frame, 2u + 22);
    // A cut of 24 is the whole bar. A maximum of 0 must give that result without dividing by it,
    // and negative HP counts as empty.
    EXPECT_EQ(BarCut(0, 10), 24);
    EXPECT_EQ(BarCut(5, 0), 24);
    EXPECT_EQ(BarCut(-5, 10), 24);
    // A saved unit may hold any HP: far above or below its maximum the bar is full or empty.
    EXPECT_EQ(BarCut(INT32_MAX, 1), 0);
    EXPECT_EQ(BarCut(INT32_MIN, 1), 24);
    EXPECT_EQ(BarCut(INT32_MAX, INT32_MAX), 0);
    FlushDrawQueue();
}

}  // namespace
}  // namespace enemytest
