/*
 * Copies the running game's globals, stage map and unit groups into a SaveData value, and puts
 * such a value back. GatherSave and ApplySave mirror each other, so a field added to one needs its
 * counterpart in the other. Both skip a map or unit group that does not exist. On loading, the
 * stage and its groups must be built first and the save checked against CurrentMapBounds, because
 * ApplySave fills existing objects and reports no failure.
 */
#include "Story/SaveState.h"

#include <algorithm>

#include "BattleUI/BattleMenu.h"
#include "Engine/GameState.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Stage/BattleCommand.h"
#include "Story/WorldMap.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

// At this speed a 20 ms frame covers 30 pixels, at the slow one 10.
constexpr double FAST_SCROLL_SPEED = 1.5;  // pixels per millisecond
constexpr double SLOW_SCROLL_SPEED = 0.5;

}  // namespace

SaveData GatherSave() {
    SaveData save;
    const int32_t turn = gBattleMenu != nullptr ? gBattleMenu->turn : 0;
    // The casts keep the low byte of each value: turn 300 would be stored as 44.
    save.header = {static_cast<uint8_t>(gStage), static_cast<uint8_t>(turn), static_cast<uint8_t>(gStageCounter),
                   static_cast<uint8_t>(gRouteChoice)};
    if (gStageMap != nullptr) {
        save.cameraX = gStageMap->cameraX;
        save.cameraY = gStageMap->cameraY;
    }
    save.musicOn = gMusicOn != 0;
    save.soundOn = gSoundOn != 0;
    save.fastScroll = gFastScroll != 0;
    save.worldMapX = gWorldMapX;
    save.worldMapY = gWorldMapY;
    save.gold = gGold;
    save.goldBackup = gGoldBackup;
    std::copy(ItemBagBackup, ItemBagBackup + BAG_ITEMS, save.bagBackup);
    std::copy(TreasureList, TreasureList + TREASURE_VALUES, save.treasure);
    std::copy(PartyRoster, PartyRoster + ROSTER_SLOTS, save.roster);
    std::copy(PartyRosterBackup, PartyRosterBackup + ROSTER_SLOTS, save.rosterBackup);
    // Both inventories are contiguous two-dimensional arrays, so one flat copy of ROSTER_SLOTS *
    // INVENTORY_SLOTS entries takes all rows.
    std::copy(&PartyInventory[0][0], &PartyInventory[0][0] + ROSTER_SLOTS * INVENTORY_SLOTS, &save.inventory[0][0]);
    std::copy(&PartyInventoryBackup[0][0], &PartyInventoryBackup[0][0] + ROSTER_SLOTS * INVENTORY_SLOTS,
              &save.inventoryBackup[0][0]);
    if (gPartyUnitGroup != nullptr) {
        std::copy(gPartyUnitGroup->bag, gPartyUnitGroup->bag + BAG_ITEMS, save.bag);
        save.bagKinds = static_cast<uint8_t>(gPartyUnitGroup->bagKinds);
        // Units are copied by value in list order, so the save does not change when the running
        // units do.
        for (const PLNODE* unit : gPartyUnitGroup->units) save.party.push_back(*unit);
    }
    if (gAllyUnitGroup != nullptr) {
        save.arrivedCount = static_cast<uint8_t>(gAllyUnitGroup->arrivedCount);
        for (const PLNODE* unit : gAllyUnitGroup->units) save.allies.push_back(*unit);
    }
    if (gEnemyUnitGroup != nullptr)
        for (const ENNODE* unit : gEnemyUnitGroup->units) save.enemies.push_back(*unit);
    save.difficulty = static_cast<uint8_t>(gDifficulty);
    // The clamp keeps the copy within MAX_CORPSES rows, the number the largest save size is
    // computed with, and turns a negative count into an empty list.
    const int32_t corpses = std::clamp(gCorpseCount, 0, MAX_CORPSES);
    save.corpses.assign(CorpseTable, CorpseTable + corpses);
    return save;
}

// A slot outside 0 to 6 skips just the summary entry; the rest is still applied. The header's
// stage and turn go nowhere but into that summary here, so gStage must already be the saved stage.
void ApplySave(const SaveData& save, int32_t slot) {
    if (slot >= 0 && slot < SAVE_SLOT_COUNT) gSaveSlots[slot] = save.header;
    gStageCounter = save.header.stageCount;
    gRouteChoice = save.header.routeChoice;
    if (gStageMap != nullptr) {
        // A saved camera off this map (any finite number decodes) would be turned into pixel
        // offsets that no int holds: it is kept within the map as a stage load keeps it.
        gStageMap->cameraX = save.cameraX;
        gStageMap->cameraY = save.cameraY;
        gStageMap->ClampCamera();
    }
    // Switching music off also stops the CD and forgets the track; switching it on sets the flag
    // alone and starts no track here.
    if (save.musicOn == 0) {
        gMusicOn = 0;
        if (gCdPlayer != nullptr) gCdPlayer->Stop();
        gCdTrack = 0;
    } else {
        gMusicOn = 1;
    }
    // Without a sound device, sound stays as it is (off).
    if (gSoundManager != nullptr && gSoundManager->dsound != nullptr) gSoundOn = save.soundOn != 0;
    gFastScroll = save.fastScroll != 0;
    // The map holds its own speed, so it is derived again from the flag just restored; setting
    // gFastScroll alone would leave the old speed in force.
    if (gStageMap != nullptr) gStageMap->scrollSpeed = gFastScroll != 0 ? FAST_SCROLL_SPEED : SLOW_SCROLL_SPEED;
    gWorldMapX = save.worldMapX;
    gWorldMapY = save.worldMapY;
    gGold = save.gold;
    gGoldBackup = save.goldBackup;
    std::copy(save.bagBackup, save.bagBackup + BAG_ITEMS, ItemBagBackup);
    std::copy(save.treasure, save.treasure + TREASURE_VALUES, TreasureList);
    std::copy(save.roster, save.roster + ROSTER_SLOTS, PartyRoster);
    std::copy(save.rosterBackup, save.rosterBackup + ROSTER_SLOTS, PartyRosterBackup);
    std::copy(&save.inventory[0][0], &save.inventory[0][0] + ROSTER_SLOTS * INVENTORY_SLOTS, &PartyInventory[0][0]);
    std::copy(&save.inventoryBackup[0][0], &save.inventoryBackup[0][0] + ROSTER_SLOTS * INVENTORY_SLOTS,
              &PartyInventoryBackup[0][0]);
    if (gAllyUnitGroup != nullptr) {
        for (const PLNODE& unit : save.allies) gAllyUnitGroup->RestoreUnit(unit);
        // Written after the units, so the saved count stands whatever RestoreUnit does to it;
        // bagKinds below follows the same order.
        gAllyUnitGroup->arrivedCount = save.arrivedCount;
    }
    if (gPartyUnitGroup != nullptr) {
        std::copy(save.bag, save.bag + BAG_ITEMS, gPartyUnitGroup->bag);
        for (const PLNODE& unit : save.party) gPartyUnitGroup->RestoreUnit(unit);
        gPartyUnitGroup->bagKinds = save.bagKinds;
    }
    if (gEnemyUnitGroup != nullptr)
        for (const ENNODE& unit : save.enemies) gEnemyUnitGroup->RestoreUnit(unit);
    gDifficulty = save.difficulty;
    std::copy(save.corpses.begin(), save.corpses.end(), CorpseTable);
    // The rows wait in CorpseTable while the live count starts at 0. With 5 saved corpses, rows 0
    // to 4 are filled, gCorpseCount is 0 and gCorpseLoadCount is 5, which tells the replay how
    // many to take.
    gCorpseCount = 0;
    gCorpseLoadCount = static_cast<int32_t>(save.corpses.size());
}

MapBounds CurrentMapBounds() {
    // Without a map, the result is a value-initialized MapBounds.
    if (gStageMap == nullptr) return {};
    return {gStageMap->cols, gStageMap->rows};
}
