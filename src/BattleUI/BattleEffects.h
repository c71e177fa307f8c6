#pragma once
// The battle effects manager: the short-lived visuals of a battle that are not units or spell
// waves (hit sparks, floating numbers, bursts, marks, icons, snow, the cast animation, arrows and
// bolts in flight) and the corpses left on the map, kept in one list that is aged every frame
// and drawn or queued after the frame's draw queue has been flushed.
#include <cstdint>
#include <vector>

#include "Engine/CircularList.h"
#include "Platform/Video.h"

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
    FX_STATUS_UP = 43,  // 43..51; 43 is the level-up icon
    FX_STATUS_UP_LAST = 51,
    FX_MISS = 52,
    FX_OK = 53,
    FX_CAST = 54,
    FX_PILLAR = 57,
    FX_ELEMENT = 58,  // 58..63
    FX_ELEMENT_LAST = 63,
    FX_BOLT = 64,
    FX_BURST = 65,  // 65..69
    FX_BURST_LAST = 69,
    FX_CORPSE = 70,
    FX_HIT_LAST = 71,
    FX_UNKNOWN = 255,  // a kind outside 0..71, as a node keeps it
};

// The handshake between a casting unit and the cast animation (castState).
enum CastState : uint8_t {
    CAST_IDLE = 0,     // no cast under way
    CAST_RUNNING = 1,  // the cast animation plays
    CAST_DONE = 2,     // it has played; the caster hands the spell on
    CAST_SPELL = 3,    // the spell manager runs the spell
};

inline constexpr int EFFECT_PATH_POINTS = 101;
inline constexpr int EFFECT_TRAIL_SLOTS = 20;

// One effect, a node of BattleEffects::effects.
struct EFFECTNODE {
    EFFECTNODE* next = nullptr;
    EFFECTNODE* prev = nullptr;
    uint8_t kind = 0;  // EffectKind
    double x = 0;      // map pixels
    double y = 0;
    double rate = 0;  // timer frames per millisecond
    double startX = 0;  // projectiles: the launch tile centre
    double startY = 0;
    // FX_HIT attacker facing, FX_NUMBER digit style, FX_SPARKLE follow-up, FX_CAST cast number,
    // projectiles the shooter's facing.
    int32_t value = 0;
    char digits[5] = {};  // FX_NUMBER: one to four digit characters
    double timer = 0;     // frame clock; projectiles their direction frame, corpses their frame
    double vx = 0;        // FX_SNOW drift per millisecond; projectiles the target point
    double vy = 0;
    double pathX[EFFECT_PATH_POINTS] = {};
    double pathY[EFFECT_PATH_POINTS] = {};
    PlatRect trailRect[EFFECT_TRAIL_SLOTS] = {};  // screen boxes of the last draws
    int32_t trailFrame[EFFECT_TRAIL_SLOTS] = {};
    int32_t frameCount = 0;  // FX_HIT: frames of the spark
    int32_t pathIndex = 0;
    int32_t volley = 0;    // FX_ARROW: 1 for an arrow of the arrow rain
    int32_t pathStep = 0;  // path points per update
    int32_t trailCount = 0;  // projectiles: draws recorded in the trail, up to 16
};
using LPEFFECTNODE = EFFECTNODE*;

struct CorpseRow {
    int32_t frame;  // the dead unit's character type
    int32_t x;      // map pixels
    int32_t y;
};

inline constexpr int32_t MAX_CORPSES = 120;
extern CorpseRow CorpseTable[MAX_CORPSES];
extern int32_t gCorpseCount;      // rows in use
extern int32_t gCorpseLoadCount;  // rows read back from a save file

// The Bernstein basis polynomial b(n, i) at t, which the projectile paths are built from.
double BernsteinBasis(int n, int i, double t);

class BattleEffects {
public:
    BattleEffects();
    ~BattleEffects();
    BattleEffects(const BattleEffects&) = delete;
    BattleEffects& operator=(const BattleEffects&) = delete;

    void SpawnEffect(int32_t x, int32_t y, int32_t value, int32_t kind);
    void Update();
    void RemoveNode(LPEFFECTNODE node);
    void RemoveAll();

    // Queues the corpses (before the units queue theirs) and draws or queues the rest (after the flush).
    void DrawCorpses();
    void Draw();

    void LaunchArrow(int32_t col, int32_t row, int32_t tcol, int32_t trow, int32_t volley);
    void LaunchBolt(int32_t col, int32_t row, int32_t tcol, int32_t trow);
    void SpawnSkillBurst(int32_t x, int32_t y, int32_t kind);
    void StartSpellAnimation(int32_t x, int32_t y, int32_t n);
    void AddCorpse(int32_t x, int32_t y, int32_t frame);
    void ClearCorpses();

    Surface* etcSet = nullptr;
    Surface* emotionSet = nullptr;
    Surface* eSet = nullptr;
    Surface* statusUpSet = nullptr;
    Surface* numberSet = nullptr;
    Surface* snowPicture = nullptr;
    Surface* dieSet = nullptr;
    Surface* starSet = nullptr;
    Surface* castSet = nullptr;  // the cast animation loaded last; null before the first cast
    Surface* hitSet = nullptr;
    Surface* okMissSet = nullptr;
    Surface* pillarSet = nullptr;
    Surface* arrowTrailSet = nullptr;
    Surface* burstSet = nullptr;  // the skill burst set loaded last; null before the first burst
    Surface* corpseSet = nullptr;
    Surface* rainSet = nullptr;  // loaded and kept, never drawn
    OwningList<EFFECTNODE> effects;  // newest first
    uint8_t itemEffectPending = 0;   // 1 while the sparkle of a used item runs
    uint8_t castState = CAST_IDLE;
    int32_t burstKind = 0;  // the kind whose set burstSet holds, 0 for none

private:
    // A node of the kind at (x, y) with the default clock rate, not yet linked in.
    static LPEFFECTNODE NewNode(int32_t x, int32_t y, int32_t kind);
    void Fly(LPEFFECTNODE node);
    void Land(LPEFFECTNODE node);
    void EndSparkle(LPEFFECTNODE node);
    void DrawHit(const EFFECTNODE& node);
    void DrawProjectile(EFFECTNODE& node);
    void DrawNumber(const EFFECTNODE& node);
    void DrawSnow(const EFFECTNODE& node);
    // A replaced cast or burst set may still be named by requests queued last frame; it is freed
    // at the next Draw, which runs after the flush that drew them.
    void Retire(Surface*& set);

    std::vector<Surface*> retiredSets_;
};

extern BattleEffects* gBattleEffects;

// Puts back the corpses of a loaded save (rows 0 to gCorpseLoadCount - 1, at most 120) on the
// manager of the new stage scene.
void ReplaySavedCorpses(BattleEffects& effects);
