// The enemy AI: the decision of a turn by AiType, the approach to a target or the goal tile,
// walking around units, healing a friend, the weapon strike and the special attack.
#include <climits>
#include <cstdint>
#include <vector>

#include "BattleUI/MagicEffects.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Units/AttackResolution.h"
#include "Units/CharSpriteCache.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PlayerSideUnits.h"
#include "Units/UnitAIRules.h"
#include "Units/UnitMotion.h"

using namespace unitai;

namespace {

// Scores in 64 bits: a damaged save's HP cannot overflow them.
int64_t StrikeScore(const ENNODE& unit, const PLNODE& target) {
    return int64_t{SquaredDistance(unit.col, unit.row, target.col, target.row)} * 100 + int64_t{HpPercent(target)} * 10 +
           int64_t{MpPercent(target)} * 5 + int64_t{target.hp} * 2;
}

bool HasHealingSpell(const ENNODE& unit) {
    for (int i = 0; i < unit.skillCount && i < ENEMY_SKILL_SLOTS; ++i)
        if (unit.skills[i] == 27 || unit.skills[i] == 28 || unit.skills[i] == 29) return true;
    return false;
}

int32_t Skill(const ENNODE& unit, int i) { return unit.skills[i]; }

void FaceTile(ENNODE& unit, int32_t col, int32_t row) {
    unit.facing = static_cast<uint8_t>(FacingToward(unit.col, unit.row, col, row, FACING_SLOPE_TILE));
}

void CameraOnUnit(const ENNODE& unit) { CentreCameraOn(unit.x, unit.y, CharSpriteHeight(unit.type)); }

// Step 3 of a failed weapon or special attack: the unit stands and looks toward its walk target.
void NoTarget(ENNODE& unit) {
    unit.action = ACT_IDLE;
    if (!(unit.walkCol == 0 && unit.walkRow == 0) && !(unit.walkCol == unit.col && unit.walkRow == unit.row))
        FaceTile(unit, unit.walkCol, unit.walkRow);
}

// The best party-side target on the marked tiles by the strike score: a later party member
// replaces an equal one, an allied unit must be strictly lower; a candidate facing the way the
// unit was last struck from is stored 200 lower. `taken` runs for every new best.
template <class Fn>
LPPLNODE BestMarkedTarget(const ENNODE& unit, Fn taken) {
    LPPLNODE best = nullptr;
    int64_t bestScore = INT64_MAX;
    ForEachPlayerSideUnit([&](LPPLNODE candidate, bool member) {
        if (!Marked(candidate->col, candidate->row) || OutsideSpearLine(unit, candidate->col, candidate->row)) return;
        const int64_t score = StrikeScore(unit, *candidate);
        if (best != nullptr && (member ? score > bestScore : score >= bestScore)) return;
        best = candidate;
        bestScore = candidate->facing == unit.shakeDir ? score - 200 : score;
        taken(candidate);
    });
    return best;
}

}  // namespace

LPPLNODE EnemyUnitGroup::PlayerSideUnitAt(int32_t col, int32_t row) const {
    LPPLNODE found = nullptr;  // party members are visited first
    ForEachPlayerSideUnit([&](LPPLNODE unit, bool) {
        if (found == nullptr && unit->col == col && unit->row == row) found = unit;
    });
    return found;
}

// Walk start: the first step of the traced path gives the facing and velocity; a walker pays
// the first tile's cost, a flyer 1 and rises first.
bool EnemyUnitGroup::BeginWalk(LPENNODE unit, bool flying) {
    if (gStageMap == nullptr) return false;
    const int8_t direction = gStageMap->PopPathStep();
    if (direction < DIR_UP || direction > DIR_RIGHT) return false;
    SetStepVelocity(*unit, direction);
    if (flying) {
        unit->action = ACT_RISE;
        unit->walkUsed += 1;
    } else {
        const int32_t col = unit->col + (direction == DIR_LEFT ? -1 : direction == DIR_RIGHT ? 1 : 0);
        const int32_t row = unit->row + (direction == DIR_UP ? -1 : direction == DIR_DOWN ? 1 : 0);
        unit->action = ACT_WALK;
        unit->walkUsed += MapCell(col, row) % 10;
    }
    CameraOnUnit(*unit);
    return true;
}

bool EnemyUnitGroup::FlyTowardWalkTarget(LPENNODE unit, bool ownTileAllowed) {
    StageMap& map = *gStageMap;
    map.ClearDirectionTable();
    map.InitRangeTile(unit->col, unit->row, FlightBudget(unit->movement));
    int32_t col = 0;
    int32_t row = 0;
    if (!NearestReachedTile(unit->walkCol, unit->walkRow, unit->col, unit->row, ownTileAllowed, col, row)) return false;
    if (col == unit->col && row == unit->row) return false;
    map.TracePath(col, row);
    unit->walkCol = col;
    unit->walkRow = row;
    return BeginWalk(unit, true);
}

bool EnemyUnitGroup::StartWalk(int32_t col, int32_t row) { return current != nullptr && WalkAround(current, col, row); }

bool EnemyUnitGroup::WalkAround(LPENNODE unit, int32_t col, int32_t row) {
    if (gStageMap == nullptr) return false;
    StageMap& map = *gStageMap;
    struct Walled {
        int32_t col, row;
        int8_t value;
    };
    std::vector<Walled> walled;
    const auto lay = [&] {
        map.ClearDirectionTable();
        map.InitReachTile(unit->col, unit->row, 0);
        map.TracePath(col, row);
    };
    // Units on the way are walled off one at a time until the path passes them.
    for (;;) {
        lay();
        const int32_t full = unit->movement + 5;
        int32_t budget = full;
        int32_t c = unit->col;
        int32_t r = unit->row;
        bool blocked = false;
        for (int32_t i = map.pathLength - 1; i >= 0 && budget >= 0; --i) {
            const int8_t step = map.path[i];
            c += step == DIR_LEFT ? -1 : step == DIR_RIGHT ? 1 : 0;
            r += step == DIR_UP ? -1 : step == DIR_DOWN ? 1 : 0;
            const int8_t cell = MapCell(c, r);
            if (!(c == col && r == row) && cell >= 10) {
                blocked = true;
                break;
            }
            budget -= cell % 10;
        }
        if (blocked && walled.size() < 4096) {
            walled.push_back({c, r, map.mapGrid[r][c]});
            map.mapGrid[r][c] = 0;
            continue;
        }
        if (budget == full && !walled.empty()) {
            map.mapGrid[walled.back().row][walled.back().col] = walled.back().value;
            walled.pop_back();
        }
        break;
    }
    lay();
    for (auto it = walled.rbegin(); it != walled.rend(); ++it) map.mapGrid[it->row][it->col] = it->value;
    if (map.pathLength < 1) return false;
    const int8_t first = map.path[map.pathLength - 1];
    const int32_t c = unit->col + (first == DIR_LEFT ? -1 : first == DIR_RIGHT ? 1 : 0);
    const int32_t r = unit->row + (first == DIR_UP ? -1 : first == DIR_DOWN ? 1 : 0);
    if (MapCell(c, r) >= 10) return false;
    return BeginWalk(unit, false);
}

bool EnemyUnitGroup::MoveToward(int32_t reach) {
    LPENNODE const unit = current;
    if (unit == nullptr || gStageMap == nullptr) return false;
    unit->acted = 1;
    unit->aiMemory = reach;
    const bool flying = IsFlyerType(unit->type);
    int32_t searchReach = reach;
    if (reach >= 100) {
        unit->walkCol = unit->goalCol;
        unit->walkRow = unit->goalRow;
        if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;
        if (!flying) return WalkAround(unit, unit->walkCol, unit->walkRow);
        if (FlyTowardWalkTarget(unit, true)) return true;
        searchReach = 0;
    }

    int64_t lowerBound = 0;
    bool earlierTry = false;
    for (;;) {
        LPPLNODE target = nullptr;
        int64_t bestScore = INT64_MAX;
        int32_t scored = 0;
        ForEachPlayerSideUnit([&](LPPLNODE candidate, bool) {
            ++scored;
            const int64_t score = int64_t{Manhattan(unit->col, unit->row, candidate->col, candidate->row)} * 200 +
                                  int64_t{HpPercent(*candidate)} * 10 + int64_t{MpPercent(*candidate)} * 5 +
                                  candidate->hp;
            if (score <= lowerBound || score >= bestScore) return;
            if (target != nullptr && combat::IsHeld(candidate->status)) return;
            target = candidate;
            bestScore = score;
        });
        if (target == nullptr) return false;

        int32_t ring = 0;
        if (searchReach >= 1) {
            ring = FindStrikeTile(*unit, target->col, target->row, AdjustedReach(unit->type, searchReach), false);
        } else {
            unit->walkCol = target->col;
            unit->walkRow = target->row;
        }
        if (unit->walkCol == unit->col && unit->walkRow == unit->row) return false;

        if (!flying) {
            if (WalkAround(unit, unit->walkCol, unit->walkRow)) return true;
            const bool freeNeighbour = FreeCell(unit->col, unit->row - 1) || FreeCell(unit->col, unit->row + 1) ||
                                       FreeCell(unit->col - 1, unit->row) || FreeCell(unit->col + 1, unit->row);
            if (earlierTry || scored < 2 || !freeNeighbour) return false;
            searchReach = ring;
        } else {
            if (FlyTowardWalkTarget(unit, true)) return true;
            if (earlierTry) return false;
        }
        lowerBound = bestScore;
        earlierTry = true;
    }
}

bool EnemyUnitGroup::TryHeal(int32_t reach) {
    LPENNODE const unit = current;
    if (unit == nullptr || gStageMap == nullptr || !HasHealingSpell(*unit)) return false;
    unit->acted = 1;
    LPENNODE friendUnit = nullptr;
    int32_t best = INT_MAX;
    for (LPENNODE candidate : units) {
        if (static_cast<int64_t>(candidate->hp) * 100 / candidate->maxHp >= 33) continue;
        const int32_t d = SquaredDistance(unit->col, unit->row, candidate->col, candidate->row);
        if (d < best) {
            best = d;
            friendUnit = candidate;
        }
    }
    if (friendUnit == nullptr || (friendUnit->col == 0 && friendUnit->row == 0)) return false;

    const int32_t c0 = friendUnit->col - reach > 0 ? friendUnit->col - reach : 0;
    const int32_t c1 = friendUnit->col + reach < gStageMap->cols - 1 ? friendUnit->col + reach : gStageMap->cols - 1;
    const int32_t r0 = friendUnit->row - reach > 0 ? friendUnit->row - reach : 0;
    const int32_t r1 = friendUnit->row + reach < gStageMap->rows - 1 ? friendUnit->row + reach : gStageMap->rows - 1;
    int32_t nearest = INT_MAX;
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            if (MapCell(c, r) == 0) continue;
            const int32_t d = SquaredDistance(c, r, unit->col, unit->row);
            if (d < nearest) {
                nearest = d;
                unit->walkCol = c;
                unit->walkRow = r;
            }
        }
    }
    if (nearest == INT_MAX || (unit->walkCol == unit->col && unit->walkRow == unit->row)) return false;
    return WalkAround(unit, unit->walkCol, unit->walkRow);
}

bool EnemyUnitGroup::TryAttack(LPENNODE unit, uint8_t kind, int32_t reach) {
    if (unit == nullptr || gStageMap == nullptr) return false;
    playerTarget = nullptr;
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, AdjustedReach(unit->type, reach), 0);
    LPPLNODE const target = BestMarkedTarget(*unit, [&](LPPLNODE candidate) {
        PrepareAttackEnPl(unit, candidate, ATTACK_ORDERED);
        playerTarget = candidate;
    });
    if (target == nullptr) {
        NoTarget(*unit);
        return false;
    }
    FaceTile(*unit, target->col, target->row);
    if (kind == 0) {
        playerTarget = nullptr;
        return true;
    }
    unit->action = static_cast<UnitAction>(kind);
    if (kind == ATTACK_ORDERED) PrepareAttackEnPl(unit, target, ATTACK_ORDERED);
    CameraOnUnit(*unit);
    return true;
}

bool EnemyUnitGroup::TrySkillAttack(LPENNODE unit) {
    if (unit == nullptr || gStageMap == nullptr) return false;
    playerTarget = nullptr;
    switch (unit->type) {
    case 2: skillId = 68; break;
    case 1: skillId = 64; break;
    case 5: skillId = 54; break;
    default: return false;
    }
    gStageMap->InitAttackTile(unit->col, unit->row, unit->type, 1, 0);
    playerTarget = BestMarkedTarget(*unit, [](LPPLNODE) {});
    if (playerTarget == nullptr) {
        NoTarget(*unit);
        return false;
    }
    FaceTile(*unit, playerTarget->col, playerTarget->row);
    skillSprite = skillId - 49;
    const int32_t cost = SkillCost(skillId);
    if (unit->mp < cost) return false;
    unit->mp -= cost;
    unit->action = ACT_SKILL_START;
    unit->frame = 0;
    ZoomAt(static_cast<int32_t>(unit->x), static_cast<int32_t>(unit->y));
    return true;
}

void EnemyUnitGroup::Think(uint8_t mode) {
    LPENNODE const unit = current;
    if (unit == nullptr) return;
    const auto strike = [&] { return TryAttack(unit, ATTACK_ORDERED, 1); };
    const auto probe = [&](int32_t reach) { return TryAttack(unit, 0, reach); };
    const auto cast = [&](int32_t entry) {
        return gMagicEffects != nullptr && gMagicEffects->PickTargetForEnemy(unit, entry) != 0;
    };
    const auto end = [&] { current = nullptr; };
    // A, else B, ..., else the turn ends.
    const auto chain = [&](auto&&... steps) {
        if (!(steps() || ...)) end();
    };
    const auto moveTo = [&](int32_t reach) { return [=, this] { return MoveToward(reach); }; };
    const auto castEntry = [&](int32_t entry) { return [=] { return cast(entry); }; };

    const int32_t mp = unit->mp;
    const int32_t cost0 = SkillCost(Skill(*unit, 0));
    const int32_t cost1 = SkillCost(Skill(*unit, 1));
    const int32_t range0 = SkillRange(Skill(*unit, 0));
    const int32_t range1 = SkillRange(Skill(*unit, 1));
    const bool melee = CanMelee(unit->type);
    const bool lowMp = unit->skillCount == 2 && static_cast<int64_t>(mp) * 100 / unit->maxMp < 25 && cost1 < mp;
    const bool twoSkills = unit->skillCount >= 2;
    const auto approachAndStrike = [&] { chain(moveTo(1), strike); };

    switch (unit->aiType) {
    case AI_APPROACH:
        if (mode == 1) approachAndStrike();
        else chain(strike);
        break;
    case AI_SPECIAL:
        if (mode == 1) {
            if (mp > SkillCost(55)) {
                chain(moveTo(1), [&] { return TrySkillAttack(unit); });
                if (current != nullptr) unit->aiMemory = 2;
            } else {
                approachAndStrike();
            }
        } else if (unit->aiMemory < 2) {
            chain(strike);
        } else {
            chain([&] { return TrySkillAttack(unit); });
        }
        break;
    case AI_CASTER:
        if (strike()) break;
        if (cost0 < mp) {
            if (mode == 1) chain(moveTo(range0 - 1), castEntry(0));
            else chain(castEntry(0));
        } else if (mode == 1) {
            approachAndStrike();
        } else {
            end();
        }
        break;
    case AI_GOAL:
        if (mode == 1) {
            chain(moveTo(100));
        } else {
            unit->action = ACT_IDLE;
            end();
        }
        break;
    case AI_GOAL_ATTACK:
        if (mode == 1) chain(moveTo(100));
        else chain(strike);
        break;
    case AI_AMBUSH:
        if (mode == 0) chain(strike);
        else if (!probe(4)) end();
        else approachAndStrike();
        break;
    case AI_TWO_SPELLS: case AI_RANGED_CASTER:
        if (mode == 0) {
            if (lowMp) chain(castEntry(1));
            else if (cost0 < mp) chain(castEntry(0));
            else end();
            break;
        }
        if (unit->aiType == AI_TWO_SPELLS) {
            if (lowMp) {
                chain(moveTo(range1 - 1), castEntry(1));
            } else if (cost0 < mp) {
                chain(moveTo(range0 - 1), castEntry(0));
            } else if (melee) {
                unit->aiType = AI_APPROACH;
                approachAndStrike();
            } else {
                chain(moveTo(100));
            }
        } else {
            if (!probe(range0)) {
                end();
            } else if (lowMp) {
                chain(moveTo(range1), castEntry(1));
            } else if (cost0 < mp) {
                chain(moveTo(range0), castEntry(0));
            } else if (melee) {
                unit->aiType = AI_AMBUSH;
                if (!probe(2)) end();
                else approachAndStrike();
            } else {
                chain(moveTo(100));
            }
        }
        break;
    case AI_HEALER:
        if (mode == 0) {
            if (cast(0)) break;
            if (twoSkills && cast(1)) break;
            if (melee) chain(strike);
            else end();
            break;
        }
        if (cost0 < mp) {
            if (TryHeal(range0) || cast(0)) break;
            if (twoSkills) {
                if (!probe(range1)) end();
                else chain(castEntry(1));
            } else if (melee) {
                approachAndStrike();
            } else {
                end();
            }
        } else if (melee) {
            approachAndStrike();
        } else {
            chain(moveTo(100));
        }
        break;
    case AI_BOSS:
        // Only the boss types know the boss choice; any other type ends its turn.
        if (IsBossType(unit->type)) chain([&] { return ChooseBossAction(unit); });
        else end();
        break;
    default:
        end();
        break;
    }
}
