// How a spell finds its target: a party member's click on a highlighted tile, or the rules by
// which an allied unit or an enemy picks the nearest unit it can strike or help. Each prepares
// the spell (or finds it prepared), turns the caster, pays the MP and puts it into its cast.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BattleUI/MagicEffects.h"
#include "Engine/InputState.h"
#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyChoice.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitMotion.h"

namespace {

constexpr int32_t kWeakPercent = 33;  // a support spell helps units below a third of their HP

bool Highlighted(int32_t col, int32_t row) { return GridCell(gStageMap->directionTable, col, row) != 0; }

// A unit the AI may pick: its tile, map position and whether it can be helped or is held.
struct Candidate {
    int32_t col;
    int32_t row;
    double x;
    double y;
    bool held;
    bool weak;
};

template <class Node>
void Collect(std::vector<Candidate>& out, const OwningList<Node>& list) {
    for (Node* u : list) {
        if (!Highlighted(u->col, u->row)) continue;
        const bool weak = u->maxHp > 0 && static_cast<int64_t>(u->hp) * 100 / u->maxHp < kWeakPercent;
        out.push_back({u->col, u->row, u->x, u->y, combat::IsHeld(u->status), weak});
    }
}

std::vector<Candidate> PlayerSideCandidates() {
    std::vector<Candidate> out;
    if (gPartyUnitGroup != nullptr) Collect(out, gPartyUnitGroup->units);
    if (gAllyUnitGroup != nullptr) Collect(out, gAllyUnitGroup->units);
    return out;
}

std::vector<Candidate> EnemyCandidates() {
    std::vector<Candidate> out;
    if (gEnemyUnitGroup != nullptr) Collect(out, gEnemyUnitGroup->units);
    return out;
}

struct Tile {
    bool found;
    int32_t col;
    int32_t row;
};

// The nearest candidate by map-pixel distance, passing over frozen and paralysed ones to the
// nearest strictly farther; when only held ones are left, the farthest of them.
template <class Caster>
Tile NearestToStrike(const std::vector<Candidate>& candidates, const Caster& caster) {
    Tile remembered{false, 0, 0};
    int64_t passed = -1;
    for (;;) {
        const Candidate* best = nullptr;
        int64_t bestDistance = 0;
        for (const Candidate& c : candidates) {
            const int64_t d = std::llabs(combat::Trunc(c.x - caster.x)) + std::llabs(combat::Trunc(c.y - caster.y));
            if (d <= passed) continue;
            if (best == nullptr || d < bestDistance) {
                best = &c;
                bestDistance = d;
            }
        }
        if (best == nullptr) return remembered;
        if (!best->held) return {true, best->col, best->row};
        remembered = {true, best->col, best->row};
        passed = bestDistance;
    }
}

// The nearest weak candidate by tile distance; the first found among equals.
template <class Caster>
Tile NearestToHelp(const std::vector<Candidate>& candidates, const Caster& caster) {
    Tile best{false, 0, 0};
    int64_t bestDistance = 0;
    for (const Candidate& c : candidates) {
        if (!c.weak) continue;
        const int64_t d = std::llabs(int64_t{c.col} - caster.col) + std::llabs(int64_t{c.row} - caster.row);
        if (!best.found || d < bestDistance) {
            best = {true, c.col, c.row};
            bestDistance = d;
        }
    }
    return best;
}

// Steps 4 to 6 of the AI choices: face the tile, store it, pay and start the cast with the
// camera on the caster.
template <class Caster>
int32_t CastAt(MagicEffects& magic, Caster& caster, Tile target, const MagicRecord& spell) {
    if (!target.found || (target.col == 0 && target.row == 0)) return 0;
    caster.facing = static_cast<uint8_t>(FacingToward(caster.col, caster.row, target.col, target.row, FACING_SLOPE_TILE));
    magic.targetCol = target.col;
    magic.targetRow = target.row;
    if (caster.mp < spell.mpCost) return 0;
    caster.mp -= spell.mpCost;
    caster.action = ACTION_CAST;
    caster.frame = 0;
    CentreCameraOn(caster.x, caster.y, combat::SpriteHeight(caster));
    return 1;
}

// The spell of the caster's skill entry, prepared from its tile; null without one.
template <class Caster>
const MagicRecord* PrepareEntry(MagicEffects& magic, const Caster& caster, int32_t entry) {
    if (caster.skillCount == 0 || entry < 0 || entry >= UNIT_SKILL_SLOTS || gStageMap == nullptr) return nullptr;
    const MagicRecord* spell = FindMagic(caster.skills[entry]);
    if (spell == nullptr) return nullptr;
    magic.Prepare(static_cast<int8_t>(caster.skills[entry]), caster.col, caster.row);
    return spell;
}

}  // namespace

bool MagicEffects::PickTargetByCursor(LPPLNODE caster) {
    if (caster == nullptr || gStageMap == nullptr) return false;
    const TilePos t = CursorTile();
    targetCol = t.col;
    targetRow = t.row;
    if (gMouseLeft == 0 || GridCell(gStageMap->mapGrid, t.col, t.row) == 0 || !Highlighted(t.col, t.row)) {
        if (!CancelHeld()) return true;
        CancelChoice(*caster);
        return false;
    }

    if (gSpellArea.screenMode == AREA_NONE) {
        const auto holdsAffected = [this](int32_t col, int32_t row) {
            if (!gStageMap->InMap(col, row)) return false;
            const int8_t cell = GridCell(gStageMap->mapGrid, col, row);
            return spellMode == SPELL_PLAYER_ATTACK ? cell >= OCCUPY_ENEMY && cell < OCCUPY_PARTY : cell >= OCCUPY_PARTY;
        };
        bool found = holdsAffected(t.col, t.row);
        const int pairs = gSpellArea.offsetValues / 2;
        for (int i = 0; i < pairs && i < AREA_OFFSET_PAIRS && !found; ++i)
            found = holdsAffected(t.col + AreaOffsetTable[i].col, t.row + AreaOffsetTable[i].row);
        if (!found) return true;  // keep choosing
    }

    if (t.col != caster->col || t.row != caster->row)
        caster->facing = static_cast<uint8_t>(FacingToward(caster->col, caster->row, t.col, t.row, FACING_SLOPE_TILE));
    const MagicRecord* spell = FindMagic(spellId);
    if (spell == nullptr || caster->mp < spell->mpCost) return false;
    caster->mp -= spell->mpCost;
    TakeChoice(*caster, ACTION_CAST, t, false);
    return true;
}

int32_t MagicEffects::PickTargetForAlly(LPPLNODE caster, int32_t entry) {
    if (caster == nullptr) return 0;
    const MagicRecord* spell = PrepareEntry(*this, *caster, entry);
    if (spell == nullptr) return 0;
    const Tile target = spell->kind == MAGIC_ATTACK ? NearestToStrike(EnemyCandidates(), *caster)
                                                    : NearestToHelp(PlayerSideCandidates(), *caster);
    return CastAt(*this, *caster, target, *spell);
}

int32_t MagicEffects::PickTargetForEnemy(LPENNODE caster, int32_t entry) {
    if (caster == nullptr) return 0;
    const MagicRecord* spell = PrepareEntry(*this, *caster, entry);
    if (spell == nullptr) return 0;
    Tile target{false, 0, 0};
    if (spell->kind == MAGIC_ATTACK) {
        target = NearestToStrike(PlayerSideCandidates(), *caster);
        // A screen-wide spell needs no unit in reach: it is aimed below the caster.
        if (!target.found && gSpellArea.screenMode != AREA_NONE) target = {true, caster->col, caster->row + 1};
    } else {
        target = NearestToHelp(EnemyCandidates(), *caster);
    }
    return CastAt(*this, *caster, target, *spell);
}
