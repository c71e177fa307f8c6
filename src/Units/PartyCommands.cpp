// Two commands a party member carries out after the battle menu has put it into a choice: the
// enemy of a weapon attack, and the receiver of a consumable from the party's bag.
#include <cstdlib>

#include "BattleUI/BattleEffects.h"
#include "Engine/InputState.h"
#include "Hardware/SoundTable.h"
#include "Stage/StageMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/ItemTable.h"
#include "Units/PartyData.h"
#include "Units/PartyChoice.h"
#include "Units/PartyUnitGroup.h"
#include "Units/Rewards.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"

namespace {

using combat::AddClamped;

bool Highlighted(TilePos t) { return unitai::Marked(t.col, t.row); }
// Units stand only on walkable tiles: 10 to 19 is an enemy, 20 and up the player's side.
bool HoldsEnemy(TilePos t) {
    const int8_t cell = unitai::MapCell(t.col, t.row);
    return cell >= OCCUPY_ENEMY && cell < OCCUPY_PARTY;
}
bool HoldsPlayerSide(TilePos t) { return unitai::MapCell(t.col, t.row) >= OCCUPY_PARTY; }

template <class Node>
Node* FirstOn(OwningList<Node>& units, TilePos t) {
    for (Node* u : units)
        if (u->col == t.col && u->row == t.row) return u;
    return nullptr;
}

// The consumable's first (stat code, value) pair on the receiver; the sparkle's follow-up (below
// 1000 an effect shown when the sparkle ends, from 1000 a number).
int32_t ApplyItem(PLNODE& r, const ItemPair& pair) {
    const int32_t v = pair.value;
    auto cure = [&](UnitStatus status) {
        if (r.status == status) r.status = STATUS_NONE;
        return static_cast<int32_t>(FX_OK);
    };
    switch (pair.code) {
    case STAT_HP:
        r.hp = AddClamped(r.hp, v);
        if (r.hp > r.maxHp) r.hp = r.maxHp;
        return AddClamped(10000, v);
    case STAT_MP: {
        r.mp = AddClamped(r.mp, v);
        if (r.mp > r.maxMp) r.mp = r.maxMp;
        // The number is raised over the unit by its figure's height.
        const int64_t lift = (static_cast<int64_t>(combat::SpriteHeight(r)) - 14) * 100000;
        return AddClamped(AddClamped(20000, v), lift);
    }
    case STAT_FULL_RESTORE:
        r.hp = r.maxHp;
        r.mp = r.maxMp;
        return FX_OK;
    case STAT_CURE_POISON: return cure(STATUS_POISON);
    case STAT_CURE_CONFUSION: return cure(STATUS_CONFUSION);
    case STAT_CURE_FREEZE: return cure(STATUS_FREEZE);
    case STAT_CURE_PARALYSIS: return cure(STATUS_PARALYSIS);
    case STAT_CURE_ALL:
        r.status = STATUS_NONE;
        r.action = ACTION_IDLE;
        return FX_OK;
    case STAT_MAX_HP:
        r.maxHp = AddClamped(r.maxHp, v);
        return 46;
    case STAT_MAX_MP:
        r.maxMp = AddClamped(r.maxMp, v);
        return 45;
    case STAT_LEVEL_UP:
        r.experience = 100;
        GrantReward(&r, nullptr, REWARD_LEVEL_UP);
        return FX_STATUS_UP;
    case STAT_MOVEMENT:
        r.movement = AddClamped(r.movement, v);
        return 47;
    case STAT_ATTACK:
        r.attack = AddClamped(r.attack, v);
        return 51;
    case STAT_DEFENCE:
        r.defence = AddClamped(r.defence, v);
        return 44;
    case STAT_INTELLIGENCE:
        r.intelligence = AddClamped(r.intelligence, v);
        return 50;
    case STAT_MAGIC_RESISTANCE:
        r.magicResistance = AddClamped(r.magicResistance, v);
        return 49;
    case STAT_AGILITY:
        r.agility = AddClamped(r.agility, v);
        return 48;
    default:
        return 0;  // code 12 and any other: nothing
    }
}

}  // namespace

int32_t PartyUnitGroup::PickAttackTarget(LPPLNODE unit, uint8_t action) {
    if (unit == nullptr) return 0;
    TilePos t = CursorTile();
    if (gMouseLeft != 0 && HoldsEnemy(t) && Highlighted(t)) {
        TakeChoice(*unit, action, t, true);
        // A spear reaching two tiles strikes the nearer of two enemies in line.
        if (combat::CharacterOf(unit->type).attackPattern == PATTERN_SPEAR &&
            (std::abs(t.col - unit->col) == 2 || std::abs(t.row - unit->row) == 2)) {
            const TilePos middle{unit->col + (t.col - unit->col) / 2, unit->row + (t.row - unit->row) / 2};
            if (HoldsEnemy(middle)) t = middle;
        }
        if (gEnemyUnitGroup != nullptr) {
            for (LPENNODE e : gEnemyUnitGroup->units)
                if (e->col == t.col && e->row == t.row) enemyTarget = e;
        }
        return 1;
    }
    if (CancelHeld()) {
        CancelChoice(*unit);
        return 0;
    }
    return 1;
}

int32_t PartyUnitGroup::UseItem(LPPLNODE unit, uint8_t action) {
    if (unit == nullptr) return 0;
    const TilePos t = CursorTile();
    if (gMouseLeft != 0 && HoldsPlayerSide(t) && Highlighted(t)) {
        // The receiver is looked for first: a click on a tile where no unit stands, or with a
        // bag index outside the bag, is ignored like any other invalid click.
        LPPLNODE receiver = FirstOn(units, t);
        if (receiver == nullptr && gAllyUnitGroup != nullptr) receiver = FirstOn(gAllyUnitGroup->units, t);
        const int32_t index = unit->chosenBagItem;
        if (receiver == nullptr || index < 0 || index >= BAG_ITEMS) return 1;

        TakeChoice(*unit, action, t, !(t.col == unit->col && t.row == unit->row));
        unit->actionTimer = 0;
        const int32_t followUp = ApplyItem(*receiver, ItemTable[index].pairs[0]);
        PlayUnitSound(S_ITEM);
        combat::Spawn(combat::Trunc(receiver->x), combat::Trunc(receiver->y), followUp, FX_SPARKLE);
        if (gBattleEffects != nullptr) gBattleEffects->itemEffectPending = 1;
        if (bag[index] > 0 && --bag[index] == 0) --bagKinds;
        return 1;
    }
    if (CancelHeld()) {
        CancelChoice(*unit);
        return 0;
    }
    return 1;
}
