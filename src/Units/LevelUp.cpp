// Level-up growth and skill learning.
#include <algorithm>

#include "BattleUI/BattleNotices.h"
#include "Engine/GameState.h"
#include "Story/TitleMenu.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/CombatTables.h"
#include "Units/DefaultEquipTable.h"
#include "Units/GrowthTable.h"
#include "Units/MagicTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "Units/Rewards.h"
#include "Units/SkillLearnTable.h"

using namespace combat;

namespace {

constexpr int HERO_TYPE = 0;

// `levels` levels of growth of the slot's row, adjusted by the difficulty (values outside 1 to 4
// from a damaged save count as the nearest difficulty). Each level adds the same amounts, so
// the levels are added at once: the saturated sums are those of one level after another.
void Grow(PLNODE& u, int slot, GrowthKind kind, int64_t levels = 1) {
    const GrowthRow& g = GrowthTable[slot];
    const int d = std::clamp(gDifficulty, 1, DIFFICULTIES) - 1;
    const int32_t(&adjust)[GROWTH_STATS][DIFFICULTIES] = GrowthAdjustTable[kind];
    const int32_t hp = g.hp + adjust[0][d];
    const int32_t mp = g.mp + adjust[1][d];
    u.hp = AddClamped(u.hp, levels * hp);
    u.maxHp = AddClamped(u.maxHp, levels * hp);
    u.mp = AddClamped(u.mp, levels * mp);
    u.maxMp = AddClamped(u.maxMp, levels * mp);
    u.attack = AddClamped(u.attack, levels * (g.attack + adjust[2][d]));
    u.defence = AddClamped(u.defence, levels * (g.defence + adjust[3][d]));
    u.intelligence = AddClamped(u.intelligence, levels * (g.intelligence + adjust[4][d]));
    u.magicResistance = AddClamped(u.magicResistance, levels * (g.magicResistance + adjust[5][d]));
    u.agility = AddClamped(u.agility, levels * (g.agility + adjust[6][d]));
}

// Types 1, 2, 4 and 5 rejoin the party late in the story at the hero's level.
void CatchUp(PLNODE& u, int slot) {
    if (u.type != 1 && u.type != 2 && u.type != 4 && u.type != 5) return;
    const PLNODE* hero = PartyMemberOfType(HERO_TYPE);
    if (hero == nullptr) return;
    // A saved hero's level may be anything: the levels are caught up at once, not one by one.
    if (hero->level > u.level) {
        const int64_t levels = static_cast<int64_t>(hero->level) - u.level;
        u.level = hero->level;
        Grow(u, slot, GROWTH_CATCH_UP, levels);
    }
    // Fresh default equipment, written straight into the slots without its bonuses.
    for (int32_t& item : u.items) item = 0;
    for (int32_t& item : PartyInventory[slot]) item = 0;
    if (const DefaultEquipment* equipment = FindDefaultEquipment(u.type)) {
        for (int i = 0; i < 4; ++i) u.items[i] = equipment->items[i];
    }
}

}  // namespace

void LevelUp(LPPLNODE unit) {
    if (unit == nullptr) return;
    unit->experience = 0;  // any excess over 100 is dropped
    unit->level = AddClamped(unit->level, 1);
    // An allied unit given the level-up item has no roster slot: it gains the level alone.
    const int slot = RosterSlotOfType(unit->type);
    if (slot >= 0) Grow(*unit, slot, GROWTH_LEVEL_UP);
    gLevelUpX = Trunc(unit->x);
    gLevelUpY = Trunc(unit->y);
    if (slot >= 0) LearnSkills(unit, unit->level);
    unit->idleCount = 1;  // the flourish after five idle cycles
}

void LearnSkills(LPPLNODE unit, int32_t level) {
    if (unit == nullptr) return;
    const int slot = RosterSlotOfType(unit->type);
    if (slot < 0) return;  // not a party character

    for (int32_t& skill : unit->skills) skill = 0;
    unit->skillCount = 0;

    // Late in the story type 91 keeps an empty list until stage 121.
    const bool locked = unit->type == 91 && gStage >= 97 && gStage < 121;
    if (!locked) {
        const int32_t(&row)[SKILL_LEARN_WIDTH] = SkillLearnTable[slot];
        // Levels above the row's highest learn level add nothing (and a damaged save's huge
        // level must not spin here).
        int32_t highest = 0;
        for (int i = 0; i < SKILL_LEARN_READ && row[i] != SKILL_LEARN_END; ++i) {
            highest = std::max(highest, LearnLevelOf(row[i], gStage));
        }
        const int32_t last = std::min(level, highest);
        for (int32_t l = 1; l <= last; ++l) {
            for (int i = 0; i < SKILL_LEARN_READ && row[i] != SKILL_LEARN_END; ++i) {
                if (LearnLevelOf(row[i], gStage) == l) AddSkill(unit, row[i]);
            }
        }
    }

    if (level == 0) CatchUp(*unit, slot);
}
