#include <algorithm>

#include "BattleUI/BattleEffectTables.h"
#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleEffectsInternal.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Surface.h"
#include "Engine/Random.h"
#include "Hardware/SoundManager.h"

namespace {

int32_t Whole(double timer) { return static_cast<int32_t>(timer); }

}  // namespace

void BattleEffects::Update() {
    // The clocks take at most 30 ms a frame; the drift takes the whole frame time.
    const double dt = std::min<uint32_t>(gFrameDelta, 30);
    // The walk notes each node's successor first, so a node may be removed where it stands;
    // nodes spawned meanwhile go in front of the walk and age from the next frame.
    for (EFFECTNODE* node : effects) {
        const int kind = node->kind;
        node->timer += dt * (kind == FX_SPARKLE ? 0.025 : node->rate);
        // A projectile holds its target in vx, vy; its path places it below.
        if (!IsProjectileKind(kind)) {
            node->x += gFrameDelta * node->vx;
            node->y += gFrameDelta * node->vy;
        }

        bool ended = false;
        if (IsHitKind(kind)) {
            ended = node->timer >= node->frameCount;
        } else if (IsStatusUpKind(kind)) {
            ended = node->timer >= 35;
        } else if (IsElementKind(kind)) {
            ended = node->timer >= 5;
        } else if (IsBurstKind(kind)) {
            const int32_t frames = burstSet != nullptr ? static_cast<int32_t>(burstSet->GetFrameCount()) : 0;
            ended = Whole(node->timer) > frames - 1;
        } else {
            switch (kind) {
            case FX_NUMBER:
            case FX_MISS: ended = node->timer >= 16; break;
            case FX_OK: ended = node->timer >= 19; break;
            case FX_DEATH: ended = node->timer >= 13; break;
            case FX_PUFF: ended = node->timer >= 5; break;
            case FX_PILLAR: ended = node->timer >= 18; break;
            case FX_SNOW:
                if (node->timer >= 4) {  // the flake starts again somewhere in the view
                    node->timer = Rand() % 2;
                    node->x = EffectCameraX() + Rand() % 630;
                    node->y = EffectCameraY() + Rand() % 470;
                }
                break;
            case FX_SPARKLE:
                if (node->timer >= 49) {
                    EndSparkle(node);
                    ended = true;
                }
                break;
            case FX_CAST:
                castState = CAST_RUNNING;
                if (node->timer > CastFramesOf(node->value)) {
                    ended = true;
                    castState = CAST_DONE;
                }
                break;
            case FX_ARROW:
            case FX_BOLT: Fly(node); break;  // removes the node once it has landed
            case FX_CORPSE: break;           // until ClearCorpses
            default: ended = true; break;    // a kind that shows nothing has nothing to wait for
            }
        }
        if (ended) RemoveNode(node);
    }
}

// The follow-up of a sparkle: an effect kind below 1000 (the level-up icon with its sound),
// else a number.
void BattleEffects::EndSparkle(LPEFFECTNODE node) {
    itemEffectPending = 0;
    const int32_t x = static_cast<int32_t>(node->x);
    const int32_t y = static_cast<int32_t>(node->y);
    const int32_t followUp = node->value;
    if (followUp < 1000) {
        if (followUp == FX_STATUS_UP && gSoundManager != nullptr) gSoundManager->Play(S_LEVELUP);
        SpawnEffect(x, y, 0, followUp);
    } else {
        SpawnEffect(x, y, followUp, FX_NUMBER);
    }
}
