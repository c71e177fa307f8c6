// The party group: construction, members built from the roster and from save records, the
// insertion rule, the new turn, the trail, and the one removal path.
#include <filesystem>
#include <string>

#include "PartyTestEnv.h"
#include "Units/CharacterTable.h"
#include "Units/ItemTable.h"
#include "Units/ProfileTable.h"
#include "Units/RecordCodec.h"
#include "Units/Rewards.h"

namespace {

using partytest::PartyTest;

TEST_F(PartyTest, ConstructionLoadsItsSetsAndCopiesTheBag) {
    EXPECT_NE(group->arrowSprites->GetSurface(), nullptr);
    EXPECT_NE(group->shadowPicture->GetSurface(), nullptr);
    EXPECT_EQ(group->arrowSprites->GetFrameCount(), 5u);
    EXPECT_EQ(group->skillSprites, nullptr);
    EXPECT_EQ(group->inputReady, 1);
    EXPECT_TRUE(group->units.Empty());
    // The starting bag: 3, 3, 2, 2, 1, 3 of ids 0, 1, 3, 6, 7, 9.
    for (int i = 0; i < BAG_ITEMS; ++i) EXPECT_EQ(group->bag[i], ItemBag[i]) << i;
    EXPECT_EQ(group->bagKinds, 6);
}

TEST_F(PartyTest, MissingArrowOrShadowIsFatal) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case c : {Case{"Common/Spr/arrow.kvs", "fatal arrow Surface Create failed."},
                         Case{"Common/Spr/shadow.kvb", "fatal shadow Surface Create failed."}}) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = env.root() / c.file;
        const std::string bytes = testsupport::ReadFile(path);
        std::filesystem::remove(path);
        delete new PartyUnitGroup();
        EXPECT_TRUE(env.TraceHas(c.message)) << env.Trace();
        testsupport::WriteFile(path, bytes);
    }
}

TEST_F(PartyTest, InsertionRuleOrdersTheMembers) {
    struct Case {
        std::vector<int> added;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{3, 0, 1}, {0, 1, 3}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 91}, {91, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{9, 5, 7}, {5, 7, 9}},      // 7 goes after 5 (2 below), not 9
        {{91, 92, 0, 93}, {0, 91, 92, 93}},
        {{5, 4, 6, 4}, {4, 4, 5, 6}},  // the second 4: nothing lies 1 to 14 below it, so first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.added));
        int col = 0;
        for (int type : c.added) Add(type, col++, 2);
        EXPECT_EQ(Types(), c.order);
        for (PLNODE* u : group->units) group->RemoveUnit(u);
    }
}

TEST_F(PartyTest, SpriteSetNameFollowsTheCostumeRule) {
    struct Case {
        int altCostume;
        int stage;
        int type;
        const char* name;
    };
    const Case cases[] = {
        {0, 24, 2, ".\\Common\\Char\\ch002.kvs"},  {0, 25, 2, ".\\Common\\Char\\ch002b.kvs"},
        {1, 10, 0, ".\\Common\\Char\\ch000b.kvs"}, {1, 10, 9, ".\\Common\\Char\\ch009b.kvs"},
        {1, 40, 7, ".\\Common\\Char\\ch007.kvs"},  {1, 40, 91, ".\\Common\\Char\\ch091.kvs"},
        {0, 90, 95, ".\\Common\\Char\\ch095.kvs"}, {0, 90, 1, ".\\Common\\Char\\ch001.kvs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gAltCostume = c.altCostume;
        gStage = c.stage;
        const LPPLNODE u = Add(c.type, 2, 2);
        ASSERT_NE(u->sprites, nullptr);
        EXPECT_EQ(u->sprites->fileName, c.name);
        group->RemoveUnit(u);
    }
    // The set of a member whose file is missing stays empty; the member is added all the same.
    gAltCostume = 0;
    gStage = 1;
    EXPECT_EQ(Add(3, 2, 2)->sprites->GetSurface(), nullptr);
}

TEST_F(PartyTest, AddUnitBuildsTheMemberFromTheRoster) {
    PartyRoster[0].experience = 42;
    PartyRoster[0].hp = 3;  // a stage always starts a member at its maximum
    const LPPLNODE u = Add(0, 3, 4, 3);
    const RosterEntry& r = PartyRoster[0];
    EXPECT_EQ(u->level, r.level);
    EXPECT_EQ(u->hp, 40);
    EXPECT_EQ(u->maxHp, 40);
    EXPECT_EQ(u->mp, 15);
    EXPECT_EQ(u->movement, 6);
    EXPECT_EQ(u->attack, 31);
    EXPECT_EQ(u->experience, 42);
    EXPECT_EQ(u->facing, 3);
    EXPECT_EQ(u->savedFacing, 3);
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_STREQ(u->nameText, ProfileTable[0].name);
    EXPECT_STREQ(u->profileText, ProfileTable[0].profile);
    EXPECT_GE(u->frameRate, 0.004);
    EXPECT_LE(u->frameRate, 0.007);
    EXPECT_DOUBLE_EQ(u->x, 3 * 56 + 28);
    EXPECT_DOUBLE_EQ(u->y, 4 * 48 + 29);
    EXPECT_EQ(u->undoCol, 3);
    EXPECT_EQ(u->undoRow, 4);
    EXPECT_EQ(u->attackVariant, ATTACK_VARIANT_A);
    EXPECT_EQ(u->hitCount, 1);
    EXPECT_EQ(u->hitIndex, 1);
    EXPECT_EQ(u->shakeDir, 1);
    EXPECT_EQ(u->largeSprite, 0);
    EXPECT_EQ(gStageMap->mapGrid[4][3], 1 + OCCUPY_PARTY);
    EXPECT_EQ(u->sprites->GetFrameCount(), 94u);
    EXPECT_TRUE(env.TraceHas(" unit party 0 3 4\n")) << env.Trace();

    // Skills as the level gives them; the starting equipment worn (41 and 191) with its bonuses.
    PLNODE learned;
    learned.type = 0;
    learned.skills[0] = 84;
    LearnSkills(&learned, u->level);
    EXPECT_EQ(u->skillCount, learned.skillCount);
    for (int i = 0; i < UNIT_SKILL_SLOTS; ++i) EXPECT_EQ(u->skills[i], learned.skills[i]) << i;
    EXPECT_EQ(u->items[0], 41);
    EXPECT_EQ(u->items[1], 191);
    const int32_t attackBonus = ItemStat(ItemTable[41], STAT_ATTACK) + ItemStat(ItemTable[191], STAT_ATTACK);
    const int32_t defenceBonus = ItemStat(ItemTable[41], STAT_DEFENCE) + ItemStat(ItemTable[191], STAT_DEFENCE);
    EXPECT_EQ(u->bonusAttack, attackBonus);
    EXPECT_EQ(u->bonusDefence, defenceBonus);

    // Type 7 is one of the large sprites.
    EXPECT_EQ(Add(7, 5, 5)->largeSprite, 1);
}

TEST_F(PartyTest, AddUnitWearsTheInventoryAndCarriesTheRest) {
    int32_t (&stored)[INVENTORY_SLOTS] = PartyInventory[4];  // slot 4: 128, 176, 25, -, 27 carried
    stored[3] = 21;
    stored[6] = 33;  // a gap among the carried items closes
    const LPPLNODE u = Add(4, 2, 2);
    const int32_t expected[UNIT_ITEM_SLOTS] = {128, 176, 25, 21, 27, 33, 0, 0, 0, 0};
    for (int i = 0; i < UNIT_ITEM_SLOTS; ++i) EXPECT_EQ(u->items[i], expected[i]) << i;
    int32_t bonusAgility = 0;
    for (int id : {128, 176, 25, 21}) bonusAgility += ItemStat(ItemTable[id], STAT_AGILITY);
    EXPECT_EQ(u->bonusAgility, bonusAgility);
    for (int i = 0; i < UNIT_ITEM_SLOTS; ++i) EXPECT_EQ(gCharInfoScreen->slotCopies[4].items[i], expected[i]) << i;
}

TEST_F(PartyTest, ZeroRosterMaximaGiveOneAndRefusedPlacesAddNothing) {
    PartyRoster[1].maxHp = 0;
    PartyRoster[1].maxMp = -5;
    PartyInventory[1][0] = PartyInventory[1][1] = 0;
    const LPPLNODE u = Add(1, 2, 2);
    EXPECT_EQ(u->hp, 1);
    EXPECT_EQ(u->maxHp, 1);
    EXPECT_EQ(u->mp, 1);
    EXPECT_EQ(u->maxMp, 1);

    struct Case {
        int col, row, type;
    };
    for (const Case c : {Case{17, 2, 0}, Case{2, 20, 0}, Case{-1, 2, 0}, Case{4, 4, 120}, Case{4, 4, 146},
                         Case{4, 4, 99}}) {
        SCOPED_TRACE(testing::Message() << c.col << " " << c.row << " " << c.type);
        EXPECT_EQ(group->AddUnit(c.col, c.row, c.type, 2), nullptr);
    }
    EXPECT_EQ(group->units.Count(), 1u);
    EXPECT_EQ(gStageMap->mapGrid[4][4], 1);
}

TEST_F(PartyTest, RestoredMemberKeepsBuffsAndStatusAndStartsIdle) {
    PLNODE saved;
    saved.type = 3;
    saved.col = 6;
    saved.row = 7;
    saved.facing = 4;
    saved.level = 12;
    saved.hp = 50;
    saved.maxHp = 90;
    saved.mp = 20;
    saved.maxMp = 130;
    saved.movement = 5;
    saved.attack = 40;
    saved.bonusAttack = 9;
    saved.experience = 77;
    saved.status = STATUS_POISON;
    saved.statusExpiry = 6;
    saved.acted = 1;
    saved.frameRate = 0.005;
    saved.buffs[BUFF_DEFENCE] = {5, 12};
    saved.buffs[6] = {8, 3};
    saved.items[0] = 113;
    saved.skillCount = 0;
    saved.skills[0] = 84;
    // What a save cannot carry: links, sets and texts are ignored; the action, frame and
    // targets start over.
    saved.action = ACTION_WALK;
    saved.frame = 2.5;
    saved.vx = 0.15;
    saved.walkCol = 9;
    saved.height = 20;
    saved.trailOn = 1;

    const LPPLNODE u = group->RestoreUnit(saved);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->buffs[BUFF_DEFENCE].expiry, 5);
    EXPECT_EQ(u->buffs[BUFF_DEFENCE].amount, 12);
    EXPECT_EQ(u->buffs[6].amount, 3);
    EXPECT_EQ(u->status, STATUS_POISON);
    EXPECT_EQ(u->statusExpiry, 6);
    EXPECT_EQ(u->acted, 1);
    EXPECT_EQ(u->bonusAttack, 9);  // no equipment is worn anew
    EXPECT_EQ(u->items[0], 113);
    EXPECT_EQ(u->hp, 50);
    EXPECT_EQ(u->maxHp, 90);
    EXPECT_EQ(u->facing, 4);
    EXPECT_EQ(u->savedFacing, 4);
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_DOUBLE_EQ(u->frame, 0);
    EXPECT_DOUBLE_EQ(u->vx, 0);
    EXPECT_DOUBLE_EQ(u->height, 0);
    EXPECT_EQ(u->walkCol, 0);
    EXPECT_EQ(u->trailOn, 0);
    EXPECT_DOUBLE_EQ(u->x, 6 * 56 + 28);
    EXPECT_EQ(u->undoCol, 6);
    EXPECT_EQ(gStageMap->mapGrid[7][6], 1 + OCCUPY_PARTY);
    EXPECT_GT(u->skillCount, 0);  // rebuilt from the level
    EXPECT_STREQ(u->nameText, ProfileTable[3].name);
    EXPECT_EQ(group->selected, nullptr);
    EXPECT_TRUE(env.TraceHas(" unit party 3 6 7\n"));

    // A record that fails its checks adds nothing.
    PLNODE bad = saved;
    bad.col = 40;
    EXPECT_EQ(group->RestoreUnit(bad), nullptr);
    bad = saved;
    bad.type = 20;
    EXPECT_EQ(group->RestoreUnit(bad), nullptr);
    EXPECT_EQ(group->units.Count(), 1u);
}

TEST_F(PartyTest, StartTurnAndResetTrail) {
    const LPPLNODE a = Add(0, 2, 2);
    const LPPLNODE b = Add(1, 3, 3);
    a->acted = b->acted = 1;
    a->col = 5;  // as a walk leaves it
    group->StartTurn();
    EXPECT_EQ(a->acted, 0);
    EXPECT_EQ(b->acted, 0);
    EXPECT_EQ(a->undoCol, 5);
    EXPECT_EQ(b->undoRow, 3);

    a->trailRects[19] = {1, 2, 3, 4};
    a->trailFrames[7] = 9;
    group->ResetTrail(a, 5);
    EXPECT_EQ(a->trailOn, 1);
    EXPECT_EQ(a->trailRects[19].bottom, 0);
    EXPECT_EQ(a->trailFrames[7], 0);
    group->ResetTrail(a, 0);
    EXPECT_EQ(a->trailOn, 0);
}

// Every stage object that holds the member forgets it, so nothing reaches the freed record
// (AddressSanitizer catches a holder that is missed once its users read it).
TEST_F(PartyTest, RemovalForgetsEveryHolder) {
    const LPPLNODE keep = Add(0, 2, 2);
    const LPPLNODE gone = Add(1, 3, 3);
    for (LPPLNODE* holder : {&group->selected, &group->friendTarget, &gBattleMenu->actingUnit, &gBattleMenu->hoveredAlly,
                             &gBattleMenu->clickedAlly, &gAllyUnitGroup->current, &gAllyUnitGroup->friendTarget,
                             &gEnemyUnitGroup->playerTarget, &gStageMap->skillUnit})
        *holder = gone;
    gBattleMenu->clickedAlly = keep;

    group->RemoveUnit(gone);
    EXPECT_EQ(group->selected, nullptr);
    EXPECT_EQ(group->friendTarget, nullptr);
    EXPECT_EQ(gBattleMenu->actingUnit, nullptr);
    EXPECT_EQ(gBattleMenu->hoveredAlly, nullptr);
    EXPECT_EQ(gBattleMenu->clickedAlly, keep);
    EXPECT_EQ(gAllyUnitGroup->current, nullptr);
    EXPECT_EQ(gAllyUnitGroup->friendTarget, nullptr);
    EXPECT_EQ(gEnemyUnitGroup->playerTarget, nullptr);
    EXPECT_EQ(gStageMap->skillUnit, nullptr);
    EXPECT_EQ(Types(), std::vector<int>{0});
    // The caller takes the occupancy off; removal leaves the grid as it is.
    EXPECT_EQ(gStageMap->mapGrid[3][3], 1 + OCCUPY_PARTY);

    // A pointer that is not a member is left alone.
    PLNODE stray;
    group->RemoveUnit(&stray);
    group->RemoveUnit(nullptr);
    EXPECT_EQ(group->units.Count(), 1u);

    // The member under the cursor is looked up afresh after the removal.
    PointAtTile(3, 3);
    EXPECT_EQ(group->UnitUnderCursor(1), nullptr);
    group->Draw();
}

}  // namespace
