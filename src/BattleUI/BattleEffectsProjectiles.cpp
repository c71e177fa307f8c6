// Arrows and magic bolts: launch, flight along a Bezier path, and the hit resolved on landing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BattleUI/BattleEffectTables.h"
#include "BattleUI/BattleEffects.h"
#include "Engine/Random.h"
#include "Hardware/SoundManager.h"
#include "Stage/GridCodes.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int32_t BOLT_CASTER_TYPE = 5;
constexpr int32_t ARCHER_TYPE = 6;
constexpr int32_t BOLT_REACH = 4;  // tiles
constexpr int32_t LANDING_BURST = 66;  // the burst of the bolt and arrow-rain landings

// The first unit of a group's list (from its newest) that matches; null without the group.
template <class Group, class Match>
auto FindUnit(const Group* group, Match match) -> decltype(group->units.First()) {
    if (group == nullptr) return nullptr;
    for (auto* u : group->units)
        if (match(*u)) return u;
    return nullptr;
}

// The unit standing exactly at a point, looked up among the party, the enemies and the allies.
struct UnitAtPoint {
    PLNODE* player = nullptr;  // a party member or an allied unit
    ENNODE* enemy = nullptr;
    bool Found() const { return player != nullptr || enemy != nullptr; }
};

UnitAtPoint FindUnitAt(double x, double y) {
    const auto at = [x, y](const auto& u) { return u.x == x && u.y == y; };
    UnitAtPoint unit;
    unit.player = FindUnit(gPartyUnitGroup, at);
    if (unit.player == nullptr) unit.enemy = FindUnit(gEnemyUnitGroup, at);
    if (!unit.Found()) unit.player = FindUnit(gAllyUnitGroup, at);
    return unit;
}

ENNODE* EnemyAt(double x, double y) {
    return FindUnit(gEnemyUnitGroup, [x, y](const ENNODE& u) { return u.x == x && u.y == y; });
}

// The facing from one tile toward another by the slope rule.
uint8_t FacingToward(int32_t col, int32_t row, int32_t tcol, int32_t trow) {
    const double slope = tcol == col ? 1.0 : std::abs(trow - row) / static_cast<double>(std::abs(tcol - col));
    if (slope <= 0.8511) return tcol > col ? 4 : 3;
    return trow > row ? 2 : 1;
}

// The arrow's frame of 16, clockwise from up (0 up, 4 right, 8 down, 12 left).
int32_t ArrowFrame(uint8_t facing, int32_t dc, int32_t dr, bool volley) {
    if (volley) {
        switch (facing) {
        case 1: return 0;
        case 2: return 8;
        case 3: return 12;
        case 4: return 4;
        default: return 0;
        }
    }
    switch (facing) {
    case 1: return dc > 0 ? 16 - dc : -dc;
    case 2: return 8 + dc;
    case 3: return 12 + dr;
    case 4: return 4 - dr;
    default: return 0;
    }
}

// The Bezier curve over control points p[0..n], at t = 0, 0.01, .., 1.
void BuildPath(EFFECTNODE& node, const double px[], const double py[], int n) {
    for (int i = 0; i < EFFECT_PATH_POINTS; ++i) {
        const double t = i * 0.01;
        double x = 0;
        double y = 0;
        for (int k = 0; k <= n; ++k) {
            const double b = BernsteinBasis(n, k, t);
            x += b * px[k];
            y += b * py[k];
        }
        node.pathX[i] = x;
        node.pathY[i] = y;
    }
}

double Factorial(int n) {
    double f = 1;
    for (int k = n; k > 1; --k) f *= k;
    return f;
}

}  // namespace

double BernsteinBasis(int n, int i, double t) {
    if (i < 0 || i > n) return 0.0;
    return Factorial(n) / (Factorial(i) * Factorial(n - i)) * std::pow(t, i) * std::pow(1 - t, n - i);
}

void BattleEffects::LaunchArrow(int32_t col, int32_t row, int32_t tcol, int32_t trow, int32_t volley) {
    LPEFFECTNODE node = NewNode(0, 0, FX_ARROW);
    node->volley = volley;
    node->pathStep = std::abs(col - tcol) == 1 || std::abs(row - trow) == 1 ? 16 : 8;
    node->x = node->startX = TileCentreX(col);
    node->y = node->startY = TileCentreY(row);
    node->vx = TileCentreX(tcol);
    node->vy = TileCentreY(trow);

    // Every caller shoots from the shooter's own tile; from an empty tile the arrow faces its target.
    const UnitAtPoint shooter = FindUnitAt(node->startX, node->startY);
    const uint8_t facing = shooter.player != nullptr ? shooter.player->facing
                           : shooter.enemy != nullptr ? shooter.enemy->facing
                                                      : FacingToward(col, row, tcol, trow);
    node->value = facing;
    node->timer = ArrowFrame(facing, col - tcol, row - trow, volley == 1);
    node->rate = 0;

    const double px[2] = {node->x, node->vx + Rand() % 40};
    const double py[2] = {node->y - 23, node->vy};
    BuildPath(*node, px, py, 1);
    effects.PushFront(node);
}

void BattleEffects::LaunchBolt(int32_t col, int32_t row, int32_t, int32_t) {
    // Without its caster there is no facing to aim by, and no bolt.
    const PLNODE* caster = combat::PartyMemberOfType(BOLT_CASTER_TYPE);
    if (caster == nullptr) return;
    const uint8_t facing = caster->facing;
    const ENNODE* target = FindUnit(gEnemyUnitGroup, [col, row, facing](const ENNODE& e) {
        const int32_t dc = e.col - col;
        const int32_t dr = e.row - row;
        switch (facing) {
        case 1: return dc == 0 && dr >= -BOLT_REACH && dr <= -1;
        case 2: return dc == 0 && dr >= 1 && dr <= BOLT_REACH;
        case 3: return dr == 0 && dc >= -BOLT_REACH && dc <= -1;
        case 4: return dr == 0 && dc >= 1 && dc <= BOLT_REACH;
        default: return false;
        }
    });
    if (target == nullptr) return;

    LPEFFECTNODE node = NewNode(0, 0, FX_BOLT);
    node->x = node->startX = TileCentreX(col);
    node->y = node->startY = TileCentreY(row);
    node->value = facing;
    node->vx = target->x;
    node->vy = target->y;
    node->pathStep = 8;
    node->rate = 0;
    const double px[2] = {node->x, node->vx};
    const double py[2] = {node->y - 20, node->vy};
    BuildPath(*node, px, py, 1);
    effects.PushFront(node);
}

// One update of flight: a fixed number of path points, whatever the frame time; the update
// after the last point the projectile lands and goes.
void BattleEffects::Fly(LPEFFECTNODE node) {
    if (node->pathIndex < EFFECT_PATH_POINTS - 1) {
        node->pathIndex = std::min(node->pathIndex + node->pathStep, EFFECT_PATH_POINTS - 1);
        node->x = node->pathX[node->pathIndex];
        node->y = node->pathY[node->pathIndex];
        return;
    }
    Land(node);
    RemoveNode(node);
}

// Each landing finds its units afresh: one that died or moved away takes no damage.
void BattleEffects::Land(LPEFFECTNODE node) {
    if (node->kind == FX_BOLT || node->volley == 1) {
        PLNODE* attacker = combat::PartyMemberOfType(node->kind == FX_BOLT ? BOLT_CASTER_TYPE : ARCHER_TYPE);
        ENNODE* target = EnemyAt(node->vx, node->vy);
        if (attacker != nullptr && target != nullptr && gPartyUnitGroup != nullptr) {
            const int32_t h = combat::SpriteHeight(*target);
            if (node->kind == FX_BOLT) {
                SpawnEffect(combat::Trunc(target->x), combat::Trunc(target->y - h + 14), gPartyUnitGroup->lastDamage,
                            FX_NUMBER);
            } else {
                gPartyUnitGroup->lastDamage = ResolveAttackPlEn(attacker, target, ATTACK_SKILL_PREVIEW);
                SpawnEffect(combat::Trunc(target->x), combat::Trunc(target->y) - h + 14, gPartyUnitGroup->lastDamage,
                            FX_NUMBER);
            }
            ResolveAttackPlEn(attacker, target, ATTACK_SKILL);
        }
        if (gSoundManager != nullptr) gSoundManager->Play(S_SPHERE);
        SpawnSkillBurst(combat::Trunc(node->vx), combat::Trunc(node->vy), LANDING_BURST);
        return;
    }

    // A plain arrow: the weapon hit of the unit on the launch tile on the unit on the target tile.
    const UnitAtPoint shooter = FindUnitAt(node->startX, node->startY);
    const UnitAtPoint target = FindUnitAt(node->vx, node->vy);
    if (!shooter.Found() || !target.Found()) return;
    if (shooter.player != nullptr) {
        if (target.player != nullptr)
            ResolveAttackPlPl(shooter.player, target.player, ATTACK_COMPUTER);
        else
            ResolveAttackPlEn(shooter.player, target.enemy, ATTACK_ORDERED);
    } else {
        if (target.player != nullptr)
            ResolveAttackEnPl(shooter.enemy, target.player, ATTACK_ORDERED);
        else
            ResolveAttackEnEn(shooter.enemy, target.enemy, ATTACK_COMPUTER);
    }
}
