// Experience and spoils of counted hits, kills and spell uses.
#include "Units/Rewards.h"

#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Random.h"
#include "Story/TitleMenu.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/ExpTable.h"
#include "Units/MagicTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"

using namespace combat;

namespace {

constexpr int32_t MAX_LEVEL = 99;

void Notice(int8_t kind, int32_t a, int32_t b, int32_t c, int32_t value) {
    if (gBattleMenu != nullptr) gBattleMenu->PostNotice(kind, a, b, c, value);
}

// A dropped item: equipment goes into the killer's first free carried slot (lost when all six
// are taken), a consumable into the party's bag without a cap. An id outside the item table
// has nowhere to go.
void StoreDrop(const PLNODE& unit, int32_t item) {
    if (item >= KEY_ITEM && item < ITEM_COUNT) {
        if (gCharInfoScreen != nullptr) gCharInfoScreen->ChangeEquipment(RosterSlotOfType(unit.type), item, 0, 2);
    } else if (item >= 0 && item < BAG_ITEMS && gPartyUnitGroup != nullptr) {
        ++gPartyUnitGroup->bag[item];
    }
}

int32_t EasyDifficultyBonus(int32_t e) { return (gDifficulty == 1 || gDifficulty == 2) ? e * 13 / 10 : e; }

int32_t KillGold(const ENNODE& enemy) {
    const int64_t gold = static_cast<int64_t>(enemy.level) * 50;
    return AddClamped(0, gold);
}

// Kinds 1 to 3: a counted hit or a kill by a weapon or special attack.
void GrantBattleReward(PLNODE& unit, ENNODE& enemy, int8_t kind) {
    const ExpRow& row = ExpTable[ExpIndex(enemy.level, unit.level)];
    int32_t e = row.hit;
    int32_t v = 0;
    if (kind == REWARD_ITEM) {
        v = enemy.dropItem;
        e = row.kill;
        StoreDrop(unit, v);
    } else if (kind == REWARD_GOLD) {
        v = KillGold(enemy);
        e = row.kill;
        if (EquipAbility(&unit, STAT_EXTRA_GOLD) != 0) v = AddClamped(v, Trunc(v * EquipAbility(&unit, STAT_EXTRA_GOLD, true)));
        gGold = AddClamped(gGold, v);
    }
    e = EasyDifficultyBonus(e);
    if (EquipAbility(&unit, STAT_EXTRA_EXP) != 0) e = AddClamped(e, Trunc(e * EquipAbility(&unit, STAT_EXTRA_EXP, true)));

    bool levelled = false;
    if (unit.level >= MAX_LEVEL) {
        // The find alone; a plain hit shows nothing.
        if (kind == REWARD_ITEM) Notice(NOTICE_ITEM, unit.experience, e, 0, v);
        if (kind == REWARD_GOLD) Notice(NOTICE_GOLD, unit.experience, e, 0, v);
    } else {
        Notice(kind, unit.experience, e, v, 0);
        unit.experience = AddClamped(unit.experience, e);
        levelled = unit.experience >= 100;
    }
    gLevelUpX = 0;
    gLevelUpY = 0;
    if (levelled) LevelUp(&unit);
}

int32_t SpellExperience(int8_t kind) {
    if (kind == REWARD_SPELL_EASY) return 2 + Rand() % 2;
    if (kind == REWARD_SPELL_EVEN) return 5 + Rand() % 4;
    return 10 + Rand() % 5;
}

// Kinds 4 to 6: a spell use, support or offensive by the spell manager's current spell.
void GrantSpellReward(LPPLNODE unit, LPENNODE enemy, int8_t kind) {
    if (gMagicEffects == nullptr || unit == nullptr) return;
    const MagicRecord* spell = FindMagic(gMagicEffects->spellId);
    const bool support = spell != nullptr && spell->kind != MAGIC_ATTACK;
    int8_t notice = REWARD_HIT;
    int32_t e;
    int32_t v = 0;
    if (support) {
        e = SpellExperience(kind);
    } else {
        if (enemy == nullptr) return;
        notice = static_cast<int8_t>(kind - 3);
        const ExpRow& row = ExpTable[ExpIndex(enemy->level, unit->level)];
        if (unit->level > enemy->level) {
            e = 2 + Rand() % 2;
        } else if (unit->level == enemy->level) {
            e = 5 + Rand() % 4;
        } else {
            e = 10 + Rand() % 5;
        }
        if (notice == REWARD_ITEM) {
            v = enemy->dropItem;
            e = Rand() % 5 + row.kill;
            StoreDrop(*unit, v);
        } else if (notice == REWARD_GOLD) {
            v = KillGold(*enemy);  // code 44 does not apply to spells
            e = Rand() % 5 + row.kill;
            gGold = AddClamped(gGold, v);
        }
    }
    e = EasyDifficultyBonus(e);  // code 45 does not apply to spells

    if (unit->level >= MAX_LEVEL) {
        if (notice == REWARD_ITEM) Notice(NOTICE_ITEM, unit->experience, e, 0, v);
        if (notice == REWARD_GOLD) Notice(NOTICE_GOLD, unit->experience, e, 0, v);
        return;
    }
    Notice(notice, unit->experience, e, v, 0);
    unit->experience = AddClamped(unit->experience, e);
    if (unit->experience >= 100) {
        gLevelUpX = 0;
        gLevelUpY = 0;
        LevelUp(unit);
    }
    // Below 100 the level-up position is left as it was.
}

}  // namespace

void GrantReward(LPPLNODE unit, LPENNODE enemy, int8_t kind) {
    switch (kind) {
    case REWARD_HIT:
    case REWARD_ITEM:
    case REWARD_GOLD:
        if (unit != nullptr && enemy != nullptr) GrantBattleReward(*unit, *enemy, kind);
        break;
    case REWARD_SPELL_EASY:
    case REWARD_SPELL_EVEN:
    case REWARD_SPELL_HARD:
        GrantSpellReward(unit, enemy, kind);
        break;
    case REWARD_LEVEL_UP:
        // The level is not tested: the level-up item raises a level-99 member to 100.
        if (unit == nullptr) break;
        gLevelUpX = 0;
        gLevelUpY = 0;
        LevelUp(unit);
        break;
    default:
        break;
    }
}
