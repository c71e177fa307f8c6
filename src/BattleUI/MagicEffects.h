#pragma once
// The spell manager: one spell at a time on the battle map. It remembers the spell being
// prepared and its target, marks its reach, and once the caster's cast animation has run fills
// the affected tiles with animated spell sprites that start in waves, one tile after another;
// when a first-layer sprite ends, the spell strikes the unit on its tile (ResolveSpell).
// MagicEffects.cpp: the lifecycle, preparing and casting. MagicEffectsUpdate.cpp: the sprites
// (update, drawing, nodes, units on tiles). SpellTargeting.cpp: the three target choices.
// SpellImpact.cpp: ResolveSpell.
#include <cstdint>

#include "Engine/CircularList.h"
#include "Units/EnemyUnitRecord.h"
#include "Units/PartyUnitRecord.h"

class Surface;

struct SpellWaves {
    int32_t sinceLast;  // ms since the last wave began
    int32_t untilNext;  // ms until the next wave
    int32_t count;      // waves of the current spell
};
extern SpellWaves gSpellWaves;

// The area of the prepared spell: AreaOffsetTable values in use (0, 8, 24 or 48, two a pair)
// and the screen-wide mode.
enum SpellAreaMode : int32_t {
    AREA_NONE = 0,
    AREA_VIEW = 100,
    AREA_VIEW_EXCEPT_TARGET = 200,
};
struct SpellArea {
    int32_t offsetValues;
    int32_t screenMode;
};
extern SpellArea gSpellArea;

// Three rings of tiles around a spell's target: area 1, 2 and 3 use the first 4, 12 and 24.
struct AreaOffset {
    int32_t col;
    int32_t row;
};
inline constexpr int AREA_OFFSET_PAIRS = 24;
extern const AreaOffset AreaOffsetTable[AREA_OFFSET_PAIRS];

// Who casts and whom the spell strikes, from the caster's tile and the spell's kind.
enum SpellMode : int8_t {
    SPELL_ENEMY_ATTACK = 1,    // an enemy strikes party members and allied units
    SPELL_PLAYER_ATTACK = 2,   // a player-side caster strikes enemies
    SPELL_ENEMY_SUPPORT = 3,   // an enemy helps enemies
    SPELL_PLAYER_SUPPORT = 4,  // a player-side caster helps party members and allied units
};

// One animated sprite of a spell on one tile.
struct SPELLNODE {
    SPELLNODE* next = nullptr;
    SPELLNODE* prev = nullptr;
    Surface* sheet = nullptr;  // owned by MagicEffects::sheets
    double rate = 0;           // frames per millisecond
    double frame = 0;          // 0 until the sprite starts
    double elapsed = 0;        // tenths of a second since its wave began
    int32_t delay = 0;         // tenths of a second after its wave begins before it starts
    int32_t screenX = 0;       // the tile centre on screen when the node was made
    int32_t screenY = 0;
    int32_t col = 0;
    int32_t row = 0;
    int32_t depth = 0;
    int32_t layer = 0;  // only the first layer strikes
    int32_t wave = 0;
    LPPLNODE unit = nullptr;   // party member or allied unit on the tile
    LPENNODE enemy = nullptr;  // enemy on the tile
};

inline constexpr int SPELL_SHEET_SLOTS = 10;

class MagicEffects {
public:
    MagicEffects();
    ~MagicEffects();
    MagicEffects(const MagicEffects&) = delete;
    MagicEffects& operator=(const MagicEffects&) = delete;

    void Update();
    void Draw();
    // Chooses the spell cast from the caster's tile, marks its reach and copies its
    // screen-effect numbers for the stage view.
    void Prepare(int8_t spell, int32_t casterCol, int32_t casterRow);
    // Starts the prepared spell on targetCol, targetRow, or on (col, row) when the target is (0, 0).
    void Cast(int32_t col, int32_t row);
    void AddNode(Surface* sheet, int32_t delay, int32_t col, int32_t row, int32_t layer, int32_t wave);
    void RemoveNode(SPELLNODE* node);
    // The first party member on the tile, else the first allied unit, into the node's `unit`;
    // the first enemy into its `enemy`. True when one was found.
    bool FindUnitAt(SPELLNODE* node, int32_t col, int32_t row);
    bool FindEnemyAt(SPELLNODE* node, int32_t col, int32_t row);

    // A party caster's click on the spell's target tile: false when the choice was cancelled
    // or the MP do not cover the cost, else true (the caster is in ACTION_CAST, or keeps
    // choosing).
    bool PickTargetByCursor(LPPLNODE caster);
    // An allied or enemy caster's target choice for its skill entry: 1 when the cast was paid
    // and the caster is in ACTION_CAST, 0 without a target or MP.
    int32_t PickTargetForAlly(LPPLNODE caster, int32_t skillIndex);
    int32_t PickTargetForEnemy(LPENNODE caster, int32_t skillIndex);

    // Drops every pointer to a unit that is about to be freed.
    void ForgetUnit(const PLNODE* unit);
    void ForgetEnemy(const ENNODE* enemy);

    int32_t idle = 1;
    int8_t spellId = 0;
    int8_t spellMode = 0;
    int32_t targetCol = 0;
    int32_t targetRow = 0;
    int32_t snapshotFilter = 0;  // ColorFilterBlt mode of the spell snapshot; 0 no freeze
    int32_t quakeFilter = 0;     // ColorFilterBlt mode of the quake copy
    int32_t quakePattern = 0;    // row of QuakeTable
    OwningList<SPELLNODE> nodes;
    Surface* sheets[SPELL_SHEET_SLOTS] = {};  // by layer position; a shared layer repeats a pointer
    int32_t wave = 0;

private:
    // Whether the tile is one the spell's mode uses (the area rules of a cast).
    bool UsesAreaTile(int32_t col, int32_t row, bool skipEmpty) const;
    // Nodes for every layer of the spell on the tile, in the current wave; then the next wave.
    void AddWave(int32_t col, int32_t row);
    void LoadSheets();
    // Frees every distinct sheet once and empties the slots.
    void ReleaseSheets();
    void CastAreaView(int32_t c0, int32_t r0, int32_t c1, int32_t r1);
    void CastAreaViewExceptTarget(int32_t c0, int32_t r0, int32_t c1, int32_t r1);
};

extern MagicEffects* gMagicEffects;

// The strike of a spell on the unit standing on a first-layer sprite's tile when the sprite
// ends: `unit` a party member or allied unit, `enemy` an enemy (the other null), `mode` the
// spell's SpellMode.
void ResolveSpell(LPPLNODE unit, LPENNODE enemy, int8_t mode);
