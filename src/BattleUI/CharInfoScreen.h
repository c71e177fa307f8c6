#pragma once
// The character information screen, which takes the whole frame while gBattleCommand is
// BCMD_CHAR_INFO: a copy of every member by roster slot and the equipment changes
// (EquipmentChange.cpp). The pages and their drawing are minimal for now.
#include <cstdint>

class Surface;
#include "Units/PartyData.h"
#include "Units/PartyUnitRecord.h"

// A member's values as the screen shows them, taken when it opens and refreshed by the
// equipment changes.
struct CharInfoSlot {
    int32_t present = 0;  // 1 when a member of this roster slot is on the field
    int32_t hp = 0;
    int32_t mp = 0;
    int32_t movement = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t intelligence = 0;
    int32_t magicResistance = 0;
    int32_t agility = 0;
    int32_t bonusAttack = 0;
    int32_t bonusDefence = 0;
    int32_t bonusIntelligence = 0;
    int32_t bonusMagicResistance = 0;
    int32_t bonusAgility = 0;
    int32_t maxHp = 0;
    int32_t maxMp = 0;
    int32_t hpPercent = 0;
    int32_t mpPercent = 0;
    int32_t experience = 0;
    int32_t level = 0;
    int32_t items[UNIT_ITEM_SLOTS] = {};
    int32_t skills[UNIT_SKILL_SLOTS] = {};
};

// The operations of ChangeEquipment.
enum EquipOperation : int8_t {
    EQUIP_WEAR = 1,     // wear the item, from carried position 5..10 or from outside (0)
    EQUIP_CARRY = 2,    // put the item into the first free carried slot
    EQUIP_TAKE_OFF = 3, // move the worn item at position 1..4 to the first free carried slot
    EQUIP_DISCARD = 4,  // throw away the item at position 1..10
};

class CharInfoScreen {
public:
    CharInfoScreen();
    ~CharInfoScreen();
    CharInfoScreen(const CharInfoScreen&) = delete;
    CharInfoScreen& operator=(const CharInfoScreen&) = delete;

    // Opens the screen over the battle (gBattleCommand BCMD_CHAR_INFO); 0 when there is no
    // party member to show, and the command is back at BCMD_NONE.
    int Open();
    // One frame of input. Minimal for now: the cursor, and leaving by the exit button or
    // Escape, which hands the frame back to the battle.
    void Update();
    void Draw();
    // Moves an item in or out of the ten item slots of the member of a roster slot (position
    // p is item slot p - 1), keeps the slots packed and the worn items' bonuses applied;
    // 1 done, 0 refused with nothing changed.
    int ChangeEquipment(int rosterSlot, int itemId, int position, int8_t operation);

    Surface* itemIconSheet = nullptr;  // ".\Common\Hinfo\itm.kvb", 34x34 icons, 18 a row

    // trunc(a * p / 100), the percentage of a maximum that items of codes 66 and 67 add.
    static int PercentOf(int a, int p);

    CharInfoSlot slotCopies[ROSTER_SLOTS];

    int32_t cursorX = 0;
    int32_t cursorY = 0;
    uint8_t currentPage = 1;
    int32_t partySize = 0;
};

extern CharInfoScreen* gCharInfoScreen;
// Milliseconds 0..1500 of the blinking marks.
extern int32_t gInfoBlinkTimer;
