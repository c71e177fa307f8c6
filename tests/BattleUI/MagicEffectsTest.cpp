// The spell manager on a small open map: where a cast puts its sprites and in which waves, how
// they advance, hold the quake and strike, the screen-wide spells, the sheets and the release
// of everything when the manager goes.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "../Units/EnemyTestEnv.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/FatalError.h"
#include "SpellSheetWriter.h"
#include "Stage/BattleCommand.h"
#include "Units/MagicTable.h"

namespace {

using enemytest::EnemyTest;

// Spells of the table by what the tests need of them.
constexpr int8_t kArea1Attack = 7;   // area 1, one layer
constexpr int8_t kArea2Shared = 4;   // area 2, the second layer shares the first's sheet
constexpr int8_t kSingleAttack = 3;  // one tile, one layer
constexpr int8_t kCure = 40;
constexpr int8_t kHurtAll = 14;
constexpr int8_t kHealAll = 2;  // screen-wide but the target

class MagicEffectsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // A cast loads its sheets from disk and a missing one is a fatal error, so each spell
        // these tests cast gets its files first. The sprites advance 1.5 frames per 100 ms, so 3
        // frames keep a sprite to about 0.2 s.
        for (int spell : {kArea1Attack, kArea2Shared, kSingleAttack, kCure, kHurtAll, kHealAll})
            ASSERT_TRUE(WriteSpellSheetsOf(env.root(), spell, 3));
        // Cleared so that a BCMD_QUAKE seen later can only have come from the spell.
        gBattleCommand = BCMD_NONE;
    }

    // Prepares the spell from the caster's tile and casts it on the target tile.
    static void CastFrom(int8_t spell, int32_t casterCol, int32_t casterRow, int32_t col, int32_t row) {
        // Prepare has to come first: it takes the side from the unit on the caster's tile and
        // fills gSpellArea, which the cast then uses. The target goes in through the two fields,
        // which fall back to 0 when a spell ends, so each cast sets them anew.
        gMagicEffects->Prepare(spell, casterCol, casterRow);
        gMagicEffects->targetCol = col;
        gMagicEffects->targetRow = row;
        gMagicEffects->Cast(0, 0);
    }

    // (col, row) -> (wave, layers) of the nodes.
    static std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> Waves() {
        std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> out;
        for (SPELLNODE* node : gMagicEffects->nodes) {
            auto& entry = out[{node->col, node->row}];
            // The last node seen decides the wave of its tile, while the second number counts the
            // tile's nodes, one per layer.
            entry.first = node->wave;
            ++entry.second;
        }
        return out;
    }

    // One whole frame. The queue is flushed each time so that draw requests don't pile up over a
    // long run.
    static void Spell(uint32_t dt = 16) {
        gFrameDelta = dt;
        gMagicEffects->Update();
        gMagicEffects->Draw();
        FlushDrawQueue();
    }
    // Returns the milliseconds played until the manager went idle, 0 if it already was, or -1 when
    // the limit passed first; a result of at least 0 therefore means that the spell ended.
    static int32_t RunSpell(uint32_t dt = 100, int32_t limit = 120000) {
        for (int32_t t = 0; t <= limit; t += static_cast<int32_t>(dt)) {
            if (gMagicEffects->idle != 0) return t;
            Spell(dt);
        }
        return -1;
    }
};

TEST_F(MagicEffectsTest, TheAreaOffsetTableHoldsThreeRings) {
    // The order counts as much as the content, because the waves follow it. The rings hold 4, 8
    // and 12 pairs, the tiles at a column plus row distance of 1, 2 and 3 from the centre.
    const std::vector<std::pair<int, int>> expected = {
        {-1, 0}, {0, -1}, {1, 0}, {0, 1},                                                              // ring 1
        {-1, 1}, {-2, 0}, {-1, -1}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2},                          // ring 2
        {3, 0}, {2, 1}, {1, 2}, {0, 3}, {-1, 2}, {-2, 1}, {-3, 0}, {-2, -1}, {-1, -2}, {0, -3}, {1, -2}, {2, -1},
    };
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(AREA_OFFSET_PAIRS));
    for (int i = 0; i < AREA_OFFSET_PAIRS; ++i) {
        EXPECT_EQ(AreaOffsetTable[i].col, expected[i].first) << i;
        EXPECT_EQ(AreaOffsetTable[i].row, expected[i].second) << i;
    }
}

TEST_F(MagicEffectsTest, PrepareTakesTheAreaModeAndTheCastersSide) {
    struct Case {
        int8_t spell;
        bool enemyCaster;
        // Counts single numbers, two per table pair: area 1 is 4 pairs and so 8, area 2 is 4 + 8
        // pairs and so 24, area 3 is all 24 pairs and so 48.
        int32_t values;
        int32_t screen;
        int8_t mode;
    };
    const Case cases[] = {
        {kSingleAttack, false, 0, AREA_NONE, SPELL_PLAYER_ATTACK},
        {kArea1Attack, true, 8, AREA_NONE, SPELL_ENEMY_ATTACK},
        {kArea2Shared, false, 24, AREA_NONE, SPELL_PLAYER_ATTACK},
        {22, false, 48, AREA_NONE, SPELL_PLAYER_ATTACK},
        {15, true, 0, AREA_VIEW, SPELL_ENEMY_ATTACK},
        {kHealAll, false, 0, AREA_VIEW_EXCEPT_TARGET, SPELL_PLAYER_SUPPORT},
        {kCure, true, 0, AREA_NONE, SPELL_ENEMY_SUPPORT},
    };
    // One unit of each side, as the mode depends on who stands on the caster's tile: the same kind
    // of spell is a player's from (2, 2) and an enemy's from (8, 8).
    LPPLNODE member = Member(2, 2);
    LPENNODE enemy = Enemy(8, 8);
    for (const Case& c : cases) {
        const int32_t col = c.enemyCaster ? enemy->col : member->col;
        const int32_t row = c.enemyCaster ? enemy->row : member->row;
        gMagicEffects->Prepare(c.spell, col, row);
        EXPECT_EQ(gMagicEffects->spellId, c.spell);
        EXPECT_EQ(gSpellArea.offsetValues, c.values) << int{c.spell};
        EXPECT_EQ(gSpellArea.screenMode, c.screen) << int{c.spell};
        EXPECT_EQ(gMagicEffects->spellMode, c.mode) << int{c.spell};
        EXPECT_EQ(gMagicEffects->snapshotFilter, MagicTable[c.spell].snapshotFilter);
        EXPECT_EQ(gMagicEffects->quakeFilter, MagicTable[c.spell].quakeFilter);
        EXPECT_EQ(gMagicEffects->quakePattern, MagicTable[c.spell].quakePattern);
    }
}

TEST_F(MagicEffectsTest, AnAreaOneSpellAtTheCornerPlacesWavesOnTheInsideTilesInTableOrder) {
    gPartyUnitGroup->selected = Member(5, 5);
    gTurnPhase = PHASE_PARTY;
    LPENNODE enemy = Enemy(11, 9);
    CastFrom(kArea1Attack, 5, 5, 11, 9);
    EXPECT_EQ(gMagicEffects->idle, 0);
    const auto waves = Waves();
    ASSERT_EQ(waves.size(), 3u);  // (12, 9) and (11, 10) lie off the map
    // The centre comes first, then the table: (-1, 0) gives (10, 9) and (0, -1) gives (11, 8). The
    // two remaining pairs fall outside and make no wave, which leaves 3.
    EXPECT_EQ(waves.at({11, 9}).first, 0);
    EXPECT_EQ(waves.at({10, 9}).first, 1);
    EXPECT_EQ(waves.at({11, 8}).first, 2);
    EXPECT_EQ(gSpellWaves.count, 3);
    // Milliseconds until wave 1 starts; wave 0 runs from the cast itself.
    EXPECT_EQ(gSpellWaves.untilNext, 40);
    EXPECT_EQ(gMagicEffects->wave, 0);
    EXPECT_EQ(enemy->action, ACT_SPELL_STRUCK);  // marked when its node was made
    EXPECT_EQ(gBattleCommand, BCMD_QUAKE);        // StartQuake

    // Read after the cast, since the blow falls during the updates although the enemy is already
    // marked as struck.
    const int32_t hp = enemy->hp;
    EXPECT_GE(RunSpell(16), 0);
    EXPECT_LT(enemy->hp, hp);
    // Going idle clears the target and the snapshot filter and lets go of the sheets.
    EXPECT_EQ(gMagicEffects->targetCol, 0);
    EXPECT_EQ(gMagicEffects->targetRow, 0);
    EXPECT_EQ(gMagicEffects->snapshotFilter, 0);
    for (Surface* sheet : gMagicEffects->sheets) EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(gMagicEffects->quakePattern, MagicTable[kArea1Attack].quakePattern);  // kept after the spell
}

TEST_F(MagicEffectsTest, APartyAttackOverAPartyMemberSkipsTheCentreAndSharesItsSheet) {
    Member(2, 2);
    LPPLNODE target = Member(5, 5);
    Enemy(6, 5);
    CastFrom(kArea2Shared, 2, 2, 5, 5);
    const auto waves = Waves();
    EXPECT_EQ(waves.count({5, 5}), 0u);
    ASSERT_EQ(waves.size(), 12u);
    // With the centre left out, the first ring tile takes wave 0, so the wave equals the table
    // index; the enemy's tile (6, 5) is pair 2 and gets wave 2. Tiles without a unit get their
    // sprites too.
    for (int i = 0; i < 12; ++i) {
        const auto& entry = waves.at({5 + AreaOffsetTable[i].col, 5 + AreaOffsetTable[i].row});
        EXPECT_EQ(entry.first, i);
        EXPECT_EQ(entry.second, 2);  // both layers
    }
    EXPECT_NE(gMagicEffects->sheets[0], nullptr);
    // Both layers point at one surface, so a release has to treat the two entries as one.
    EXPECT_EQ(gMagicEffects->sheets[1], gMagicEffects->sheets[0]);
    const int32_t hp = target->hp;
    EXPECT_GE(RunSpell(), 0);
    EXPECT_EQ(target->hp, hp);
}

TEST_F(MagicEffectsTest, ASpellWithEveryTileSkippedGoesIdleOnItsNextUpdate) {
    Member(2, 2);
    CastFrom(kCure, 2, 2, 6, 6);  // no unit on the target
    EXPECT_TRUE(gMagicEffects->nodes.Empty());
    // A cast that made no node doesn't end by itself; whoever waits for idle must still run an
    // update.
    EXPECT_EQ(gMagicEffects->idle, 0);
    Spell();
    EXPECT_EQ(gMagicEffects->idle, 1);
    EXPECT_EQ(gMagicEffects->sheets[0], nullptr);
}

TEST_F(MagicEffectsTest, TargetsOffTheMapAreClipped) {
    // A boss's fixed tile and the tile below a caster on the last row lie off this map.
    LPENNODE enemy = Enemy(3, 9);
    for (auto [col, row] : {std::pair{16, 6}, std::pair{3, 10}}) {
        CastFrom(kArea1Attack, enemy->col, enemy->row, col, row);
        for (SPELLNODE* node : gMagicEffects->nodes) EXPECT_TRUE(gStageMap->InMap(node->col, node->row));
        // Each spell is played to its end before the next cast. Around (16, 6) all five tiles are
        // outside; around (3, 10) only the caster's own tile (3, 9) is inside.
        EXPECT_GE(RunSpell(), 0);
    }
}

TEST_F(MagicEffectsTest, ALongFrameAdvancesTheSpritesAsOneOfAHundredMilliseconds) {
    Member(2, 2);
    Enemy(6, 6);
    CastFrom(kSingleAttack, 2, 2, 6, 6);
    Spell(500);
    SPELLNODE* node = gMagicEffects->nodes.First();
    ASSERT_NE(node, nullptr);
    // Elapsed time is in tenths of a second, so the 500 ms frame counted as 100 ms gives 1.0, and
    // 15 frames a second give frame 1.5.
    EXPECT_DOUBLE_EQ(node->elapsed, 1.0);
    EXPECT_DOUBLE_EQ(node->frame, 1.5);
    EXPECT_EQ(gMagicEffects->wave, 1);  // 100 ms is past the first 40
}

TEST_F(MagicEffectsTest, TheSpritesHoldTheQuakeForTheirFirstSecondAndAHalfButNeverASequence) {
    // 40 frames at 15 a second outlast the 1.5 s hold, so the quake is seen to end by time and not
    // because the sprite ran out.
    ASSERT_TRUE(WriteSpellSheetsOf(env.root(), kSingleAttack, 40));  // 2.7 s of sprite
    Member(2, 2);
    Enemy(6, 6);
    CastFrom(kSingleAttack, 2, 2, 6, 6);
    int32_t lastQuake = -1;
    for (int32_t t = 100; gMagicEffects->idle == 0 && t < 5000; t += 100) {
        // Cleared before each step, so the command found afterwards was set by that very update.
        gBattleCommand = BCMD_NONE;
        Spell(100);
        if (gBattleCommand == BCMD_QUAKE) lastQuake = t;
    }
    EXPECT_EQ(lastQuake, 1400);  // elapsed 15 tenths at 1500 ms ends it

    CastFrom(kSingleAttack, 2, 2, 6, 6);
    // Set after the cast, because casting an attack may itself start the quake.
    gBattleCommand = BCMD_STAGE_SEQUENCE;
    Spell();
    EXPECT_EQ(gBattleCommand, BCMD_STAGE_SEQUENCE);
}

TEST_F(MagicEffectsTest, AScreenWideSpellHurtsEveryPlayerSideUnitEvenOffScreen) {
    gStageMap->cameraX = 0;
    gStageMap->cameraY = 0;
    // A map larger than the view, so that a unit can stand out of sight.
    Open(30, 20);
    LPPLNODE near = Member(2, 2, 0, 4, 300);
    LPPLNODE far = Member(25, 18, 0, 4, 150);  // off screen
    LPPLNODE ally = Ally(3, 3, 25, 300);
    LPENNODE caster = Enemy(6, 6);
    gMagicEffects->Prepare(kHurtAll, caster->col, caster->row);
    // Must come between the two calls: Prepare fills gSpellArea and would overwrite an earlier
    // value.
    gSpellArea = {0, AREA_VIEW};  // the screen-wide form of the spell
    gMagicEffects->Cast(near->col, near->row);
    for (LPPLNODE unit : {near, ally}) {
        // The spell takes 100 to 199 HP, so 300 ends between 101 and 200.
        EXPECT_LE(unit->hp, 200);
        EXPECT_GE(unit->hp, 101);
    }
    // From 150 HP the same loss leaves at most 50, and a roll of 150 or more kills; the death is
    // therefore checked only when it happened.
    EXPECT_LE(far->hp, 50);
    if (far->hp == 0) {
        EXPECT_EQ(far->action, ACTION_DYING);
    }
    for (SPELLNODE* node : gMagicEffects->nodes) {
        // The damage reaches the whole map, but sprites are made only for the tiles in view, here
        // columns 0 to 11 and rows 0 to 10 with the camera at 0.
        EXPECT_LT(node->col, 12);
        EXPECT_LT(node->row, 11);
    }

    // A unit a save left far below 0 HP goes down with it, at 0.
    far->hp = INT32_MIN + 50;
    // Put back to idle so that the dying state below is the second cast's doing.
    far->action = ACTION_IDLE;
    gMagicEffects->Prepare(kHurtAll, caster->col, caster->row);
    gSpellArea = {0, AREA_VIEW};
    gMagicEffects->Cast(near->col, near->row);
    // Taking 100 or more from INT32_MIN + 50 would overflow a 32-bit integer, so the result must
    // be held at 0 without that subtraction wrapping into a large positive HP.
    EXPECT_EQ(far->hp, 0);
    EXPECT_EQ(far->action, ACTION_DYING);
}

TEST_F(MagicEffectsTest, TheHealOfAllRestoresEveryHpAtTheCast) {
    LPPLNODE caster = Member(2, 2, 0, 4, 300);
    LPPLNODE other = Member(9, 9, 0, 4, 300);
    LPPLNODE ally = Ally(3, 3, 25, 300);
    caster->hp = 10;
    other->hp = 20;
    ally->hp = 30;
    CastFrom(kHealAll, 2, 2, 2, 2);
    // No update has run yet: the healing is done within the cast and doesn't wait for the sprites.
    for (LPPLNODE unit : {caster, other, ally}) EXPECT_EQ(unit->hp, unit->maxHp);
    // The target is the centre, wave 0; the view gives it no second wave.
    const auto waves = Waves();
    // One tile for each of the three units; empty tiles in view get no sprite.
    EXPECT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves.at({2, 2}).first, 0);
    EXPECT_EQ(waves.at({2, 2}).second, 1);
}

TEST_F(MagicEffectsTest, RemovedUnitsAreForgottenByTheSprites) {
    LPPLNODE caster = Member(2, 2);
    LPENNODE enemy = Enemy(6, 6);
    CastFrom(kSingleAttack, 2, 2, 6, 6);
    // A node keeps a bare pointer to the unit it will strike. Removing the unit through its group
    // has to clear that pointer, or the later strike would use a deleted unit.
    ASSERT_EQ(gMagicEffects->nodes.First()->enemy, enemy);
    MarkOccupied(6, 6, -OCCUPY_ENEMY);
    gEnemyUnitGroup->DismissUnit(enemy);
    EXPECT_EQ(gMagicEffects->nodes.First()->enemy, nullptr);
    EXPECT_GE(RunSpell(), 0);  // strikes an empty tile

    LPENNODE foe = Enemy(9, 2);
    // The other direction: an enemy's attack on a member is held in the node's unit pointer
    // instead of its enemy pointer.
    gMagicEffects->Prepare(kSingleAttack, foe->col, foe->row);
    gMagicEffects->targetCol = 2;
    gMagicEffects->targetRow = 2;
    gMagicEffects->Cast(0, 0);
    ASSERT_EQ(gMagicEffects->nodes.First()->unit, caster);
    MarkOccupied(2, 2, -OCCUPY_PARTY);
    gPartyUnitGroup->RemoveUnit(caster);
    EXPECT_EQ(gMagicEffects->nodes.First()->unit, nullptr);
}

TEST_F(MagicEffectsTest, AManagerDestroyedMidSpellReleasesASharedSheetOnce) {
    Member(2, 2);
    Enemy(5, 6);
    CastFrom(kArea2Shared, 2, 2, 5, 5);
    // One frame only, so the sprites and the shared sheet are still in use when the manager goes.
    Spell(100);
    ASSERT_FALSE(gMagicEffects->nodes.Empty());
    ASSERT_EQ(gMagicEffects->sheets[1], gMagicEffects->sheets[0]);
    delete gMagicEffects;  // the sanitizer run sees any double free or leak
    gMagicEffects = nullptr;
}

TEST_F(MagicEffectsTest, AMissingSheetIsFatal) {
    Member(2, 2);
    Enemy(6, 6);
    gFatalErrorReported = false;
    gMagicEffects->Prepare(kSingleAttack, 2, 2);
    // Removed after Prepare and still missed, which shows that the sheet is opened by the cast.
    std::filesystem::remove(env.root() / "Common/Magic/magic01.kvs");
    gMagicEffects->targetCol = 6;
    gMagicEffects->targetRow = 6;
    gMagicEffects->Cast(0, 0);
    EXPECT_TRUE(gFatalErrorReported);
    EXPECT_TRUE(env.TraceHas("fatal magicSurface Create failed."));
    // Even without its sheet the spell must run out, or a battle waiting for idle would hang.
    EXPECT_GE(RunSpell(), 0);
    // The flag is global and would otherwise carry over into the next test.
    gFatalErrorReported = false;
}

}  // namespace
