#pragma once
// The caster's side of a spell that the AI has prepared, the same for an enemy and an allied
// unit: the spell sound and the caster animation, then the spell at its stored target tile,
// then waiting for the spell manager to be idle again.
#include <cstdint>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/MagicEffects.h"
#include "Hardware/SoundTable.h"
#include "Stage/BattleCommand.h"
#include "Stage/StageScene.h"
#include "Units/MagicTable.h"
#include "Units/UnitMotion.h"

// One frame of ACT_CAST; true when the spell is over (the cast state back at idle, frame 0):
// the caster then goes idle and its turn ends.
template <class Node>
bool StepCasting(Node& unit) {
    if (gBattleEffects == nullptr || gMagicEffects == nullptr) return false;
    BattleEffects& effects = *gBattleEffects;
    unit.frame = effects.castState == CAST_SPELL ? 1 : 0;
    if (gBattleCommand == BCMD_CAMERA_GLIDE) {
        unit.frame = 0;
        return false;
    }
    switch (effects.castState) {
    case CAST_IDLE: {
        if (gMagicEffects->snapshotFilter != 0) gSpellSnapshotPending = 1;
        PlayUnitSound(S_SPELL);
        const MagicRecord* spell = FindMagic(gMagicEffects->spellId);
        effects.StartSpellAnimation(static_cast<int32_t>(unit.x), static_cast<int32_t>(unit.y),
                                    spell != nullptr ? spell->castMotion : 0);
        return false;
    }
    case CAST_DONE:
        effects.castState = CAST_SPELL;
        gMagicEffects->Cast(0, 0);
        return false;
    case CAST_SPELL:
        if (gMagicEffects->idle == 0) return false;
        effects.castState = CAST_IDLE;
        unit.frame = 0;
        return true;
    default:
        return false;
    }
}
