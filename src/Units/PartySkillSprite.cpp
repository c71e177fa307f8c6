// The sprite set of a party member's special attack (which also serves the casting motion of
// spells) and its drawing with the afterimage trail.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Units/PartySkillTables.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int kCasterTypeA = 3;  // these two types play one casting set whatever the attack
constexpr int kCasterTypeB = 4;
constexpr int32_t kCasterSetA = 15;
constexpr int32_t kCasterSetB = 16;
constexpr int kArcherType = 6;  // the arrow rain loops four frames
constexpr int kTrailShift = 15;

bool PlaysAsSkill(int32_t n) { return n < 14 || n == 22 || n == 23; }

}  // namespace

void PartyUnitGroup::LoadSkillSprite(LPPLNODE unit, uint8_t id) {
    if (unit == nullptr) return;
    // A spell's casting motion is entered from the cast; the set's number never turns it into
    // a special attack, which would leave the prepared spell uncast.
    const bool casting = unit->action == ACTION_CAST;
    int32_t n = skillSpriteNumber;
    bool single = false;
    if (id != 0) {
        n = id;
        if (const PartySkillRow* row = PartySkillOf(id)) {
            n = row->spriteNumber;
            single = row->singleFacing != 0;
        }
    }
    if (unit->type == kCasterTypeA || unit->type == kCasterTypeB) {
        n = unit->type == kCasterTypeA ? kCasterSetA : kCasterSetB;
        single = true;
    }
    skillSpriteNumber = n;

    char name[64];
    std::snprintf(name, sizeof name, ".\\Common\\_skill\\s%02d_%d.kvs", static_cast<int>(n),
                  single ? 1 : static_cast<int>(unit->facing));
    DeleteSurface(skillSprites);  // normally gone with the previous action already
    skillSprites = new Surface(std::string(name), 1);

    unit->frame = 0;
    unit->action = !casting && PlaysAsSkill(n) ? ACTION_SKILL : ACTION_CAST_MOTION;
}

void PartyUnitGroup::DrawSkillSprite(LPPLNODE unit) {
    if (unit == nullptr || skillSprites == nullptr || gStageMap == nullptr) return;
    PLNODE& u = *unit;
    Surface& set = *skillSprites;
    int32_t f = static_cast<int32_t>(u.frame);
    if (u.type == kArcherType) f %= 4;

    const int32_t ox = set.GetFrameOffsetX(f);
    const int32_t oy = set.GetFrameOffsetY(f);
    int32_t sx = static_cast<int32_t>(u.x - ox - gStageMap->cameraX);
    int32_t sy = static_cast<int32_t>(u.y - oy - gStageMap->cameraY);
    if (sx >= 640 || sx + set.GetFrameWidth(f) < 0 || sy >= 480 || sy + set.GetFrameHeight(f) < 0) return;
    sx += ox;
    sy += oy;
    const auto frame = static_cast<uint32_t>(f);

    if (u.action == ACTION_CAST_MOTION) {
        QueueDraw(DRAW_BRIGHTEN, sy + 20, sx, sy, frame, skillSprites);
        return;
    }
    for (int i = kTrailShift; i > 0; --i) {
        u.trailRects[i] = u.trailRects[i - 1];
        u.trailFrames[i] = u.trailFrames[i - 1];
    }
    u.trailRects[0] = {sx, sy, 0, 0};
    u.trailFrames[0] = f;

    if (u.trailOn == 0) {
        QueueDraw(DRAW_PLAIN, sy + 20, sx, sy, frame, skillSprites);
        QueueDraw(DRAW_SHADOW, sy + 20, sx, sy, frame, skillSprites);
        return;
    }
    const auto at = [&u](int entry) { return u.trailRects[entry]; };
    QueueDraw(DRAW_PLAIN, at(0).top + 20, at(0).left, at(0).top, frame, skillSprites);
    // Three afterimages from older positions, each sorted by a still older one.
    static const int kImages[3][2] = {{2, 5}, {3, 7}, {5, 12}};
    for (const auto& image : kImages) {
        const TrailRect r = at(image[0]);
        QueueDraw(DRAW_TINT, at(image[1]).top + 20, r.left, r.top, static_cast<uint32_t>(u.trailFrames[image[0]]),
                  skillSprites);
    }
}
