// The route switch of stage 25: the route's script replaces the stage's; on the second route
// allied units become enemies, enemies of other types become allies and party members of
// types 1, 4 and 5 join the enemy, with the map's side marks and every holder kept right.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ScriptTestEnv.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

using scripttest::ScriptTest;

// Drives TakeRoute on a loaded stage 25 and compares the three unit lists before and after it. The
// fixture writes a script for both routes, then starts a script that loads the map, so the tests
// can place units on it. After the switch a test reads the groups through Types and recomputes the
// map's side marks from the lists themselves. The groups, menu and script are globals, so pointers
// taken before the switch may be compared afterwards but not followed, unless their unit stays on
// its side.
class RouteTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The two route scripts differ in length, so the buffer's size tells which one was taken.
        WriteScript("script025-1.sct", "sound 1\n");
        WriteScript("script025-2.sct", "sound 2\nsound 3\n");
        gStage = 25;
        gNextStage = 26;
        // The frame runs load_map, and the units need the map it loads. An ASSERT that fails in
        // SetUp keeps the test body from running.
        Start("load_map 1\n", 25);
        Frame();
        ASSERT_TRUE(gStageMap->HasStage());
    }
    static LPPLNODE Ally(int32_t col, int32_t row, int32_t type, int32_t skill1, int32_t skill2) {
        // Of these stats the first test looks for 40 as maxHp, 9 as goalCol and 6 as aiType once
        // the unit has become an enemy.
        gAllyUnitGroup->AddUnit(col, row, type, 2, 3, 40, 12, 4, 8, 7, 6, 5, 4, 0, 9, 9, 6, skill1, skill2);
        // Relies on AddUnit putting the new unit at the head of the list.
        return gAllyUnitGroup->units.First();
    }
    static LPENNODE Enemy(int32_t col, int32_t row, int32_t type) {
        gEnemyUnitGroup->AddUnit(col, row, type, 3, 2, 30, 10, 4, 9, 8, 7, 6, 5, 1, 3, 3, 2, 21, 0);
        return gEnemyUnitGroup->units.First();
    }
    // Every tile holds its terrain (1) plus the mark of the side that stands on it.
    static void ExpectMarksMatchTheGroups() {
        // Marks add up per tile, so a mark left behind by a unit that changed sides makes the
        // tile's value too high, and a missing one makes it too low. The key is column first,
        // while mapGrid is indexed row first.
        std::map<std::pair<int32_t, int32_t>, int32_t> marks;
        for (LPPLNODE u : gPartyUnitGroup->units) marks[{u->col, u->row}] += OCCUPY_PARTY;
        for (LPPLNODE u : gAllyUnitGroup->units) marks[{u->col, u->row}] += OCCUPY_ALLY;
        for (LPENNODE u : gEnemyUnitGroup->units) marks[{u->col, u->row}] += OCCUPY_ENEMY;
        const StageMap& map = *gStageMap;
        for (int32_t r = 0; r < map.rows; ++r)
            for (int32_t c = 0; c < map.cols; ++c) {
                // The bottom right tile of the test map has terrain 0.
                const int32_t terrain = c == map.cols - 1 && r == map.rows - 1 ? 0 : 1;
                const auto it = marks.find({c, r});
                EXPECT_EQ(map.mapGrid[r][c], terrain + (it == marks.end() ? 0 : it->second)) << c << "," << r;
            }
    }
    static std::vector<int32_t> Types(const OwningList<ENNODE>& list) {
        std::vector<int32_t> types;
        for (LPENNODE u : list) types.push_back(u->type);
        return types;
    }
    static std::vector<int32_t> Types(const OwningList<PLNODE>& list) {
        std::vector<int32_t> types;
        for (LPPLNODE u : list) types.push_back(u->type);
        return types;
    }
};

TEST_F(RouteTest, RouteTwoTurnsSidesAndClearsEveryHolder) {
    // The row follows from the type, giving rows 3, 4, 6 and 7 in column 2, so no two members
    // share a tile.
    for (int32_t type : {1, 2, 4, 5}) gPartyUnitGroup->AddUnit(2, 2 + type, type, 4);
    LPPLNODE sage = nullptr;
    LPPLNODE outlaw = nullptr;
    for (LPPLNODE u : gPartyUnitGroup->units) {
        if (u->type == 4) sage = u;
        if (u->type == 1) outlaw = u;
    }
    ASSERT_NE(sage, nullptr);
    ASSERT_NE(outlaw, nullptr);
    sage->bonusAttack = 5;
    sage->bonusAgility = 2;
    LPPLNODE guard = Ally(7, 8, 30, 12, 0);
    // 84 is the end mark: the list closes at index 1 and the guard owns one skill, 12.
    guard->skills[1] = 84;
    guard->skills[2] = 55;  // a stale entry past the end mark
    // Wounded, 3 of 40, so that the later check for full hp can fail.
    guard->hp = 3;
    LPPLNODE scout = Ally(8, 8, 31, 0, 0);
    scout->skills[1] = 47;  // stale, past the end mark in slot 0
    LPENNODE twin = Enemy(5, 6, 30);  // the type of a converted ally: stays an enemy
    // No ally has type 20, so this enemy is free to change sides, unlike the twin.
    LPENNODE turncoat = Enemy(5, 7, 20);
    ExpectMarksMatchTheGroups();

    // Each holder points at a unit that is about to leave its list. Allies and enemies are
    // different node types, so a converted unit needs a new node and a pointer to the old one must
    // not survive.
    gAllyUnitGroup->current = guard;
    gBattleMenu->clickedAlly = scout;
    gEnemyUnitGroup->current = turncoat;
    gBattleMenu->hoveredEnemy = turncoat;
    gPartyUnitGroup->enemyTarget = turncoat;
    gPartyUnitGroup->selected = sage;
    gEnemyUnitGroup->playerTarget = outlaw;
    gStageScript->busy = 1;

    gStageScript->TakeRoute(3);  // any choice but 1 is route 2
    EXPECT_EQ(gStage, 62);
    EXPECT_EQ(gNextStage, 64);
    EXPECT_EQ(gStageScript->busy, 0);
    EXPECT_EQ(gStageScript->buffer->size, 6u);  // the route's own tokens, from the first
    EXPECT_EQ(gStageScript->buffer->pos, 0u);

    ExpectMarksMatchTheGroups();
    EXPECT_EQ(Types(gPartyUnitGroup->units), (std::vector<int32_t>{2}));
    EXPECT_EQ(Types(gAllyUnitGroup->units), (std::vector<int32_t>{20}));
    // Six: the twin, the two former allies of types 30 and 31, and the three members of types 1, 4
    // and 5.
    EXPECT_EQ(gEnemyUnitGroup->units.Count(), 6u);
    // The holders have two pointer types; the cast to void* lets one loop check them.
    for (void* holder : {static_cast<void*>(gAllyUnitGroup->current), static_cast<void*>(gBattleMenu->clickedAlly),
                         static_cast<void*>(gEnemyUnitGroup->current), static_cast<void*>(gBattleMenu->hoveredEnemy),
                         static_cast<void*>(gPartyUnitGroup->enemyTarget), static_cast<void*>(gPartyUnitGroup->selected),
                         static_cast<void*>(gEnemyUnitGroup->playerTarget)})
        EXPECT_EQ(holder, nullptr);
    // Compared by address: the twin is the same node as before, not a rebuilt one.
    EXPECT_TRUE(gEnemyUnitGroup->units.Contains(twin));

    for (LPENNODE u : gEnemyUnitGroup->units) {
        SCOPED_TRACE(int(u->type));
        EXPECT_EQ(u->hp, u->maxHp);  // everyone converted starts whole
        if (u->type == 30 && u != twin) {
            EXPECT_EQ(u->skills[0], 12);
            EXPECT_EQ(u->skillCount, 1);  // no stale skill
            EXPECT_EQ(u->maxHp, 40);
            EXPECT_EQ(u->goalCol, 9);
            EXPECT_EQ(u->aiType, 6);
            EXPECT_GE(u->dropItem, 0);
            EXPECT_LT(u->dropItem, 10);
        }
        if (u->type == 31) {
            EXPECT_EQ(u->skillCount, 0);  // the stale entry past its end mark is no skill
        }
    }
}

TEST_F(RouteTest, DefectorsCarryTheirEquipmentAndTheirRouteRole) {
    for (int32_t type : {1, 4, 5}) gPartyUnitGroup->AddUnit(2, 2 + type, type, 4);
    // Copies, not pointers, because the members leave the party list during the switch.
    std::map<int32_t, PLNODE> before;
    for (LPPLNODE u : gPartyUnitGroup->units) {
        // Five different bonuses, so a bonus that is dropped or added to the wrong stat shows up.
        u->bonusAttack = 1;
        u->bonusDefence = 2;
        u->bonusIntelligence = 3;
        u->bonusMagicResistance = 4;
        u->bonusAgility = 5;
        before[u->type] = *u;
    }
    gStageScript->TakeRoute(2);
    EXPECT_TRUE(gPartyUnitGroup->units.Empty());
    struct Role {
        int32_t type, drop, ai, skill1, skill2;
    };
    // A pair of zeros means no skills at all, so skillCount must be 0 there and 2 for type 4.
    const Role roles[] = {{1, 40, 1, 0, 0}, {4, 38, 7, 31, 30}, {5, 33, 1, 0, 0}};
    for (const Role& role : roles) {
        SCOPED_TRACE(role.type);
        LPENNODE found = nullptr;
        for (LPENNODE u : gEnemyUnitGroup->units)
            if (u->type == role.type) found = u;
        ASSERT_NE(found, nullptr);
        const PLNODE& m = before[role.type];
        EXPECT_EQ(found->col, m.col);
        EXPECT_EQ(found->row, m.row);
        EXPECT_EQ(found->level, m.level);
        EXPECT_EQ(found->maxHp, m.maxHp);
        // The bonus is folded into the plain stat: a member's attack plus its bonus of 1 becomes
        // the enemy's attack.
        EXPECT_EQ(found->attack, m.attack + 1);
        EXPECT_EQ(found->defence, m.defence + 2);
        EXPECT_EQ(found->intelligence, m.intelligence + 3);
        EXPECT_EQ(found->magicResist, m.magicResistance + 4);
        EXPECT_EQ(found->agility, m.agility + 5);
        EXPECT_EQ(found->dropItem, role.drop);
        EXPECT_EQ(found->aiType, role.ai);
        EXPECT_EQ(found->goalCol, 0);
        EXPECT_EQ(found->goalRow, 0);
        EXPECT_EQ(found->skillCount, role.skill1 != 0 ? 2 : 0);
        if (role.skill1 != 0) {
            EXPECT_EQ(found->skills[0], role.skill1);
            EXPECT_EQ(found->skills[1], role.skill2);
        }
    }
    ExpectMarksMatchTheGroups();
}

TEST_F(RouteTest, EveryConvertedTypeStaysAnEnemyHoweverManyAndRouteOneChangesNothing) {
    // Sixty allied types and an enemy of each: all stay enemies (the original kept fifty).
    for (int32_t i = 0; i < 60; ++i) {
        // Seventeen to a row: allies fill rows 0 to 3 and enemies rows 10 to 13, with types 60 to
        // 119 on both sides.
        Ally(i % 17, i / 17, 60 + i, 0, 0);
        Enemy(i % 17, 10 + i / 17, 60 + i);
    }
    Enemy(0, 15, 20);
    gStageScript->TakeRoute(1);
    EXPECT_EQ(gStage, 25);
    EXPECT_EQ(gAllyUnitGroup->units.Count(), 60u);
    EXPECT_EQ(gEnemyUnitGroup->units.Count(), 61u);
    gStageScript->TakeRoute(2);
    EXPECT_EQ(Types(gAllyUnitGroup->units), (std::vector<int32_t>{20}));
    // Of the 61 enemies the one of type 20 leaves, and the 60 allies join: 61 - 1 + 60 = 120.
    EXPECT_EQ(gEnemyUnitGroup->units.Count(), 120u);
    ExpectMarksMatchTheGroups();
}

}  // namespace
