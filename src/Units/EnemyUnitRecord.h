#pragma once
// The record of an enemy unit: a node of the enemy group's circular list. Its 336-byte file form
// (save files) is written and read by RecordCodec, never copied from memory.
#include <cstdint>

#include "Units/UnitState.h"

constexpr int ENEMY_SKILL_SLOTS = 15;  // MagicTable ids, the entry after the last one 84
constexpr int ENEMY_BONUS_COUNT = 5;   // attack, defence, intelligence, magic resistance, agility

struct ENNODE {
    ENNODE* next = nullptr;
    ENNODE* prev = nullptr;
    uint8_t type = 0;  // CharacterTable row and shared sprite set, 0 to 144
    double x = 0;      // map pixels of the feet point; at rest column * 56 + 28
    double y = 0;      // at rest row * 48 + 29
    double vx = 0;
    double vy = 0;
    double frame = 0;
    double frameRate = 0;
    double height = 0;
    uint8_t missedLast = 0;  // the enemy's weapon attack missed; stored as it is, restored as 0
    double prevFrame = 0;
    int32_t largeSprite = 0;
    int32_t walkStep = 0;
    int32_t attackVariant = 0;
    int32_t swingCount = 0;
    int32_t swingNo = 0;
    int32_t attackElement = 0;
    uint8_t hitApplied = 0;
    UnitAction action = ACT_IDLE;
    uint8_t facing = 0;  // 1 up, 2 down, 3 left, 4 right
    UnitStatus status = STATUS_NONE;
    double statusFrame = 0;
    int32_t col = 0;
    int32_t row = 0;
    int32_t walkCol = 0;
    int32_t walkRow = 0;
    int32_t goalCol = 0;
    int32_t goalRow = 0;
    uint8_t acted = 0;
    int32_t shakeStep = 0;
    int32_t shakeDir = 0;
    int32_t actionTimer = 0;
    int32_t statusExpiry = 0;
    int32_t skills[ENEMY_SKILL_SLOTS] = {};
    int32_t skillCount = 0;
    int32_t level = 0;
    int32_t hp = 0;
    int32_t mp = 0;
    int32_t movement = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t intelligence = 0;
    int32_t magicResist = 0;
    int32_t agility = 0;
    int32_t bonus[ENEMY_BONUS_COUNT] = {};
    int32_t maxHp = 0;
    int32_t maxMp = 0;
    uint8_t aiType = 0;
    int32_t walkUsed = 0;
    int32_t aiMemory = 0;
    int32_t dropItem = 0;
};
using LPENNODE = ENNODE*;
