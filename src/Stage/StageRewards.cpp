// The rewards of a won stage and the clearing of the map at the end of a stage sequence.
#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "Engine/GameState.h"
#include "Stage/StageEnd.h"
#include "Stage/StageInfoTable.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "Units/UnitPlacement.h"

namespace {

// The members who join the roster by the story once the stage is won.
struct Joining {
    int32_t stage;
    int32_t types[3];
    int32_t count;
};
constexpr Joining kJoining[] = {{62, {2, 9, 0}, 2}, {90, {1, 5, 4}, 3}};

void PostReward(int8_t kind, const StageReward& reward) {
    gBattleMenu->PostNotice(kind, reward.items[0], reward.items[1], reward.items[2], reward.gold);
}

}  // namespace

void GiveStageRewards() {
    if (gRewardsGiven != 0) return;
    if (gStage >= 0 && gStage < STAGE_INFO_ROWS && gBattleMenu != nullptr) {
        const StageInfo& info = StageInfoTable[gStage];
        PostReward(NOTICE_DROPS, gScriptBranch == 31 ? info.rewardB : info.rewardA);
        if (gStageBonus == 1) PostReward(NOTICE_MORE_DROPS, info.bonus);
    }
    if (gPartyUnitGroup != nullptr) {
        for (const Joining& j : kJoining) {
            if (j.stage != gStage) continue;
            for (int32_t i = 0; i < j.count; ++i) gPartyUnitGroup->AddUnit(0, 0, j.types[i], 0);
        }
        for (int i = 0; i < BAG_ITEMS; ++i) ItemBag[i] = gPartyUnitGroup->bag[i];
        for (LPPLNODE unit : gPartyUnitGroup->units) WriteBackToRoster(unit);
    }
    gRewardsGiven = 1;

    // Story jumps: the stage number the next-stage search starts from.
    if (gStage == 4 && gStageBonus != 1) {
        gStage = 6;
    } else if (gStage == 33 && gScriptBranch != 31) {
        gStage = 35;
    } else if (gStage == 40 && gStageBonus != 1) {
        gStage = 41;
    } else if (gStage == 81 && gStageBonus != 1) {
        gStage = 82;
    }
}

void RemoveAllUnits() {
    if (gUnitsRemoved != 0) return;
    // The lists' iteration survives the removal of the current unit.
    if (gPartyUnitGroup != nullptr) {
        for (LPPLNODE unit : gPartyUnitGroup->units) {
            MarkOccupied(unit->col, unit->row, -OCCUPY_PARTY);
            gPartyUnitGroup->RemoveUnit(unit);
        }
    }
    if (gAllyUnitGroup != nullptr) {
        for (LPPLNODE unit : gAllyUnitGroup->units) {
            MarkOccupied(unit->col, unit->row, -OCCUPY_ALLY);
            gAllyUnitGroup->RemoveUnit(unit);
        }
    }
    if (gEnemyUnitGroup != nullptr) {
        for (LPENNODE unit : gEnemyUnitGroup->units) {
            MarkOccupied(unit->col, unit->row, -OCCUPY_ENEMY);
            gEnemyUnitGroup->DismissUnit(unit);  // every holder lets go of it
        }
    }
    gUnitsRemoved = 1;
}
