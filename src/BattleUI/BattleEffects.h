#pragma once
// The battle effects manager: hit sparks, numbers, bursts, projectiles and corpses.
// Minimal for now: it keeps the corpse table, lands bow shots at once and ends cast animations
// as they start.
#include <cstdint>

class Surface;

// The kind of an effect handed to SpawnEffect (0..71); the first of each range is named.
enum EffectKind : int32_t {
    FX_HIT = 0,  // 0..6, 8..25 and 71: hit sparks placed by the attacker's facing
    FX_ARROW = 7,
    FX_NUMBER = 37,
    FX_SNOW = 38,
    FX_DEATH = 40,
    FX_PUFF = 41,
    FX_SPARKLE = 42,
    FX_STATUS_UP = 43,  // 43..51
    FX_MISS = 52,
    FX_OK = 53,
    FX_CAST = 54,
    FX_PILLAR = 57,
    FX_ELEMENT = 58,  // 58..63
    FX_BOLT = 64,
    FX_BURST = 65,  // 65..69
    FX_CORPSE = 70,
};

// The cast animation's handshake with the casting unit.
enum CastState : uint8_t {
    CAST_IDLE = 0,
    CAST_RUNNING = 1,  // the cast animation plays
    CAST_DONE = 2,     // it has played: the caster hands the spell over
    CAST_SPELL = 3,    // the spell manager plays the spell
};

struct CorpseRow {
    int32_t frame;  // the dead unit's character type
    int32_t x;      // map pixels
    int32_t y;
};

inline constexpr int32_t MAX_CORPSES = 120;
extern CorpseRow CorpseTable[MAX_CORPSES];
extern int32_t gCorpseCount;      // rows in use
extern int32_t gCorpseLoadCount;  // rows read back from a save file

class BattleEffects {
public:
    BattleEffects();
    ~BattleEffects();
    BattleEffects(const BattleEffects&) = delete;
    BattleEffects& operator=(const BattleEffects&) = delete;

    void Update();
    void DrawCorpses();
    void Draw();
    void SpawnEffect(int32_t x, int32_t y, int32_t value, int32_t kind);
    void AddCorpse(int32_t x, int32_t y, int32_t frame);
    // A bow shot from tile (col, row) at tile (tcol, trow); volley 1 for the arrow rain.
    void LaunchArrow(int32_t col, int32_t row, int32_t tcol, int32_t trow, int32_t volley);
    // The cast animation n (1..6) at map point (x, y); castState runs the handshake.
    void StartSpellAnimation(int32_t x, int32_t y, int32_t n);
    void ClearCorpses();

    Surface* etcSet = nullptr;
    Surface* emotionSet = nullptr;
    uint8_t castState = 0;
};

extern BattleEffects* gBattleEffects;
