/*
 * Takes one spell from choice to launch. Prepare reads the spell's record, marks its reach and
 * works out the casting side and kind; Cast then loads the sheets, lays sprite waves on the target
 * and the affected tiles, and hands over to Update by clearing idle. Prepare has to come first,
 * since Cast relies on the spellId, spellMode and gSpellArea it left behind. The wave member
 * counts waves while Cast lays them, then is reset to track the wave being played. Sprites only
 * borrow their sheets; the manager owns and frees them.
 */
#include "BattleUI/MagicEffects.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "BattleUI/BattleEffects.h"
#include "Engine/FatalError.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/BattleCommand.h"
#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Stage/StageView.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CombatAccess.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"

MagicEffects* gMagicEffects = nullptr;
SpellWaves gSpellWaves = {};
SpellArea gSpellArea = {};

namespace {

// The wait before wave 1. Wave 0 needs none, because its number already equals the reset counter;
// later gaps are drawn at random in Update.
constexpr int32_t kFirstWaveMs = 40;
constexpr int32_t kSharedSheet = 100;  // a sheet number from here on reuses layer (number - 100)
constexpr int32_t kViewCols = 12;
constexpr int32_t kViewRows = 11;
constexpr int32_t kRandomViewTiles = 20;
constexpr int8_t kDrainAllMp = 6;
constexpr int8_t kHurtAll = 14;
constexpr int8_t kHealAll = 2;

// These three tests split the cell codes by range: 1 to just below OCCUPY_ENEMY is free floor,
// from there to just below OCCUPY_PARTY an enemy, and OCCUPY_PARTY upwards the player's side. A
// cell of 0 passes none of them.
bool HoldsEnemy(int8_t cell) { return cell >= OCCUPY_ENEMY && cell < OCCUPY_PARTY; }
bool HoldsPlayerSide(int8_t cell) { return cell >= OCCUPY_PARTY; }
bool IsEmptyFloor(int8_t cell) { return cell >= 1 && cell < OCCUPY_ENEMY; }

int8_t CellAt(int32_t col, int32_t row) { return GridCell(gStageMap->mapGrid, col, row); }

const MagicRecord* SpellOf(int8_t id) { return FindMagic(id); }

// Every party member, then every allied unit.
template <class Fn>
void ForEachPlayerSideUnit(Fn fn) {
    if (gPartyUnitGroup != nullptr)
        for (LPPLNODE unit : gPartyUnitGroup->units) fn(*unit);
    if (gAllyUnitGroup != nullptr)
        for (LPPLNODE unit : gAllyUnitGroup->units) fn(*unit);
}

void PlaySpellSound(const MagicRecord& spell) {
    if (gSoundManager != nullptr) gSoundManager->Play(spell.sound);
}

}  // namespace

MagicEffects::MagicEffects() = default;

MagicEffects::~MagicEffects() {
    nodes.Clear();
    ReleaseSheets();
}

void MagicEffects::Prepare(int8_t spell, int32_t col, int32_t row) {
    const MagicRecord* found = SpellOf(spell);
    if (found == nullptr) return;  // no such spell: nothing is prepared
    const MagicRecord& record = *found;
    spellId = spell;
    int32_t area = record.area;
    // Each tile offset takes two values, so area 2 gives 24 values, which Cast halves to 12 tiles.
    // Areas 4 and 5 work on the view instead: they leave offsetValues at 0 and reach InitMagicTile
    // as area 0.
    gSpellArea.offsetValues = area == 1 ? 8 : area == 2 ? 24 : area == 3 ? 48 : 0;
    gSpellArea.screenMode = area == 4 ? AREA_VIEW : area == 5 ? AREA_VIEW_EXCEPT_TARGET : AREA_NONE;
    if (area == 4 || area == 5) area = 0;

    if (gStageMap != nullptr) gStageMap->InitMagicTile(col, row, record.range, area, 0);
    wave = 0;
    snapshotFilter = record.snapshotFilter;
    quakeFilter = record.quakeFilter;
    quakePattern = record.quakePattern;

    // The caster's tile tells its side: below 20 an enemy.
    const int8_t cell = gStageMap != nullptr ? GridCell(gStageMap->mapGrid, col, row) : 0;
    const bool attack = record.kind == MAGIC_ATTACK;
    if (cell < OCCUPY_PARTY) spellMode = attack ? SPELL_ENEMY_ATTACK : SPELL_ENEMY_SUPPORT;
    else spellMode = attack ? SPELL_PLAYER_ATTACK : SPELL_PLAYER_SUPPORT;
}

void MagicEffects::ReleaseSheets() {
    for (int k = 0; k < SPELL_SHEET_SLOTS; ++k) {
        Surface* sheet = sheets[k];
        if (sheet == nullptr) continue;
        // A shared layer repeats an earlier slot's pointer: free it once, at its last slot.
        for (int j = 0; j < SPELL_SHEET_SLOTS; ++j)
            if (j != k && sheets[j] == sheet) sheets[j] = nullptr;
        DeleteSurface(sheets[k]);
    }
}

void MagicEffects::LoadSheets() {
    const MagicRecord& spell = *SpellOf(spellId);
    // The clamp keeps a record's count inside its layers array. AddWave applies the same limit, so
    // it uses just the slots filled here.
    const int layers = std::clamp(spell.layerCount, 0, MAGIC_LAYER_SLOTS);
    for (int k = 0; k < layers; ++k) {
        const int32_t number = spell.layers[k].sheet;
        if (number >= kSharedSheet) {
            // Number 102 points this layer at slot 2's sheet, which must belong to an earlier
            // layer to be loaded by now. A number of 110 or more gives a null sheet; its nodes
            // draw nothing but still run their course.
            const int32_t source = number - kSharedSheet;
            sheets[k] = source < SPELL_SHEET_SLOTS ? sheets[source] : nullptr;
            continue;
        }
        // Only a slot no other slot shares is freed: the sheets of an idle manager are empty.
        bool shared = false;
        for (int j = 0; j < SPELL_SHEET_SLOTS; ++j) shared = shared || (j != k && sheets[j] == sheets[k]);
        if (!shared) DeleteSurface(sheets[k]);
        char name[64];
        std::snprintf(name, sizeof name, ".\\Common\\Magic\\magic%02d.kvs", static_cast<int>(number));
        sheets[k] = new Surface(std::string(name), 1);
        if (sheets[k]->GetSurface() == nullptr) FatalError("magicSurface Create failed.");
    }
}

void MagicEffects::AddWave(int32_t col, int32_t row) {
    const MagicRecord& spell = *SpellOf(spellId);
    const int layers = std::clamp(spell.layerCount, 0, MAGIC_LAYER_SLOTS);
    // The layers on a tile share one wave number and differ only in delay, so they are timed from
    // the same moment. Raising wave afterwards makes the next tile start later.
    for (int k = 0; k < layers; ++k) AddNode(sheets[k], spell.layers[k].delay, col, row, k, wave);
    ++wave;
}

bool MagicEffects::UsesAreaTile(int32_t col, int32_t row, bool skipEmpty) const {
    if (!gStageMap->InMap(col, row)) return false;
    const int8_t cell = CellAt(col, row);
    switch (spellMode) {
    case SPELL_ENEMY_ATTACK:
    case SPELL_PLAYER_ATTACK: {
        const bool blocked = spellMode == SPELL_ENEMY_ATTACK ? HoldsEnemy(cell) : HoldsPlayerSide(cell);
        if (cell == 0 || blocked) return false;
        // With skipEmpty, a roll of 0 to 4 drops the tile, so about half of the empty floor is
        // left out. Tiles holding a foe are kept without a roll.
        return !(skipEmpty && IsEmptyFloor(cell) && Rand() % 10 < 5);
    }
    case SPELL_ENEMY_SUPPORT: return HoldsEnemy(cell);
    case SPELL_PLAYER_SUPPORT: return HoldsPlayerSide(cell);
    default: return false;
    }
}

void MagicEffects::Cast(int32_t col, int32_t row) {
    const MagicRecord* found = SpellOf(spellId);
    if (found == nullptr || gStageMap == nullptr) return;
    const MagicRecord& spell = *found;
    // Commands from BCMD_STAGE_SEQUENCE upwards take precedence over a spell and stay in force.
    if (gBattleCommand < BCMD_STAGE_SEQUENCE) gBattleCommand = BCMD_NONE;
    gStageMap->frozen = 0;
    idle = 0;
    // (0, 0) doubles as "no target chosen", the state Update restores when a spell ends.
    if (targetCol == 0 && targetRow == 0) {
        targetCol = col;
        targetRow = row;
    }
    const int32_t tc = targetCol;
    const int32_t tr = targetRow;

    // The centre: a target off the map (the tile below a caster on the last row, a boss's
    // fixed tile on a small map) gets no sprite; the area around it is clipped tile by tile.
    const int8_t centreCell = CellAt(tc, tr);
    bool centre = gStageMap->InMap(tc, tr);
    // An enemy attack falls to the default and shows its centre on whatever map tile was targeted.
    // A player attack refuses only its own side, so empty floor will do, while support needs a
    // unit of the caster's side there.
    switch (spellMode) {
    case SPELL_PLAYER_ATTACK: centre = centre && !HoldsPlayerSide(centreCell); break;
    case SPELL_PLAYER_SUPPORT: centre = centre && HoldsPlayerSide(centreCell); break;
    case SPELL_ENEMY_SUPPORT: centre = centre && HoldsEnemy(centreCell); break;
    default: break;
    }

    // The sheets must be in place before the first AddWave, which copies their pointers into the
    // nodes.
    LoadSheets();
    wave = 0;
    if (centre) AddWave(tc, tr);

    const int32_t c0 = combat::Trunc(gStageMap->cameraX) / TILE_WIDTH;
    const int32_t r0 = combat::Trunc(gStageMap->cameraY) / TILE_HEIGHT;
    // The end bounds are exclusive and stop at the map edge: with c0 = 5 on a map of 15 columns,
    // c1 is min(17, 15) = 15, so columns 5 to 14 are scanned.
    const int32_t c1 = std::min(c0 + kViewCols, gStageMap->cols);
    const int32_t r1 = std::min(r0 + kViewRows, gStageMap->rows);
    switch (gSpellArea.screenMode) {
    case AREA_VIEW: CastAreaView(c0, r0, c1, r1); break;
    case AREA_VIEW_EXCEPT_TARGET: CastAreaViewExceptTarget(c0, r0, c1, r1); break;
    default: {
        const int pairs = std::clamp(gSpellArea.offsetValues / 2, 0, AREA_OFFSET_PAIRS);
        const bool skipEmpty = gSpellArea.offsetValues == 48;
        for (int i = 0; i < pairs; ++i) {
            const int32_t c = tc + AreaOffsetTable[i].col;
            const int32_t r = tr + AreaOffsetTable[i].row;
            if (UsesAreaTile(c, r, skipEmpty)) AddWave(c, r);
        }
        break;
    }
    }

    PlaySpellSound(spell);
    StartQuake();
    // The count is final only here, after the last AddWave. If no tile was used it is 0, and the
    // next Update finds no nodes and ends the spell.
    gSpellWaves.count = wave;
    wave = 0;
    gSpellWaves.sinceLast = 0;
    gSpellWaves.untilNext = kFirstWaveMs;
}

void MagicEffects::CastAreaView(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    const bool attack = spellMode == SPELL_ENEMY_ATTACK || spellMode == SPELL_PLAYER_ATTACK;
    for (int32_t r = r0; r < r1; ++r) {
        for (int32_t c = c0; c < c1; ++c) {
            const int8_t cell = CellAt(c, r);
            if ((spellMode == SPELL_ENEMY_ATTACK && HoldsPlayerSide(cell)) ||
                (spellMode == SPELL_PLAYER_ATTACK && HoldsEnemy(cell)))
                AddWave(c, r);
        }
    }
    // The effects tied to a spell id act at once and directly on the units, without waiting for a
    // sprite to end, and they reach units outside the view too.
    if (spellId == kDrainAllMp) ForEachPlayerSideUnit([](PLNODE& unit) { unit.mp = 0; });
    if (spellId == kHurtAll) {
        ForEachPlayerSideUnit([](PLNODE& unit) {
            // The loss is 100 to 199. A unit with 120 HP and a loss of 150 would fall to -30, so
            // it is set to 0 and starts dying, while SpawnNumber still gets the full 150.
            const int32_t loss = 100 + Rand() % 100;
            unit.hp = combat::AddClamped(unit.hp, -static_cast<int64_t>(loss));
            if (unit.hp <= 0) {
                unit.hp = 0;
                unit.action = ACTION_DYING;
            }
            combat::SpawnNumber(unit, loss, 14);
        });
    }
    for (int i = 0; i < kRandomViewTiles; ++i) {
        // Picks from the 10 by 10 tiles at the view's corner without regard to c1 and r1;
        // UsesAreaTile turns down those off the map.
        const int32_t c = c0 + Rand() % 10;
        const int32_t r = r0 + Rand() % 10;
        if (attack && UsesAreaTile(c, r, false)) AddWave(c, r);
    }
}

void MagicEffects::CastAreaViewExceptTarget(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    for (int32_t r = r0; r < r1; ++r) {
        for (int32_t c = c0; c < c1; ++c) {
            // Cast has already laid the target's wave, and a second one would strike the same unit
            // again.
            if (c == targetCol && r == targetRow) continue;
            const int8_t cell = CellAt(c, r);
            if ((spellMode == SPELL_ENEMY_SUPPORT && HoldsEnemy(cell)) ||
                (spellMode == SPELL_PLAYER_SUPPORT && HoldsPlayerSide(cell)))
                AddWave(c, r);
        }
    }
    // This fills the target's HP as well, at the moment of casting.
    if (spellId == kHealAll) ForEachPlayerSideUnit([](PLNODE& unit) { unit.hp = unit.maxHp; });
}

// The sprite itself plays on. Clearing the pointer does not cancel its strike, because Update
// looks up the tile afresh when the sprite ends.
void MagicEffects::ForgetUnit(const PLNODE* unit) {
    if (unit == nullptr) return;
    for (SPELLNODE* node : nodes)
        if (node->unit == unit) node->unit = nullptr;
}

void MagicEffects::ForgetEnemy(const ENNODE* enemy) {
    if (enemy == nullptr) return;
    for (SPELLNODE* node : nodes)
        if (node->enemy == enemy) node->enemy = nullptr;
}
