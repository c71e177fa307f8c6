/*
 * Turns a decoded SaveData into text that can be read or compared. DumpSave walks the record in a
 * fixed order and appends to one string: header and settings, gold and bags, the roster beside its
 * backups, then units, enemies and corpses. Each line is formatted through Line, and number arrays
 * are first joined by Numbers. Nothing in the save is changed.
 */
#include "SaveDump.h"

#include <cstdio>
#include <cstdarg>

namespace {

// Formats as printf does and adds the newline itself, so the formats carry none. The buffer holds
// 511 characters and the terminator; vsnprintf cuts a longer line there, and the newline still
// follows. Each argument must match its conversion, such as %zu for a std::size_t and c_str() for
// a string.
void Line(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
    out += '\n';
}

// Single spaces go between values only: 3, 0, 7 gives "3 0 7", and a count of 0 gives an empty
// string.
std::string Numbers(const int32_t* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i != 0 ? " " : "") + std::to_string(values[i]);
    return text;
}

void DumpUnit(std::string& out, const char* kind, std::size_t index, const PLNODE& u) {
    Line(out, "%s %zu: type %d tile %d,%d facing %d action %d status %d until %d level %d exp %d", kind, index, u.type,
         u.col, u.row, u.facing, u.action, u.status, u.statusExpiry, u.level, u.experience);
    Line(out, "  hp %d/%d mp %d/%d move %d atk %d def %d int %d mres %d agi %d", u.hp, u.maxHp, u.mp, u.maxMp,
         u.movement, u.attack, u.defence, u.intelligence, u.magicResistance, u.agility);
    Line(out, "  bonus atk %d def %d int %d mres %d agi %d goal %d,%d ai %d", u.bonusAttack, u.bonusDefence,
         u.bonusIntelligence, u.bonusMagicResistance, u.bonusAgility, u.goalCol, u.goalRow, u.aiType);
    // The number in brackets is the unit's own skillCount, while the list runs over every slot, so
    // values past the count show too. The temporary string lives until the call ends, which keeps
    // c_str() valid.
    Line(out, "  skills (%d) %s", u.skillCount, Numbers(u.skills, UNIT_SKILL_SLOTS).c_str());
    Line(out, "  items %s", Numbers(u.items, UNIT_ITEM_SLOTS).c_str());
}

void DumpEnemy(std::string& out, std::size_t index, const ENNODE& e) {
    Line(out, "enemy %zu: type %d tile %d,%d facing %d action %d status %d until %d level %d drop %d", index, e.type,
         e.col, e.row, e.facing, e.action, e.status, e.statusExpiry, e.level, e.dropItem);
    Line(out, "  hp %d/%d mp %d/%d move %d atk %d def %d int %d mres %d agi %d goal %d,%d ai %d", e.hp, e.maxHp, e.mp,
         e.maxMp, e.movement, e.attack, e.defence, e.intelligence, e.magicResist, e.agility, e.goalCol, e.goalRow,
         e.aiType);
    Line(out, "  skills (%d) %s", e.skillCount, Numbers(e.skills, ENEMY_SKILL_SLOTS).c_str());
}

}  // namespace

std::string DumpSave(const SaveData& s) {
    std::string out;
    Line(out, "stage %d turn %d stages %d route %d", s.header.stage, s.header.turn, s.header.stageCount,
         s.header.routeChoice);
    Line(out, "camera %.3f %.3f", s.cameraX, s.cameraY);
    Line(out, "music %d sound %d fast-scroll %d", s.musicOn, s.soundOn, s.fastScroll);
    Line(out, "world-map %d %d", s.worldMapX, s.worldMapY);
    Line(out, "gold %d backup %d", s.gold, s.goldBackup);
    Line(out, "bag %s", Numbers(s.bag, BAG_ITEMS).c_str());
    Line(out, "bag-backup %s", Numbers(s.bagBackup, BAG_ITEMS).c_str());
    Line(out, "treasure %s", Numbers(s.treasure, TREASURE_VALUES).c_str());
    // Slot r indexes the roster, its backup and both inventories alike, so one pass gathers all
    // that belongs to a slot.
    for (int r = 0; r < ROSTER_SLOTS; ++r) {
        const RosterEntry& e = s.roster[r];
        const RosterEntry& b = s.rosterBackup[r];
        Line(out, "roster %d: level %d exp %d hp %d/%d mp %d/%d move %d atk %d def %d int %d mres %d agi %d joined %d", r,
             e.level, e.experience, e.hp, e.maxHp, e.mp, e.maxMp, e.movement, e.attack, e.defence, e.intelligence,
             e.magicResistance, e.agility, e.joined);
        Line(out, "  backup: level %d exp %d hp %d/%d mp %d/%d", b.level, b.experience, b.hp, b.maxHp, b.mp, b.maxMp);
        Line(out, "  inventory %s | backup %s", Numbers(s.inventory[r], INVENTORY_SLOTS).c_str(),
             Numbers(s.inventoryBackup[r], INVENTORY_SLOTS).c_str());
    }
    for (std::size_t i = 0; i < s.allies.size(); ++i) DumpUnit(out, "ally", i, s.allies[i]);
    for (std::size_t i = 0; i < s.party.size(); ++i) DumpUnit(out, "party", i, s.party[i]);
    for (std::size_t i = 0; i < s.enemies.size(); ++i) DumpEnemy(out, i, s.enemies[i]);
    Line(out, "bag-kinds %d arrived %d difficulty %d corpses %zu", s.bagKinds, s.arrivedCount, s.difficulty,
         s.corpses.size());
    // The value labelled "type" is the corpse's frame field.
    for (std::size_t i = 0; i < s.corpses.size(); ++i)
        Line(out, "corpse %zu: type %d at %d,%d", i, s.corpses[i].frame, s.corpses[i].x, s.corpses[i].y);
    return out;
}
