#pragma once
// The screen placement and overlays that every computer-controlled unit shows over its sprite: the HP and MP bars
// while the player holds the button on empty ground, and the status icon. Both come from the
// battle effects' sets and draw nothing while those are not loaded.
#include <cstdint>

class Surface;
struct PLNODE;
class StageMap;

// The HP or MP bar's cut from its right edge: 24 - int(value / maximum * 24) in doubles,
// clamped to 0..24 (a maximum of 0 or less shows an empty bar).
int32_t BarCut(int32_t value, int32_t maximum);

// The bar frame (62, depth 800) and the HP and MP bars (63 and 64, depths 810 and 820) at the
// feet point; with a marker frame of 0 or more, also that frame 57 pixels higher (depth 830).
void QueueUnitBars(int32_t sx, int32_t sy, int32_t hp, int32_t maxHp, int32_t mp, int32_t maxMp,
                   int32_t markerFrame);

// The frame of status 1..4's icon (16, 22, 28, 34 + the icon's animation frame), or -1 when
// the status has none or the frame leaves 16..39.
int32_t StatusIconFrame(int32_t status, double iconFrame);

// One countdown icon per active buff of the unit (pairs 0..4, expiry not 0): frame base + 3 -
// (expiry - turn), bases 66, 69, 72, 75, 78, at the feet point, depth 800.
void QueueBuffIcons(const PLNODE& unit, int32_t sx, int32_t sy);

// The icon of status 1..4 (frames 16, 22, 28, 34 + the icon's frame while within 16..39), at
// (x, y) on screen, depth y + 50.
void QueueStatusIcon(int32_t status, double iconFrame, int32_t x, int32_t y);

// The feet point on screen (sx, sy) of frame n of the set drawn at map point (x, y); false when
// the set lacks the frame or the frame lies wholly off the screen.
bool FrameOnScreen(const Surface* set, int32_t n, double x, double y, int32_t& sx, int32_t& sy);

// The draw mode of a unit's body on tile (col, row): brightened while casting, else translucent
// where the scenery covers the tile (more than 2, or more than 1 while walking), else plain.
int16_t UnitBodyDrawMode(const StageMap& map, bool casting, bool walking, int32_t col, int32_t row);

// The special-attack mark (the stage name set's frame gSkillMarkFrame, additive, depth 0) at the
// unit's feet point clamped to the screen, while the camera zooms in on a unit starting its
// special attack that stands at least partly on the screen.
void QueueSkillMark(const StageMap& map, bool skillStarting, int32_t sx, int32_t sy);

// The current frame of a special attack from the party group's skill sprite set at map point
// (x, y), depth 20 below its feet point.
void QueueSkillSprite(double x, double y, double frame);
