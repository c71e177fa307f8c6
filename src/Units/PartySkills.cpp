// The party's special attacks: the click that chooses the target, the sprite set that plays
// and the effects of each of its frames. Minimal until the special attacks are built: a click
// takes no target (only the cancel works), no sprite set is loaded, so an attack that started
// ends at its first frame, and no frame has effects.
#include "Engine/InputState.h"
#include "Units/PartyChoice.h"
#include "Units/PartyUnitGroup.h"

int32_t PartyUnitGroup::PickSkillTarget(LPPLNODE unit, uint8_t skill, uint8_t action) {
    (void)skill;
    (void)action;
    if (unit == nullptr) return 0;
    if (gMouseLeft == 0) {
        if (CancelHeld()) CancelChoice(*unit);
        return 0;
    }
    return 1;
}

void PartyUnitGroup::LoadSkillSprite(LPPLNODE unit, uint8_t id) {
    (void)id;
    if (unit == nullptr) return;
    unit->frame = 0;
    unit->action = ACTION_SKILL;
}

void PartyUnitGroup::PerformSkill(LPPLNODE unit, LPENNODE target) {
    (void)unit;
    (void)target;
}
