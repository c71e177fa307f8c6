// The one way a party member leaves (death, victory, the script, a route switch): every
// stage object that may hold the member forgets it before it is freed.
#include "BattleUI/BattleMenu.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Surface.h"
#include "Stage/StageMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

template <class Pointer>
void Forget(Pointer& holder, const PLNODE* unit) {
    if (holder == unit) holder = nullptr;
}

}  // namespace

void ForgetPartyMember(LPPLNODE unit) {
    if (unit == nullptr) return;
    if (gPartyUnitGroup != nullptr) {
        Forget(gPartyUnitGroup->selected, unit);
        Forget(gPartyUnitGroup->friendTarget, unit);
    }
    // The battle menu also leaves its acting or command state when it loses its acting unit.
    if (gBattleMenu != nullptr) gBattleMenu->ForgetUnit(unit);
    if (gAllyUnitGroup != nullptr) {
        Forget(gAllyUnitGroup->current, unit);
        Forget(gAllyUnitGroup->friendTarget, unit);
    }
    if (gEnemyUnitGroup != nullptr) Forget(gEnemyUnitGroup->playerTarget, unit);
    if (gStageMap != nullptr) Forget(gStageMap->skillUnit, unit);
    if (gMagicEffects != nullptr) gMagicEffects->ForgetUnit(unit);
}

void PartyUnitGroup::RemoveUnit(LPPLNODE unit) {
    if (unit == nullptr || !units.Contains(unit)) return;
    ForgetPartyMember(unit);
    DeleteSurface(unit->sprites);  // a party member owns its sprite set
    units.Erase(unit);
}
