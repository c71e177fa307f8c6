// The party group's life: construction, members built from the roster or from a save
// record, the insertion rule, the new turn and the afterimage trail.
#include "Units/PartyUnitGroup.h"

#include <cstdio>
#include <string>

#include "BattleUI/BattleMenu.h"
#include "BattleUI/CharInfoScreen.h"
#include "Engine/FatalError.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Units/CharacterTable.h"
#include "Units/MagicTable.h"
#include "Units/PartyData.h"
#include "Units/ProfileTable.h"
#include "Units/RecordCodec.h"
#include "Units/Rewards.h"
#include "Units/UnitPlacement.h"
#include "Units/UnitTrace.h"
#include "Units/WornGains.h"

// Builds party members from the roster or a save record and places them in a list by type. Both
// routes check their input before allocating, fill in stats and texts, call StartAtRest and then
// Link. After linking, the roster route puts on stored equipment through the character screen,
// while the save route has already written the item slots directly. The constructor loads the
// shared pictures and copies the consumables into the group's own bag; the destructor removes the
// members before it deletes those pictures.
PartyUnitGroup* gPartyUnitGroup = nullptr;

namespace {

constexpr int kMaxTypeGap = 14;

// ".\Common\Char\chNNN.kvs", with "b" for the alternate art: every early character but type 7
// while the alternate costume is on, and type 2 from stage 25 on.
std::string SpriteSetName(int type) {
    const bool alternate = (gAltCostume != 0 && type < 10 && type != 7) || (gStage >= 25 && type == 2);
    char name[40];
    std::snprintf(name, sizeof name, ".\\Common\\Char\\ch%03d%s.kvs", type, alternate ? "b" : "");
    return name;
}

void SetProfileTexts(PLNODE& unit, int slot) {
    const ProfileRecord& profile = ProfileTable[slot];
    unit.nameText = profile.name;
    unit.classText = profile.className;
    unit.raceText = profile.race;
    unit.profileText = profile.profile;
}

// The fields every member starts with, whether built from the roster or from a save: at rest
// on its tile, idle, one plain swing ready, no trail.
void StartAtRest(PLNODE& unit, int32_t col, int32_t row) {
    PlaceOnTile(unit, col, row, OCCUPY_PARTY);
    unit.undoCol = col;
    unit.undoRow = row;
    unit.action = ACTION_IDLE;
    // The type must be set before this runs, as both the large-sprite flag and the sprite file
    // name are read from it.
    unit.largeSprite = IsLargeSpriteType(unit.type) ? 1 : 0;
    unit.attackVariant = ATTACK_VARIANT_A;
    unit.hitCount = 1;
    unit.hitIndex = 1;
    unit.shakeDir = 1;
    unit.sprites = new Surface(SpriteSetName(unit.type), 1);  // not checked: a missing set draws nothing
}

bool TileOnMap(int32_t col, int32_t row) { return gStageMap != nullptr && gStageMap->InMap(col, row); }

}  // namespace

PartyUnitGroup::PartyUnitGroup() {
    arrowSprites = new Surface(".\\Common\\Spr\\arrow.kvs", 1);
    if (arrowSprites->GetSurface() == nullptr) FatalError("arrow Surface Create failed.");
    shadowPicture = new Surface(".\\Common\\Spr\\shadow.kvb", 1);
    if (shadowPicture->GetSurface() == nullptr) FatalError("shadow Surface Create failed.");
    for (int i = 0; i < BAG_ITEMS; ++i) {
        bag[i] = ItemBag[i];
        if (bag[i] != 0) ++bagKinds;
    }
}

// RemoveUnit frees the node the loop stands on, so the list's iteration must have read the next
// node before the body runs.
PartyUnitGroup::~PartyUnitGroup() {
    // The stage's end normally removes every member first; any left go the same way.
    for (PLNODE* unit : units) RemoveUnit(unit);
    DeleteSurface(skillSprites);
    DeleteSurface(arrowSprites);
    DeleteSurface(shadowPicture);
}

void PartyUnitGroup::StartTurn() {
    for (PLNODE* unit : units) {
        // Moves the undo tile up to where the member stands now, so last turn's starting tile is
        // no longer kept.
        unit->undoCol = unit->col;
        unit->undoRow = unit->row;
        unit->acted = 0;
    }
}

void PartyUnitGroup::ResetTrail(LPPLNODE unit, int32_t on) {
    if (unit == nullptr) return;
    // Old positions are wiped whether the trail is switched on or off, so a new trail does not
    // begin with leftovers from an earlier one.
    for (TrailRect& rect : unit->trailRects) rect = {};
    for (int32_t& frame : unit->trailFrames) frame = 0;
    unit->trailOn = on != 0 ? 1 : 0;
}

// The first pass finds the smallest gap and the second inserts after the first member that has it.
// With types 1 and 5 in the list, a new 7 goes after 5 (gap 2) and a new 3 goes between them. A
// new 20 sees gaps of 19 and 15, both above 14, and goes to the front. A member of equal type has
// gap 0 and is no anchor.
void PartyUnitGroup::Link(LPPLNODE unit) {
    int bestGap = kMaxTypeGap + 1;
    for (PLNODE* member : units) {
        const int gap = unit->type - member->type;
        if (gap >= 1 && gap < bestGap) bestGap = gap;
    }
    if (bestGap <= kMaxTypeGap) {
        for (PLNODE* member : units) {
            if (unit->type - member->type == bestGap) {
                units.InsertAfter(member, unit);
                return;
            }
        }
    }
    units.PushFront(unit);
}

LPPLNODE PartyUnitGroup::AddUnit(int32_t col, int32_t row, int32_t type, int32_t facing) {
    // One slot number indexes the roster, the profile texts and the stored inventory alike.
    const int slot = RosterSlotOfType(type);
    if (slot < 0 || !TileOnMap(col, row)) return nullptr;
    const RosterEntry& r = PartyRoster[slot];

    auto* unit = new PLNODE();
    // Closes the still empty list; the zeroed slot would otherwise read as skill id 0.
    unit->skills[0] = MAGIC_END;
    unit->level = r.level;
    unit->movement = r.movement;
    unit->attack = r.attack;
    unit->defence = r.defence;
    unit->intelligence = r.intelligence;
    unit->magicResistance = r.magicResistance;
    unit->agility = r.agility;
    unit->experience = r.experience;
    unit->maxHp = unit->hp = r.maxHp;
    unit->maxMp = unit->mp = r.maxMp;
    SetProfileTexts(*unit, slot);
    unit->type = static_cast<uint8_t>(type);
    unit->facing = unit->savedFacing = static_cast<uint8_t>(facing);
    // A remainder of 2 gives 0.006 frames per millisecond, about 167 ms a frame; the random spread
    // lets idle members animate at different speeds.
    unit->frameRate = (Rand() % 4 + 4) / 1000.0;
    StartAtRest(*unit, col, row);
    // Update sends a member with no hp into ACTION_DYING, so a roster maximum of 0 is raised to 1
    // before the member enters the list.
    if (unit->maxHp < 1) unit->maxHp = unit->hp = 1;
    if (unit->maxMp < 1) unit->maxMp = unit->mp = 1;

    LearnSkills(unit, unit->level);
    if ((type == 2 && gStage == 62) || ((type == 1 || type == 4 || type == 5) && gStage == 90)) LearnSkills(unit, 0);

    Link(unit);
    TraceUnitEvent("unit", UnitSide::Party, unit->type, col, row);

    // Wearing finds the member by its roster slot, so it comes after the link.
    if (gCharInfoScreen != nullptr) {
        const int32_t(&stored)[INVENTORY_SLOTS] = PartyInventory[slot];
        // Slots below INVENTORY_FIRST_CARRIED go on as worn (last argument 1), the rest as carried
        // (2).
        for (int i = 0; i < INVENTORY_FIRST_CARRIED; ++i)
            if (stored[i] != 0) gCharInfoScreen->ChangeEquipment(slot, stored[i], 0, 1);
        for (int i = INVENTORY_FIRST_CARRIED; i < INVENTORY_SLOTS; ++i)
            if (stored[i] != 0) gCharInfoScreen->ChangeEquipment(slot, stored[i], 0, 2);
    }
    return unit;
}

LPPLNODE PartyUnitGroup::RestoreUnit(const PLNODE& saved) {
    if (gStageMap == nullptr || !IsValidPartyRecord(saved, {gStageMap->cols, gStageMap->rows})) return nullptr;
    const int slot = RosterSlotOfType(saved.type);

    auto* unit = new PLNODE();
    // Copied field by field, since copying the whole struct would also bring the record's list
    // links, sprite pointer and text pointers.
    for (int i = 0; i < UNIT_ITEM_SLOTS; ++i) unit->items[i] = saved.items[i];
    for (int i = 0; i < 10; ++i) unit->skills[i] = saved.skills[i];
    unit->skillCount = saved.skillCount;
    unit->level = saved.level;
    unit->maxHp = saved.maxHp;
    unit->maxMp = saved.maxMp;
    unit->movement = saved.movement;
    unit->attack = saved.attack;
    unit->defence = saved.defence;
    unit->intelligence = saved.intelligence;
    unit->magicResistance = saved.magicResistance;
    unit->agility = saved.agility;
    unit->hp = saved.hp;
    unit->mp = saved.mp;
    // These totals come back as saved, and the items are not put on again through ChangeEquipment,
    // so equipment is not counted twice.
    unit->bonusAttack = saved.bonusAttack;
    unit->bonusDefence = saved.bonusDefence;
    unit->bonusIntelligence = saved.bonusIntelligence;
    unit->bonusMagicResistance = saved.bonusMagicResistance;
    unit->bonusAgility = saved.bonusAgility;
    unit->experience = saved.experience;
    unit->status = saved.status;
    unit->statusExpiry = saved.statusExpiry;
    unit->acted = saved.acted;
    unit->frameRate = saved.frameRate;
    unit->type = saved.type;
    for (int i = 0; i < UNIT_BUFF_PAIRS; ++i) unit->buffs[i] = saved.buffs[i];
    unit->facing = unit->savedFacing = saved.facing;
    SetProfileTexts(*unit, slot);
    StartAtRest(*unit, saved.col, saved.row);

    // The save holds the maxima with the worn items' percentages in them but not the amounts.
    RecoverWornGains(*unit);
    LearnSkills(unit, unit->level);
    Link(unit);
    TraceUnitEvent("unit", UnitSide::Party, unit->type, unit->col, unit->row);
    return unit;
}
