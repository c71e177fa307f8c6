// The spell's sprites: made per tile and layer, started wave by wave, played once through,
// striking with the first layer as they end, drawn additively into the draw queue.
#include <cstdint>

#include "BattleUI/MagicEffects.h"
#include "Engine/FrameClock.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/BattleCommand.h"
#include "Stage/DrawQueue.h"
#include "Stage/GridCodes.h"
#include "Stage/StageMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CombatAccess.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr double kSpriteRate = 0.015;   // frames per millisecond
constexpr double kQuakeTenths = 15.0;   // a sprite holds the quake for its first 1.5 s
constexpr uint32_t kLongestFrame = 100;  // a long frame advances the sprites as 100 ms

// A missing sheet counts as 0 frames, so its node ends on the first update that moves it past
// frame 0.
double FrameCountOf(const Surface* sheet) { return sheet != nullptr ? sheet->GetFrameCount() : 0; }

// Support counts as a strike here: healing one's own side goes through ResolveSpell just as an
// attack does.
bool StrikesPlayerSide(int8_t mode) { return mode == SPELL_ENEMY_ATTACK || mode == SPELL_PLAYER_SUPPORT; }

template <class Node>
Node* FirstOnTile(const OwningList<Node>& list, int32_t col, int32_t row) {
    for (Node* unit : list)
        if (unit->col == col && unit->row == row) return unit;
    return nullptr;
}

}  // namespace

// The result is stored even on a miss, so a pointer left from an earlier lookup becomes null.
bool MagicEffects::FindUnitAt(SPELLNODE* node, int32_t col, int32_t row) {
    LPPLNODE found = gPartyUnitGroup != nullptr ? FirstOnTile(gPartyUnitGroup->units, col, row) : nullptr;
    if (found == nullptr && gAllyUnitGroup != nullptr) found = FirstOnTile(gAllyUnitGroup->units, col, row);
    node->unit = found;
    return found != nullptr;
}

bool MagicEffects::FindEnemyAt(SPELLNODE* node, int32_t col, int32_t row) {
    node->enemy = gEnemyUnitGroup != nullptr ? FirstOnTile(gEnemyUnitGroup->units, col, row) : nullptr;
    return node->enemy != nullptr;
}

void MagicEffects::AddNode(Surface* sheet, int32_t delay, int32_t col, int32_t row, int32_t layer, int32_t startWave) {
    auto* node = new SPELLNODE();
    node->sheet = sheet;
    node->rate = kSpriteRate;
    node->delay = delay;
    node->col = col;
    node->row = row;
    node->layer = layer;
    node->wave = startWave;
    const int32_t camX = gStageMap != nullptr ? combat::Trunc(gStageMap->cameraX) : 0;
    const int32_t camY = gStageMap != nullptr ? combat::Trunc(gStageMap->cameraY) : 0;
    // The camera is read once, here; a sprite keeps this screen position even if the camera moves
    // while it plays.
    node->screenX = col * TILE_WIDTH + 28 - camX;
    node->screenY = row * TILE_HEIGHT + 29 - camY;
    node->depth = row * TILE_HEIGHT + 28 - camY;
    // Higher layers keep null unit and enemy pointers, as they never strike. In the attack modes
    // the victim takes its struck action now, at casting, before its wave begins, and only if its
    // status is STATUS_NONE.
    if (layer == 0) {
        switch (spellMode) {
        case SPELL_ENEMY_ATTACK:
            if (FindUnitAt(node, col, row) && node->unit->status == STATUS_NONE) node->unit->action = ACTION_SPELL_STRUCK;
            break;
        case SPELL_PLAYER_ATTACK:
            if (FindEnemyAt(node, col, row) && node->enemy->status == STATUS_NONE) node->enemy->action = ACT_SPELL_STRUCK;
            break;
        case SPELL_ENEMY_SUPPORT: FindEnemyAt(node, col, row); break;
        case SPELL_PLAYER_SUPPORT: FindUnitAt(node, col, row); break;
        default: break;
        }
    }
    nodes.PushFront(node);
}

void MagicEffects::RemoveNode(SPELLNODE* node) { nodes.Erase(node); }

// Has to run once per frame while a spell is active: it ages the sprites, strikes with those that
// finish, opens the next wave and finally returns the manager to idle.
void MagicEffects::Update() {
    if (idle != 0) return;
    const uint32_t dt = gFrameDelta > kLongestFrame ? kLongestFrame : gFrameDelta;
    int32_t counted = 0;
    for (SPELLNODE* node : nodes) {
        ++counted;
        const bool begun = node->wave <= wave;
        if (begun) {
            // The factor 0.01 turns milliseconds into tenths of a second, so a delay of 5 holds
            // the sprite back for 500 ms of its wave. After that a 16 ms frame advances it by 16 *
            // 0.015 = 0.24 frames.
            node->elapsed += dt * 0.01;
            if (node->elapsed >= node->delay) node->frame += dt * node->rate;
        }
        // A sheet of 30 frames is done once frame exceeds 30, about 2 seconds after the sprite
        // starts.
        if (node->frame <= FrameCountOf(node->sheet)) {
            if (begun && node->elapsed < kQuakeTenths && gBattleCommand < BCMD_STAGE_SEQUENCE) gBattleCommand = BCMD_QUAKE;
            continue;
        }
        if (node->layer == 0) {
            // The unit standing there now is struck, whoever stood there when the node was made.
            if (StrikesPlayerSide(spellMode)) {
                if (FindUnitAt(node, node->col, node->row)) ResolveSpell(node->unit, nullptr, spellMode);
            } else if (FindEnemyAt(node, node->col, node->row)) {
                ResolveSpell(nullptr, node->enemy, spellMode);
            }
        }
        // The loop carries on after erasing its current node, so it depends on the list's
        // iteration allowing that.
        RemoveNode(node);
    }

    gSpellWaves.sinceLast += static_cast<int32_t>(dt);
    // At most one wave opens per update, however long the frame was. The next gap is 0 to 99 ms.
    if (gSpellWaves.sinceLast > gSpellWaves.untilNext) {
        ++wave;
        gSpellWaves.sinceLast = 0;
        gSpellWaves.untilNext = Rand() % 100;
        const MagicRecord* spell = FindMagic(spellId);
        // Cast played the sound for wave 0, so with a count of 3 it sounds here for waves 1 and 2.
        // The counter may run on past the count while the last sprites finish, silently.
        if (wave < gSpellWaves.count && spell != nullptr && gSoundManager != nullptr) gSoundManager->Play(spell->sound);
    }

    // Nodes removed during this pass were still counted, so the spell ends one update after its
    // last sprite, when no node refers to the sheets any more.
    if (counted == 0) {
        idle = 1;
        targetCol = targetRow = 0;
        snapshotFilter = 0;
        ReleaseSheets();
    }
}

void MagicEffects::Draw() {
    if (idle != 0) return;
    for (SPELLNODE* node : nodes) {
        // Frame 0 means the sprite is still waiting for its wave or delay. A frame equal to the
        // count is still alive in Update but lies past the last picture, as frames are numbered
        // from 0.
        if (node->frame == 0 || node->frame >= FrameCountOf(node->sheet)) continue;
        QueueDraw(DRAW_ADDITIVE, node->depth + 10, node->screenX, node->screenY,
                  static_cast<uint32_t>(node->frame), node->sheet);
    }
}
