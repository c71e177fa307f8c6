// The end of a side's phase and the work of a new turn.
#include <algorithm>
#include <cstdint>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/TurnPhase.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CombatModifiers.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/ItemTable.h"
#include "Units/PartyUnitGroup.h"

namespace {

// Follow-up values of a sparkle: the number it leaves behind is an HP gain (lifted by the
// given pixels) or an MP gain.
constexpr int32_t kHpGainNumber = 20000;
constexpr int32_t kMpGainNumber = 10000;
constexpr int64_t kNumberLift = 100000;
constexpr int32_t kLiftBase = 14;

// Centres the view on a map point at once, kept inside the picture the way the camera is.
void CentreCamera(StageMap& map, double x, double y) {
    map.cameraX = x - 320;
    if (map.cameraX < 0) map.cameraX = 0;
    if (map.cameraX > map.pixelWidth - 640) map.cameraX = map.pixelWidth - 640;
    map.cameraY = y - 240;
    if (map.cameraY < 0) map.cameraY = 0;
    if (map.cameraY > map.pixelHeight - 480) map.cameraY = map.pixelHeight - 480;
}

void ShowGain(const PLNODE& unit, int64_t value) {
    if (gBattleEffects != nullptr) {
        gBattleEffects->SpawnEffect(static_cast<int32_t>(unit.x), static_cast<int32_t>(unit.y),
                                    static_cast<int32_t>(value), FX_SPARKLE);
    }
    if (gSoundManager != nullptr) gSoundManager->Play(S_HEAL);
}

int32_t Capped(int32_t value, int64_t gain, int32_t max) {
    return static_cast<int32_t>(std::min<int64_t>(value + gain, max));
}

// Worn items that regenerate give their percentage of the maximum at every new turn; the
// sparkle and the sound come even when the unit is already full.
void Regenerate(PLNODE& unit) {
    double f = EquipAbility(&unit, STAT_HP_REGEN, true);
    if (f != 0) {
        const int32_t amount = static_cast<int32_t>(unit.maxHp * f);
        const int64_t height = unit.sprites != nullptr ? unit.sprites->GetFrameHeight(0) : 0;
        ShowGain(unit, amount + kHpGainNumber + (height - kLiftBase) * kNumberLift);
        unit.hp = Capped(unit.hp, amount, unit.maxHp);
    }
    f = EquipAbility(&unit, STAT_MP_REGEN, true);
    if (f != 0) {
        const int32_t amount = static_cast<int32_t>(unit.maxMp * f);
        ShowGain(unit, static_cast<int64_t>(amount) + kMpGainNumber);
        unit.mp = Capped(unit.mp, amount, unit.maxMp);
    }
}

}  // namespace

void BattleMenu::AdvancePhase() {
    if (CheckStageEnd()) {
        menuState = MENU_IDLE;  // the check has set the party phase itself
        return;
    }
    gBannerTime = 0;

    switch (gTurnPhase) {
    case PHASE_PARTY:
        if (gStageMap != nullptr) {
            gStageMap->rangeType = 0;
            gStageMap->showRange = 0;
        }
        gTurnPhase = PHASE_ALLY;
        menuState = MENU_IDLE;
        break;
    case PHASE_ALLY:
        if (gAllyUnitGroup != nullptr) {
            for (LPPLNODE u : gAllyUnitGroup->units) u->allyActed = 0;
        }
        gTurnPhase = PHASE_ENEMY_BANNER;
        menuState = MENU_PHASE_BANNER;
        break;
    case PHASE_ENEMY: {
        if (gEnemyUnitGroup != nullptr) {
            for (LPENNODE u : gEnemyUnitGroup->units) u->acted = 0;
        }
        // The turn is raised first, so the phase change is logged with the new turn.
        turn += 1;
        gTurnPhase = PHASE_PARTY_BANNER;
        menuState = MENU_PHASE_BANNER;

        // The turn-count rules fire here; a decision has set its own phase and menu state,
        // and the new turn's work still runs.
        CheckStageEnd();

        if (gPartyUnitGroup != nullptr) gPartyUnitGroup->StartTurn();
        ExpireTurnEffects(turn);
        if (gStageScript != nullptr && turn == gStageScript->checkpointTurn) gStageScript->state = SCRIPT_RUN;

        if (gPartyUnitGroup != nullptr) {
            // An empty party (its stage end is decided elsewhere) leaves the camera alone.
            const LPPLNODE first = gPartyUnitGroup->units.First();
            if (gStageMap != nullptr && first != nullptr) CentreCamera(*gStageMap, first->x, first->y);
            for (LPPLNODE u : gPartyUnitGroup->units) Regenerate(*u);
        }
        break;
    }
    default:
        break;
    }

    actingUnit = nullptr;
    hoveredAlly = nullptr;
    clickedAlly = nullptr;
    hoveredEnemy = nullptr;
    clickedEnemy = nullptr;
    if (gAllyUnitGroup != nullptr) gAllyUnitGroup->current = nullptr;
    if (gPartyUnitGroup != nullptr) gPartyUnitGroup->selected = nullptr;
    if (gEnemyUnitGroup != nullptr) gEnemyUnitGroup->current = nullptr;
}
