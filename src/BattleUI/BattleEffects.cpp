#include "BattleUI/BattleEffects.h"

#include "Platform/Headless.h"
#include "Stage/GridCodes.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

BattleEffects* gBattleEffects = nullptr;
CorpseRow CorpseTable[MAX_CORPSES] = {};
int32_t gCorpseCount = 0;
int32_t gCorpseLoadCount = 0;

BattleEffects::BattleEffects() = default;
BattleEffects::~BattleEffects() = default;

void BattleEffects::Update() {}

void BattleEffects::DrawCorpses() {}

void BattleEffects::Draw() {}

// Minimal until the effects are built: the request only reaches the event log.
void BattleEffects::SpawnEffect(int32_t x, int32_t y, int32_t value, int32_t kind) {
    PlatTrace("effect %d %d %d %d", kind, x, y, value);
}

void BattleEffects::AddCorpse(int32_t x, int32_t y, int32_t frame) {
    if (gCorpseCount < 0 || gCorpseCount >= MAX_CORPSES) return;
    CorpseTable[gCorpseCount++] = {frame, x, y};
}

void BattleEffects::ClearCorpses() {
    for (auto& row : CorpseTable) row = {};
    gCorpseCount = 0;
    gCorpseLoadCount = 0;
}

namespace {

// The unit of any side whose feet point is the tile's centre: a party member, an enemy or an
// allied unit, looked up in that order.
struct UnitOnTile {
    LPPLNODE member = nullptr;
    LPENNODE enemy = nullptr;
    LPPLNODE ally = nullptr;
    bool Found() const { return member != nullptr || enemy != nullptr || ally != nullptr; }
};

template <class Node>
bool CentredOn(const Node& unit, int32_t col, int32_t row) {
    return unit.x == TileCentreX(col) && unit.y == TileCentreY(row);
}

UnitOnTile FindUnitOnTile(int32_t col, int32_t row) {
    UnitOnTile found;
    if (gPartyUnitGroup != nullptr) {
        for (LPPLNODE m : gPartyUnitGroup->units)
            if (CentredOn(*m, col, row)) return found.member = m, found;
    }
    if (gEnemyUnitGroup != nullptr) {
        for (LPENNODE e : gEnemyUnitGroup->units)
            if (CentredOn(*e, col, row)) return found.enemy = e, found;
    }
    if (gAllyUnitGroup != nullptr) {
        for (LPPLNODE a : gAllyUnitGroup->units)
            if (CentredOn(*a, col, row)) return found.ally = a, found;
    }
    return found;
}

}  // namespace

// Minimal until the projectiles are built: the arrow lands at once and its hit is resolved by
// the sides of the shooter and the target. Arrow-rain volleys come with the special attacks.
void BattleEffects::LaunchArrow(int32_t col, int32_t row, int32_t tcol, int32_t trow, int32_t volley) {
    if (volley != 0) return;
    const UnitOnTile shooter = FindUnitOnTile(col, row);
    const UnitOnTile target = FindUnitOnTile(tcol, trow);
    if (!shooter.Found() || !target.Found()) return;
    LPPLNODE const playerSide = target.member != nullptr ? target.member : target.ally;
    if (shooter.enemy != nullptr) {
        if (target.enemy != nullptr) {
            ResolveAttackEnEn(shooter.enemy, target.enemy, ATTACK_COMPUTER);
        } else {
            ResolveAttackEnPl(shooter.enemy, playerSide, ATTACK_ORDERED);
        }
        return;
    }
    LPPLNODE const archer = shooter.member != nullptr ? shooter.member : shooter.ally;
    if (target.enemy != nullptr) {
        ResolveAttackPlEn(archer, target.enemy, ATTACK_ORDERED);
    } else {
        ResolveAttackPlPl(archer, playerSide, ATTACK_COMPUTER);
    }
}

// Minimal until the cast animations are built: the animation counts as played at once.
void BattleEffects::StartSpellAnimation(int32_t x, int32_t y, int32_t n) {
    (void)x;
    (void)y;
    (void)n;
    castState = CAST_DONE;
}
