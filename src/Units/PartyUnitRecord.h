#pragma once
// The record of a party member or an allied unit: a node of its group's circular list. Its
// 904-byte file form (save files) is written and read by RecordCodec, never copied from memory.
#include <cstdint>

#include "Units/UnitState.h"

class Surface;

constexpr int UNIT_SKILL_SLOTS = 15;    // at most 14 ids, then the closing 84
constexpr int UNIT_ITEM_SLOTS = 10;     // 0 weapon, 1 armour, 2 and 3 accessories, 4 to 9 carried

// An item slot holds an item when its id is 1 or more; 0 and the negative ids a damaged save
// may carry are empty, as the record codec and the roster write-back read them.
constexpr bool HoldsItem(int32_t itemId) { return itemId >= 1; }
constexpr int UNIT_TRAIL_LENGTH = 20;   // afterimage positions kept, newest first
constexpr int UNIT_BUFF_PAIRS = 7;

// Buff pairs: 0 bonusAttack, 1 bonusDefence, 2 bonusMagicResistance, 3 movement itself,
// 4 bonusAgility; 5 and 6 are carried but unused.
enum BuffSlot : int {
    BUFF_ATTACK = 0,
    BUFF_DEFENCE = 1,
    BUFF_MAGIC_RESISTANCE = 2,
    BUFF_MOVEMENT = 3,
    BUFF_AGILITY = 4,
};

struct BuffPair {
    int32_t expiry = 0;  // turn at which the buff ends, 0 none
    int32_t amount = 0;
};

struct TrailRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What wearing one item added to the maxima through its percentage codes (66 and 67), so that
// taking it off and the write-back to the roster take off exactly that. Memory only; `known`
// is 0 where nothing was recorded (an item written into its slot directly), and the
// percentage rule of the equipment change applies there.
struct WornGain {
    int32_t maxHp = 0;
    int32_t maxMp = 0;
    uint8_t known = 0;
};

struct PLNODE {
    PLNODE* next = nullptr;
    PLNODE* prev = nullptr;
    Surface* sprites = nullptr;  // owned by a party member; borrowed from gCharSpriteCache by an ally
    uint8_t type = 0;            // CharacterTable row
    const char* nameText = nullptr;     // ProfileTable texts of the roster slot (party members only)
    const char* classText = nullptr;
    const char* raceText = nullptr;
    const char* profileText = nullptr;
    double x = 0;  // map pixels of the anchor; at rest column * 56 + 28
    double y = 0;  // at rest row * 48 + 29
    double vx = 0;
    double vy = 0;
    double frame = 0;
    double frameRate = 0;
    double height = 0;
    double prevFrame = 0;
    int32_t largeSprite = 0;
    int32_t walkStep = 0;
    int32_t idleCount = 0;
    int32_t attackVariant = 0;
    int32_t hitCount = 0;
    int32_t hitIndex = 0;
    int32_t attackElement = 0;
    uint8_t swingDone = 0;
    uint8_t trailOn = 0;
    TrailRect trailRects[UNIT_TRAIL_LENGTH] = {};
    int32_t trailFrames[UNIT_TRAIL_LENGTH] = {};
    uint8_t missedLast = 0;
    UnitAction action = ACTION_IDLE;
    uint8_t facing = 0;  // 1 up, 2 down, 3 left, 4 right
    uint8_t savedFacing = 0;
    UnitStatus status = STATUS_NONE;
    double statusPhase = 0;
    double actedPhase = 0;
    int32_t col = 0;
    int32_t row = 0;
    int32_t walkCol = 0;
    int32_t walkRow = 0;
    int32_t undoCol = 0;
    int32_t undoRow = 0;
    int32_t goalCol = 0;
    int32_t goalRow = 0;
    int32_t acted = 0;
    int32_t shakeStep = 0;
    int32_t shakeDir = 0;
    int32_t actionTimer = 0;
    int32_t statusExpiry = 0;
    int32_t skills[UNIT_SKILL_SLOTS] = {};  // MagicTable ids, ended by 84
    int32_t items[UNIT_ITEM_SLOTS] = {};
    WornGain wornGains[UNIT_ITEM_SLOTS] = {};  // by item slot; moves with its item
    int32_t skillCount = 0;
    int32_t chosenBagItem = 0;
    int32_t level = 0;
    int32_t hp = 0;
    int32_t mp = 0;
    int32_t movement = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t intelligence = 0;
    int32_t magicResistance = 0;
    int32_t agility = 0;
    int32_t experience = 0;
    int32_t maxHp = 0;
    int32_t maxMp = 0;
    int32_t bonusAttack = 0;
    int32_t bonusDefence = 0;
    int32_t bonusIntelligence = 0;
    int32_t bonusMagicResistance = 0;
    int32_t bonusAgility = 0;
    BuffPair buffs[UNIT_BUFF_PAIRS] = {};
    uint8_t allyActed = 0;
    uint8_t aiType = 0;
    int32_t walkCounter = 0;
    int32_t aiMemory = 0;
};
using LPPLNODE = PLNODE*;
