// The party's drawing: every member's frame by its action, its trail or flat shadow, the
// statistics bars while the player holds the button, status and acted icons, and the facing
// arrow of a member choosing its facing, whose click also ends that member's move.
#include <algorithm>
#include <cstdint>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/FrameClock.h"
#include "Engine/InputState.h"
#include "Engine/Surface.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Stage/StageScene.h"
#include "Units/CombatAccess.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitBusy.h"
#include "Units/UnitMotion.h"
#include "Units/UnitOverlay.h"

namespace {

using combat::Trunc;

constexpr int32_t kFacingBlock = 21;  // frames per facing; flourish and death follow the four blocks
constexpr int32_t kBarWidth = 24;
constexpr int16_t MODE_PLAIN = 0;
constexpr int16_t MODE_ADDITIVE = 1;
constexpr int16_t MODE_BRIGHT = 4;
constexpr int16_t MODE_BEHIND_SCENERY = 15;
constexpr int16_t MODE_TINT = 32;
constexpr int16_t MODE_FLAT_SHADOW = 33;

// Frames of the etc set: the hold marker (45 + animation phase), the bar frame and its three
// bars.
constexpr uint32_t kHoldMarkerFrame = 45;
constexpr uint32_t kBarFrame = 61;
constexpr uint32_t kHpBarFrame = 63;
constexpr uint32_t kMpBarFrame = 64;
constexpr uint32_t kExpBarFrame = 65;

// How a member's frame is chosen this frame.
enum class Look { InFacing, Whole, SkillSprite, Hidden };

struct Pose {
    Look look;
    int32_t frame;  // inside the facing block for Look::InFacing
};

int32_t IdleFrame(double frame) {
    const int32_t t = Trunc(frame);
    return frame < 3 ? t : t - 2;  // 0, 1, 2, 1
}

Pose PoseOf(const PLNODE& u) {
    const int32_t t = Trunc(u.frame);
    const bool variantB = u.attackVariant == ATTACK_VARIANT_B;
    switch (u.action) {
    case ACTION_IDLE:
        if (u.status == STATUS_FREEZE) return {Look::InFacing, 8};
        if (u.status == STATUS_PARALYSIS) return {Look::InFacing, 0};
        return {Look::InFacing, IdleFrame(u.frame)};
    case ACTION_WALK:
    case ACTION_RISE:
    case ACTION_LAND:
        return {Look::InFacing, t + 3 >= 6 ? 3 : t + 3};
    case ACTION_ATTACK:
    case ACTION_COUNTER:
    case ACTION_AI_ATTACK:
        return {Look::InFacing, variantB ? std::min(t + 14, 18) : std::min(t + 9, 13)};
    case ACTION_HIT:
    case ACTION_SPELL_STRUCK:
    case ACTION_HIT_COUNTER:
        return {Look::InFacing, 7};
    case ACTION_DODGE:
        return {Look::InFacing, 6};
    case ACTION_CAST:
        return {gSpellSnapshotPending == 1 ? Look::Hidden : Look::InFacing, t + 19};
    case ACTION_DYING:
        return {Look::Whole, std::min(t + 89, 93)};
    case ACTION_FLOURISH:
        return {Look::Whole, std::min(t + 84, 88)};
    case ACTION_SKILL:
    case ACTION_CAST_MOTION:
        return {gSpellSnapshotPending == 1 ? Look::Hidden : Look::SkillSprite, 0};
    default:
        // The choices, the special-attack announcement, the end of an item use, and the
        // values no rule gives a member stand in the idle cycle.
        return {Look::InFacing, IdleFrame(u.frame)};
    }
}

int32_t TranseMark(const PLNODE& u) {
    return gStageMap != nullptr ? GridCell(gStageMap->transeInfo, u.col, u.row) : 0;
}

// The pixels of a 24-pixel bar that stay visible: 24 x value / maximum in whole numbers (the
// party's own form of the bar), none for a maximum of 0 or less, never outside the bar.
int32_t BarLength(int64_t value, int64_t maximum) {
    if (maximum <= 0) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(kBarWidth * value / maximum, 0, kBarWidth));
}

void QueueBar(int32_t depth, int32_t x, int32_t y, uint32_t frame, int32_t length, Surface* set) {
    QueueDrawPart(MODE_PLAIN, depth, x, y, 0, 0, -(kBarWidth - length), 0, frame, set);
}

// The bars and buff countdowns shown over every member while the player holds the button.
void QueueStatistics(const PLNODE& u, int32_t sx, int32_t sy) {
    Surface* set = gBattleEffects != nullptr ? gBattleEffects->etcSet : nullptr;
    if (set == nullptr) return;
    QueueDraw(MODE_PLAIN, 830, sx, sy - 57, kHoldMarkerFrame + static_cast<uint32_t>(Trunc(gAnimPhase)), set);
    QueueDraw(MODE_PLAIN, 800, sx, sy, kBarFrame, set);
    QueueBar(810, sx, sy, kHpBarFrame, BarLength(u.hp, u.maxHp), set);
    QueueBar(820, sx, sy, kMpBarFrame, BarLength(u.mp, u.maxMp), set);
    QueueBar(830, sx, sy, kExpBarFrame, BarLength(u.experience, 100), set);
    QueueBuffIcons(u, sx, sy);
}

void QueueActedMarker(const PLNODE& u, const StageMap& map) {
    Surface* set = gBattleEffects != nullptr ? gBattleEffects->eSet : nullptr;
    if (set == nullptr || u.acted == 0 || u.action != ACTION_IDLE) return;
    const int32_t x = Trunc(u.x - map.cameraX) - 10;
    const int32_t y = Trunc(u.y - map.cameraY);
    const int16_t mode = TranseMark(u) > 2 ? MODE_BEHIND_SCENERY : MODE_PLAIN;
    QueueDraw(mode, y + 3, x, y, static_cast<uint32_t>(Trunc(u.actedPhase)), set);
}

}  // namespace

void PartyUnitGroup::Draw() {
    for (PLNODE* unit : units) {
        if (unit->action != ACTION_IDLE) gUnitBusy = 1;
        DrawMember(*unit);
        if (unit->action == ACTION_CHOOSE_FACING) ChooseFacing(*unit);
    }
}

void PartyUnitGroup::DrawMember(PLNODE& u) {
    if (gStageMap == nullptr || u.sprites == nullptr) return;
    const StageMap& map = *gStageMap;
    const Pose pose = PoseOf(u);
    if (pose.look == Look::Hidden) return;
    if (pose.look == Look::SkillSprite) {
        DrawSkillSprite(&u);
        return;
    }
    int32_t f = pose.frame;
    if (pose.look == Look::InFacing) {
        // A member placed facing 0 (the victory rules do) has no facing block to draw from.
        if (u.facing < DIR_UP || u.facing > DIR_RIGHT) return;
        f += (u.facing - 1) * kFacingBlock;
    }

    Surface* sprites = u.sprites;
    int32_t sx = 0;
    int32_t sy = 0;
    if (!FrameOnScreen(sprites, f, u.x, u.y - u.height, sx, sy)) return;

    int16_t mode = MODE_PLAIN;
    const int32_t mark = TranseMark(u);
    if (u.action == ACTION_CAST) {
        mode = MODE_BRIGHT;
    } else if (mark >= 3 || (mark == 2 && u.action == ACTION_WALK)) {
        mode = MODE_BEHIND_SCENERY;
    }

    const auto frame = static_cast<uint32_t>(f);
    if (u.trailOn == 0) {
        QueueDraw(mode, sy, sx, sy, frame, sprites);
        QueueDraw(MODE_FLAT_SHADOW, sy, sx, sy - 2, frame, sprites);
    } else {
        for (int i = 6; i > 0; --i) {
            u.trailRects[i] = u.trailRects[i - 1];
            u.trailFrames[i] = u.trailFrames[i - 1];
        }
        u.trailRects[0] = {sx, sy, 0, 0};
        u.trailFrames[0] = f;
        QueueDraw(mode, sy, sx, sy, frame, sprites);
        for (int i : {1, 3, 6}) {
            const TrailRect& r = u.trailRects[i];
            QueueDraw(MODE_TINT, r.top, r.left, r.top, static_cast<uint32_t>(u.trailFrames[i]), sprites);
        }
    }

    if (gBattleMenu != nullptr && gBattleMenu->holdTime > 200) QueueStatistics(u, sx, sy);
    QueueStatusIcon(u.status, u.statusPhase, Trunc(u.x - map.cameraX), Trunc(u.y - u.height - map.cameraY));
    QueueActedMarker(u, map);
}

void PartyUnitGroup::ChooseFacing(PLNODE& u) {
    if (gStageMap == nullptr || gBattleMenu == nullptr) return;
    const int32_t ax = Trunc(u.x - gStageMap->cameraX);
    const int32_t ay = Trunc(u.y - 45 - gStageMap->cameraY);
    const auto direction =
        static_cast<uint8_t>(FacingToward(ax, ay, gBattleMenu->cursorX, gBattleMenu->cursorY, FACING_SLOPE_CHOICE));
    u.facing = direction;
    if (gMouseLeft != 0 && gMouseLeftPrev == 0) {
        u.action = ACTION_IDLE;
        inputReady = 1;
        u.savedFacing = u.facing;
        selected = nullptr;
        CloseAction(&u);
        u.acted = 1;
    }
    QueueDraw(MODE_ADDITIVE, ay + 100, ax, ay, direction, arrowSprites);
}
