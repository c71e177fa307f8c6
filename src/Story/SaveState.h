#pragma once
// What a save file holds, gathered from the running game and put back into it.
#include "Stage/StageMap.h"
#include "Story/SaveFile.h"

// The running stage's state as the file stores it; the header's turn is the battle menu's.
SaveData GatherSave();
// Puts a decoded save into the freshly built stage of its stage number: header (the slot's
// gSaveSlots entry, gStageCounter, gRouteChoice), camera, options, world-map position, gold,
// bag, treasures, roster, inventory, units, group counts, difficulty and the corpse rows that
// the game-mode machine replays. The caller has checked the units with ValidateSaveOnMap.
void ApplySave(const SaveData& save, int32_t slot);
// The bounds that ValidateSaveOnMap takes from the stage map.
MapBounds CurrentMapBounds();
