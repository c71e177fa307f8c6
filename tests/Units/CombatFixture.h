#pragma once
// A battle without a map for the combat rules: the three unit groups, the battle menu, the
// battle effects, the character screen and the spell manager, units built in the test, and
// seeds found for the rolls a case needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/CircularList.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Stage/TurnPhase.h"
#include "Story/TitleMenu.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/ItemTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "EffectTree.h"
#include "TestSupport.h"

class CombatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        effectTree_ = new testsupport::TempDir;
        ASSERT_TRUE(WriteBattleEffectFiles(effectTree_->path()));
    }
    static void TearDownTestSuite() {
        delete effectTree_;
        effectTree_ = nullptr;
    }

    void SetUp() override {
        const std::filesystem::path cwd = std::filesystem::current_path();
        std::filesystem::current_path(effectTree_->path());
        gBattleEffects = new BattleEffects();
        std::filesystem::current_path(cwd);
        gPartyUnitGroup = new PartyUnitGroup();
        gEnemyUnitGroup = new EnemyUnitGroup();
        gAllyUnitGroup = new AllyUnitGroup();
        gBattleMenu = new BattleMenu();
        gCharInfoScreen = new CharInfoScreen();
        gMagicEffects = new MagicEffects();
        gDifficulty = 3;
        gTurnPhase = PHASE_PARTY;
        gStage = 10;
        gGold = 0;
        gLastHitValue = 1.0;
        gLevelUpX = gLevelUpY = 0;
        ClearNoticeLog();
        Srand(1);
    }

    void TearDown() override {
        // The fixture owns the sprite sets it lent to units.
        for (PLNODE* u : gPartyUnitGroup->units) u->sprites = nullptr;
        for (PLNODE* u : gAllyUnitGroup->units) u->sprites = nullptr;
        // Each pointer is cleared at once: a group's teardown tells the battle menu it lost a unit.
        Drop(gMagicEffects);
        Drop(gCharInfoScreen);
        Drop(gBattleMenu);
        Drop(gAllyUnitGroup);
        Drop(gEnemyUnitGroup);
        Drop(gPartyUnitGroup);
        Drop(gBattleEffects);
        for (Surface* s : sprites_) delete s;
    }

    template <class T>
    static void Drop(T*& object) {
        delete object;
        object = nullptr;
    }

    // A unit standing on its tile, idle, with plain statistics; the group frees it.
    template <class Node>
    static void Place(Node* u, int type, int col, int row, int facing) {
        u->type = static_cast<uint8_t>(type);
        u->col = col;
        u->row = row;
        u->x = col * 56 + 28;
        u->y = row * 48 + 29;
        u->facing = static_cast<uint8_t>(facing);
        u->level = 10;
        u->hp = u->maxHp = 500;
        u->attack = 100;
        u->defence = 50;
        u->intelligence = 50;
        u->agility = 50;
    }

    template <class Node>
    static Node* Link(Node* u, OwningList<Node>& units) {
        units.PushFront(u);
        return u;
    }

    PLNODE* AddMember(int type, int col = 5, int row = 5, int facing = 4) {
        auto* u = new PLNODE();
        Place(u, type, col, row, facing);
        u->hitCount = u->hitIndex = 1;
        return Link(u, gPartyUnitGroup->units);
    }

    PLNODE* AddAlly(int type, int col = 5, int row = 5, int facing = 4) {
        auto* u = new PLNODE();
        Place(u, type, col, row, facing);
        u->hitCount = u->hitIndex = 1;
        return Link(u, gAllyUnitGroup->units);
    }

    ENNODE* AddEnemy(int type, int col = 6, int row = 5, int facing = 3) {
        auto* u = new ENNODE();
        Place(u, type, col, row, facing);
        u->swingCount = u->swingNo = 1;
        return Link(u, gEnemyUnitGroup->units);
    }

    // A sprite set whose frame 0 is `height` pixels tall, owned by the fixture.
    Surface* SpritesOfHeight(int height) {
        auto* s = new Surface(32, static_cast<uint32_t>(height));
        s->frames.push_back({0, 0, 0, 0, 32, height});
        s->frameCount = 1;
        sprites_.push_back(s);
        return s;
    }

    // The first seed from 1 up whose rolls satisfy `wanted` (which draws them with Rand() and
    // RandomRange); the generator is left seeded with it. Fails the test when none is found.
    static uint32_t SeedWhere(const std::function<bool()>& wanted, uint32_t limit = 2000000) {
        for (uint32_t seed = 1; seed < limit; ++seed) {
            Srand(seed);
            if (wanted()) {
                Srand(seed);
                return seed;
            }
        }
        ADD_FAILURE() << "no seed below " << limit << " gives the wanted rolls";
        return 0;
    }

    // The first weapon-or-other item id 20..224 with a counted pair of `code`, or -1.
    static int ItemWithCode(int code) {
        for (int id = KEY_ITEM; id < ITEM_COUNT; ++id) {
            if (ItemStat(ItemTable[id], code) != 0) return id;
        }
        return -1;
    }

    // The effects the rules asked for, in the order they asked (the manager keeps the newest first).
    static std::vector<const EFFECTNODE*> Effects() {
        std::vector<const EFFECTNODE*> effects;
        const EFFECTNODE* head = gBattleEffects->effects.head;
        for (const EFFECTNODE* e = head->prev; e != head; e = e->prev) effects.push_back(e);
        return effects;
    }
    static int EffectCount() { return static_cast<int>(gBattleEffects->effects.Count()); }
    static void ClearEffects() { gBattleEffects->RemoveAll(); }

    // The first effect of the kind, and its place in the order.
    static const EFFECTNODE* FindEffect(int kind) {
        for (const EFFECTNODE* e : Effects())
            if (e->kind == kind) return e;
        return nullptr;
    }
    static int EffectIndex(int kind) {
        const std::vector<const EFFECTNODE*> effects = Effects();
        for (std::size_t i = 0; i < effects.size(); ++i)
            if (effects[i]->kind == kind) return static_cast<int>(i);
        return -1;
    }

    static const NoticeRecord* LastNotice() {
        return gNoticeLogCount > 0 ? &gNoticeLog[gNoticeLogCount - 1] : nullptr;
    }

private:
    static inline testsupport::TempDir* effectTree_ = nullptr;
    std::vector<Surface*> sprites_;
};
