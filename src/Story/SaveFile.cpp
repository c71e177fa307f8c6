// The save file's encoder and decoder. Values are scattered over the file in the layout's byte
// orders; the unit records are enclosed in check bytes that repeat their guarded fields.
#include "Story/SaveFile.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "Stage/StageDefTable.h"
#include "Story/SaveAddends.h"

namespace {

// The limit is inclusive: InventoryIdsValid lets 224 pass and refuses 225.
constexpr int32_t MAX_ITEM_ID = 224;
// Record checks before the map is known: any tile passes.
constexpr MapBounds ANY_MAP{1 << 16, 1 << 16};

// Byte n of a value is bits 8n to 8n+7 of its 32-bit form.
uint8_t ByteOf(int32_t value, int n) { return static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * n)); }

// Gives a roster row's members a number, so that the readers and writers can loop over them.
// Numbers 0 to 12 pick the named members and 13 to 21 pick reserved[0] to reserved[8]. The order
// of this table is the order of the fields in the file, so moving an entry makes existing saves
// load into the wrong members.
int32_t& RosterField(RosterEntry& row, int field) {
    static int32_t RosterEntry::*const named[] = {
        &RosterEntry::level,  &RosterEntry::hp,           &RosterEntry::mp,
        &RosterEntry::movement, &RosterEntry::attack,     &RosterEntry::defence,
        &RosterEntry::intelligence, &RosterEntry::magicResistance, &RosterEntry::agility,
        &RosterEntry::maxHp,  &RosterEntry::maxMp,        &RosterEntry::joined,
        &RosterEntry::experience,
    };
    constexpr int namedCount = static_cast<int>(sizeof(named) / sizeof(named[0]));
    return field < namedCount ? row.*named[field] : row.reserved[field - namedCount];
}
// 13 named members plus 9 reserved values. A new entry in the named table shifts the reserved
// ones, so this count has to change with it.
constexpr int ROSTER_FIELDS = 22;
// The cast picks the overload above; without it this function would call itself without end.
// Nothing is written through it, since the result goes back out as a const reference.
const int32_t& RosterField(const RosterEntry& row, int field) {
    return RosterField(const_cast<RosterEntry&>(row), field);
}

// The switch has no default, so a compiler that checks enum switches can point out a new guard
// field without a case.
int32_t GuardValue(const PLNODE& unit, SaveGuardField field) {
    switch (field) {
    case GUARD_LEVEL: return unit.level;
    case GUARD_EXPERIENCE: return unit.experience;
    case GUARD_MAX_HP: return unit.maxHp;
    case GUARD_MAX_MP: return unit.maxMp;
    case GUARD_HP: return unit.hp;
    case GUARD_MP: return unit.mp;
    case GUARD_ATTACK: return unit.attack;
    case GUARD_DEFENCE: return unit.defence;
    case GUARD_INTELLIGENCE: return unit.intelligence;
    case GUARD_MAGIC_RESISTANCE: return unit.magicResistance;
    case GUARD_AGILITY: return unit.agility;
    case GUARD_MOVEMENT: return unit.movement;
    case GUARD_BONUS_MAGIC_RESISTANCE: return unit.bonusMagicResistance;
    case GUARD_BONUS_ATTACK: return unit.bonusAttack;
    case GUARD_BONUS_DEFENCE: return unit.bonusDefence;
    case GUARD_BONUS_INTELLIGENCE: return unit.bonusIntelligence;
    case GUARD_BONUS_AGILITY: return unit.bonusAgility;
    case GUARD_FIELD_COUNT: break;
    }
    return 0;
}

// A field added to EnemyGuardFields needs a case here as well. Without one, writer and reader
// would both guard the constant 0, and a changed value would go unnoticed.
int32_t GuardValue(const ENNODE& unit, SaveGuardField field) {
    switch (field) {
    case GUARD_LEVEL: return unit.level;
    case GUARD_MAX_HP: return unit.maxHp;
    case GUARD_MAX_MP: return unit.maxMp;
    case GUARD_HP: return unit.hp;
    case GUARD_MP: return unit.mp;
    case GUARD_ATTACK: return unit.attack;
    case GUARD_DEFENCE: return unit.defence;
    case GUARD_INTELLIGENCE: return unit.intelligence;
    case GUARD_MAGIC_RESISTANCE: return unit.magicResist;
    case GUARD_AGILITY: return unit.agility;
    case GUARD_MOVEMENT: return unit.movement;
    default: break;  // the enemy record guards no experience or bonuses
    }
    return 0;
}

// The guarded value as the check bytes hold it: 16 bits of (field + a).
uint32_t Guarded(int32_t value, SaveGuardField field) {
    // The sum is unsigned, so a negative value wraps instead of overflowing. With an addend of 5,
    // for example, 300 becomes 305 or 0x0131: the byte before the record is 0x31 and the one after
    // it is 0x01.
    return (static_cast<uint32_t>(value) + SaveAddends.guard[field]) & 0xFFFFu;
}

// Appends to a vector that it only refers to, so the vector must outlive the writer.
class ByteOut {
public:
    explicit ByteOut(std::vector<uint8_t>& bytes) : out(bytes) {}
    void U8(uint8_t value) { out.push_back(value); }
    // The bytes of the value in the given order.
    void Ordered(int32_t value, std::initializer_list<int> order) {
        for (int n : order) U8(ByteOf(value, n));
    }
    void Raw(std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
    // The bits are copied into an integer and shifted out lowest byte first, so the file's byte
    // order does not depend on the machine.
    void Double(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int n = 0; n < 8; ++n) U8(static_cast<uint8_t>(bits >> (8 * n)));
    }

private:
    std::vector<uint8_t>& out;
};

// Reads past the end come back as 0 and mark the reader short; each block is checked after.
class ByteIn {
public:
    explicit ByteIn(std::span<const uint8_t> bytes) : in(bytes) {}
    // At the end the position stays where it is, so repeated reads past the end remain harmless
    // and only set the flag.
    uint8_t U8() {
        if (pos >= in.size()) {
            shortRead = true;
            return 0;
        }
        return in[pos++];
    }
    // The list must match the one used for writing. Bytes that it leaves out stay 0: with {1, 0}
    // the bytes 0x01 0x2C give 300, and the result lies between 0 and 65535 because no sign is
    // extended.
    int32_t Ordered(std::initializer_list<int> order) {
        uint32_t value = 0;
        for (int n : order) value |= static_cast<uint32_t>(U8()) << (8 * n);
        return static_cast<int32_t>(value);
    }
    // Hands out a view into the input, not a copy. The test subtracts rather than adds, which
    // cannot wrap because pos never passes the size. A request that does not fit uses up the rest
    // of the input, so later reads come back short too.
    std::span<const uint8_t> Take(std::size_t count) {
        if (in.size() - pos < count) {
            shortRead = true;
            pos = in.size();
            return {};
        }
        std::span<const uint8_t> part = in.subspan(pos, count);
        pos += count;
        return part;
    }
    double Double() {
        uint64_t bits = 0;
        for (int n = 0; n < 8; ++n) bits |= static_cast<uint64_t>(U8()) << (8 * n);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The flag is never cleared, so one test after a run of reads covers all of them.
    bool Short() const { return shortRead; }
    bool AtEnd() const { return pos == in.size(); }

private:
    std::span<const uint8_t> in;
    std::size_t pos = 0;
    bool shortRead = false;
};

// Splits each guarded value around the record image: the low bytes of all fields come first, then
// the image, then the high bytes. The first field has no high byte, which is why an allied record
// takes 11 + image + 10 bytes.
template <typename Record>
void WriteGuarded(ByteOut& out, const Record& unit, std::span<const SaveGuardField> fields,
                  std::span<const uint8_t> image) {
    for (SaveGuardField field : fields) out.U8(static_cast<uint8_t>(Guarded(GuardValue(unit, field), field)));
    out.Raw(image);
    for (SaveGuardField field : fields.subspan(1)) out.U8(static_cast<uint8_t>(Guarded(GuardValue(unit, field), field) >> 8));
}

// One record with its check bytes: 0, a failure number 1.. in field order from firstFailure,
// SAVE_FAIL_SHORT or SAVE_FAIL_RECORD.
template <typename Record, std::size_t Size, typename Decode, typename Valid>
int ReadGuarded(ByteIn& in, std::span<const SaveGuardField> fields, int firstFailure, Record& unit, Decode decode,
                Valid valid) {
    // Sized for the longest field list, the party's 17; a longer list needs a larger array.
    uint8_t before[PARTY_GUARD_COUNT] = {};
    for (std::size_t i = 0; i < fields.size(); ++i) before[i] = in.U8();
    std::span<const uint8_t> image = in.Take(Size);
    // The short test comes first, so decode never sees the empty image of a failed Take. An image
    // that decode refuses is reported as a short file too.
    if (in.Short() || !decode(image, unit)) return SAVE_FAIL_SHORT;
    // The level must be the first entry of every field list, because this step uses its addend and
    // member directly. It is compared in 8 bits only, and the cast undoes a wrapped sum: with an
    // addend of 5, level 253 is stored as 2, and 2 - 5 gives 253 again.
    if (static_cast<uint8_t>(before[0] - SaveAddends.guard[GUARD_LEVEL]) != static_cast<uint8_t>(unit.level))
        return firstFailure;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const uint8_t after = in.U8();
        if (in.Short()) return SAVE_FAIL_SHORT;
        // Joins the low byte from before the image with the high byte from after it, then compares
        // the pair with the value computed from the decoded record. The index gives the failure
        // number: for party members, which start at 12, the last field has i = 16 and reports 28.
        const uint32_t stored = before[i] + 256u * after;
        if (stored != Guarded(GuardValue(unit, fields[i]), fields[i])) return firstFailure + static_cast<int>(i);
    }
    // Validation runs only once the check bytes agree, so a mismatch is reported by its field
    // number rather than as an invalid record.
    return valid(unit, ANY_MAP) ? SAVE_OK : SAVE_FAIL_RECORD;
}

// A unit block's count: a signed byte, where 128 or more marks a corrupt file.
int ReadCount(ByteIn& in, std::size_t& count) {
    // The short test must come before the count is used, since a missing byte reads as 0 and would
    // pass for an empty block.
    const uint8_t n = in.U8();
    if (in.Short()) return SAVE_FAIL_SHORT;
    if (n >= 128) return SAVE_FAIL_UNIT_COUNT;
    count = n;
    return SAVE_OK;
}

// Bag pass p covers the ids p, p + 3, p + 6 ...
void WriteBagPass(ByteOut& out, const SaveData& save, int pass) {
    // Each pass has its own addend, and each item is written as a pair, working value then backup.
    // Only the low byte of the sum is kept: 250 with an addend of 10 is stored as 4.
    const uint8_t a = SaveAddends.bagPass[pass];
    for (int i = pass; i < BAG_ITEMS; i += 3) {
        out.U8(static_cast<uint8_t>(save.bag[i] + a));
        out.U8(static_cast<uint8_t>(save.bagBackup[i] + a));
    }
}

// The cast to a byte reverses the wrap of the writer: a stored 4 with an addend of 10 gives 250
// again. Loaded entries therefore lie between 0 and 255.
void ReadBagPass(ByteIn& in, SaveData& save, int pass) {
    const uint8_t a = SaveAddends.bagPass[pass];
    for (int i = pass; i < BAG_ITEMS; i += 3) {
        save.bag[i] = static_cast<uint8_t>(in.U8() - a);
        save.bagBackup[i] = static_cast<uint8_t>(in.U8() - a);
    }
}

// The four bytes of the gold lie in separate blocks, in the order 0, 2, 1, 3; each call writes one
// byte of the value and the same byte of its backup.
void WriteGold(ByteOut& out, const SaveData& save, int n) {
    out.U8(ByteOf(save.gold, n));
    out.U8(ByteOf(save.goldBackup, n));
}

// Adds one byte to what earlier calls have read, so both values must start at 0 and each n must be
// read once. The shift is unsigned because byte 3 can reach the sign bit.
void ReadGold(ByteIn& in, SaveData& save, int n) {
    save.gold = static_cast<int32_t>(static_cast<uint32_t>(save.gold) | static_cast<uint32_t>(in.U8()) << (8 * n));
    save.goldBackup =
        static_cast<int32_t>(static_cast<uint32_t>(save.goldBackup) | static_cast<uint32_t>(in.U8()) << (8 * n));
}

// Writes one byte of every entry, so the high and low bytes form two separate runs. With an addend
// of 1, an entry of 300 becomes 301, stored as 1 in the first run and 45 in the second.
void WriteTreasureByte(ByteOut& out, const SaveData& save, int n) {
    for (int32_t entry : save.treasure) out.U8(ByteOf(entry + SaveAddends.treasure, n));
}

// The numbers name bytes of the value, with 3 the highest. In this order 0x11223344 is written as
// 11 33 22 44, and in the later rows' order as 11 44 22 33.
constexpr std::initializer_list<int> FIRST_ROWS_ORDER = {3, 1, 2, 0};
constexpr std::initializer_list<int> LATER_ROWS_ORDER = {3, 0, 2, 1};

// The last row is included. Each field is followed at once by its backup, and ReadRosterRows has
// to walk the rows in the same way.
void WriteRosterRows(ByteOut& out, const SaveData& save, int first, int last, std::initializer_list<int> order) {
    for (int r = first; r <= last; ++r)
        for (int f = 0; f < ROSTER_FIELDS; ++f) {
            out.Ordered(RosterField(save.roster[r], f), order);
            out.Ordered(RosterField(save.rosterBackup[r], f), order);
        }
}

void ReadRosterRows(ByteIn& in, SaveData& save, int first, int last, std::initializer_list<int> order) {
    for (int r = first; r <= last; ++r)
        for (int f = 0; f < ROSTER_FIELDS; ++f) {
            RosterField(save.roster[r], f) = in.Ordered(order);
            RosterField(save.rosterBackup[r], f) = in.Ordered(order);
        }
}

void WriteInventoryRows(ByteOut& out, const SaveData& save, int first, int last, std::initializer_list<int> order) {
    for (int r = first; r <= last; ++r)
        for (int s = 0; s < INVENTORY_SLOTS; ++s) {
            out.Ordered(save.inventory[r][s], order);
            out.Ordered(save.inventoryBackup[r][s], order);
        }
}

void ReadInventoryRows(ByteIn& in, SaveData& save, int first, int last, std::initializer_list<int> order) {
    for (int r = first; r <= last; ++r)
        for (int s = 0; s < INVENTORY_SLOTS; ++s) {
            save.inventory[r][s] = in.Ordered(order);
            save.inventoryBackup[r][s] = in.Ordered(order);
        }
}

bool InventoryIdsValid(const SaveData& save) {
    for (int r = 0; r < ROSTER_SLOTS; ++r)
        for (int s = 0; s < INVENTORY_SLOTS; ++s)
            if (save.inventory[r][s] > MAX_ITEM_ID || save.inventoryBackup[r][s] > MAX_ITEM_ID) return false;
    return true;
}

// A unit block: its count, then each record with its check bytes.
template <typename Record, std::size_t Size, typename Decode, typename Valid>
int ReadUnits(ByteIn& in, std::vector<Record>& units, std::span<const SaveGuardField> fields, int firstFailure,
              Decode decode, Valid valid) {
    // The vector gets its full size before any record is read, and the count is at most 127 by
    // then. The first bad record ends the block, leaving the records after it in their initial
    // state.
    std::size_t count = 0;
    if (int failure = ReadCount(in, count)) return failure;
    units.resize(count);
    for (Record& unit : units)
        if (int failure = ReadGuarded<Record, Size>(in, fields, firstFailure, unit, decode, valid)) return failure;
    return SAVE_OK;
}

}  // namespace

std::string SaveFailureMessage(int failure) {
    // Numbers 1 to 10 end without a full stop and 11 to 39 with one.
    if (failure >= 1 && failure <= 39)
        return "Fail to load saved file" + std::to_string(failure) + (failure >= 11 ? "." : "");
    switch (failure) {
    case SAVE_FAIL_SHORT: return "Fail to load saved file: the file ends early.";
    case SAVE_FAIL_UNIT_COUNT: return "Fail to load saved file: a unit count of 128 or more.";
    case SAVE_FAIL_RECORD: return "Fail to load saved file: a saved unit is invalid.";
    case SAVE_FAIL_VALUE: return "Fail to load saved file: a saved value is out of range.";
    case SAVE_FAIL_TRAILING: return "Fail to load saved file: data after the end.";
    case SAVE_FAIL_OFF_MAP: return "Fail to load saved file: a saved unit stands off the map.";
    case SAVE_FAIL_NO_FILE: return "Fail to load saved file: no such file.";
    case SAVE_FAIL_READ: return "Fail to load saved file: the file cannot be read.";
    default: return "Fail to load saved file.";
    }
}

std::string SaveFileName(int32_t slot) { return "MSAVE_0" + std::to_string(slot + 1) + ".KVD"; }

// Stage 0 is refused although the table has a row 0. The turn and the stage count are not tested,
// so any byte passes for them.
bool IsValidSaveHeader(const SaveSlotHeader& header) {
    return header.stage >= 1 && header.stage < STAGE_DEF_ROWS && header.routeChoice <= 2;
}

bool DecodeSaveHeader(std::span<const uint8_t> bytes, SaveSlotHeader& header) {
    if (bytes.size() < 4) return false;
    // Decoded into a local first, so the caller's header stays as it was when the values are
    // refused. The casts undo a wrapped sum, and the route byte has no addend.
    const SaveSlotHeader read = {static_cast<uint8_t>(bytes[0] - SaveAddends.stage),
                                 static_cast<uint8_t>(bytes[1] - SaveAddends.turn),
                                 static_cast<uint8_t>(bytes[2] - SaveAddends.stageCount), bytes[3]};
    if (!IsValidSaveHeader(read)) return false;
    header = read;
    return true;
}

// The group sizes are tested before anything else, because each is later stored in a single byte.
// The blocks must follow exactly the order in which DecodeSave reads them, as the file holds no
// marks or offsets to find them by.
bool EncodeSave(const SaveData& save, std::vector<uint8_t>& bytes) {
    if (save.allies.size() > SAVE_MAX_UNITS || save.party.size() > SAVE_MAX_UNITS ||
        save.enemies.size() > SAVE_MAX_UNITS || save.corpses.size() > static_cast<std::size_t>(MAX_CORPSES))
        return false;
    std::vector<uint8_t> file;
    file.reserve(SaveFileSize(save.allies.size(), save.party.size(), save.enemies.size(), save.corpses.size()));
    ByteOut out(file);
    // 1 header, 2 camera, 3 options, 4 world map, 5 gold byte 0, 6 bag pass 1
    out.U8(static_cast<uint8_t>(save.header.stage + SaveAddends.stage));
    out.U8(static_cast<uint8_t>(save.header.turn + SaveAddends.turn));
    out.U8(static_cast<uint8_t>(save.header.stageCount + SaveAddends.stageCount));
    out.U8(save.header.routeChoice);
    out.Double(save.cameraX);
    out.Double(save.cameraY);
    out.U8(save.musicOn != 0);
    out.U8(save.soundOn != 0);
    out.U8(save.fastScroll != 0);
    // A reserved byte: it is written as 1, and the decoder skips it.
    out.U8(1);
    // Only the low 16 bits are stored, high byte first.
    out.Ordered(save.worldMapX, {1, 0});
    out.Ordered(save.worldMapY, {1, 0});
    WriteGold(out, save, 0);
    WriteBagPass(out, save, 0);
    // 7 allied units
    out.U8(static_cast<uint8_t>(save.allies.size()));
    for (const PLNODE& unit : save.allies) WriteGuarded(out, unit, AllyGuardFields, EncodeUnitRecord(unit));
    // 8 gold byte 2, 9 bag pass 2, 10 treasure byte 1, 11 roster rows 0-4, 12 treasure byte 0,
    // 13 inventory rows 0-4
    WriteGold(out, save, 2);
    WriteBagPass(out, save, 1);
    WriteTreasureByte(out, save, 1);
    WriteRosterRows(out, save, 0, 4, FIRST_ROWS_ORDER);
    WriteTreasureByte(out, save, 0);
    WriteInventoryRows(out, save, 0, 4, FIRST_ROWS_ORDER);
    // 14 party members
    out.U8(static_cast<uint8_t>(save.party.size()));
    for (const PLNODE& unit : save.party) WriteGuarded(out, unit, PartyGuardFields, EncodeUnitRecord(unit));
    // 15 gold byte 1, 16 bag pass 3, 17 roster and inventory rows 5-14
    WriteGold(out, save, 1);
    WriteBagPass(out, save, 2);
    WriteRosterRows(out, save, 5, ROSTER_SLOTS - 1, LATER_ROWS_ORDER);
    WriteInventoryRows(out, save, 5, ROSTER_SLOTS - 1, LATER_ROWS_ORDER);
    // 18 enemies
    out.U8(static_cast<uint8_t>(save.enemies.size()));
    for (const ENNODE& unit : save.enemies) WriteGuarded(out, unit, EnemyGuardFields, EncodeEnemyRecord(unit));
    // 19 gold byte 3, 20 the group counts, difficulty and corpses
    WriteGold(out, save, 3);
    out.U8(save.bagKinds);
    out.U8(save.arrivedCount);
    out.U8(save.difficulty);
    out.U8(static_cast<uint8_t>(save.corpses.size()));
    for (const CorpseRow& row : save.corpses) {
        out.Ordered(row.frame, {0, 1, 2, 3});
        out.Ordered(row.x, {0, 1, 2, 3});
        out.Ordered(row.y, {0, 1, 2, 3});
    }
    // The caller's vector is replaced only here, so a refused save leaves it untouched.
    bytes = std::move(file);
    return true;
}

int DecodeSave(std::span<const uint8_t> bytes, SaveData& save) {
    // More than tidiness: ReadGold merges its bytes into the existing value, so gold left from an
    // earlier load would corrupt the new one.
    save = SaveData{};
    // The struct's default of 2 would be a valid difficulty; 0 lies outside the accepted 1 to 4.
    save.difficulty = 0;
    ByteIn in(bytes);
    const std::span<const uint8_t> head = in.Take(4);
    // Tested before the header is decoded, so that a file under four bytes counts as short and not
    // as holding a bad value.
    if (in.Short()) return SAVE_FAIL_SHORT;
    if (!DecodeSaveHeader(head, save.header)) return SAVE_FAIL_VALUE;
    save.cameraX = in.Double();
    save.cameraY = in.Double();
    save.musicOn = in.U8() != 0;
    save.soundOn = in.U8() != 0;
    save.fastScroll = in.U8() != 0;
    in.U8();  // reserved
    save.worldMapX = in.Ordered({1, 0});
    save.worldMapY = in.Ordered({1, 0});
    ReadGold(in, save, 0);
    ReadBagPass(in, save, 0);
    if (in.Short()) return SAVE_FAIL_SHORT;
    // Any eight bytes form some double, so infinities and NaN have to be refused here.
    if (!std::isfinite(save.cameraX) || !std::isfinite(save.cameraY)) return SAVE_FAIL_VALUE;
    // The first failure numbers 1, 12 and 29 of the three unit blocks follow from the 11, 17 and
    // 11 guarded fields. A longer field list would shift the numbers after it.
    if (int failure = ReadUnits<PLNODE, PLNODE_FILE_SIZE>(in, save.allies, AllyGuardFields, 1, DecodeUnitRecord,
                                                           IsValidAllyRecord))
        return failure;

    ReadGold(in, save, 2);
    ReadBagPass(in, save, 1);
    // The high bytes wait here because roster rows 0 to 4 lie between them and the low bytes.
    int32_t treasureHigh[TREASURE_VALUES] = {};
    for (int32_t& high : treasureHigh) high = in.U8();
    ReadRosterRows(in, save, 0, 4, FIRST_ROWS_ORDER);
    // With an addend of 1, the bytes 1 and 45 give 256 + 45 - 1 = 300, and two zero bytes give -1,
    // a taken treasure.
    for (int i = 0; i < TREASURE_VALUES; ++i) save.treasure[i] = treasureHigh[i] * 256 + in.U8() - SaveAddends.treasure;
    ReadInventoryRows(in, save, 0, 4, FIRST_ROWS_ORDER);
    if (in.Short()) return SAVE_FAIL_SHORT;
    if (int failure = ReadUnits<PLNODE, PLNODE_FILE_SIZE>(in, save.party, PartyGuardFields, 12, DecodeUnitRecord,
                                                           IsValidPartyRecord))
        return failure;

    ReadGold(in, save, 1);
    ReadBagPass(in, save, 2);
    ReadRosterRows(in, save, 5, ROSTER_SLOTS - 1, LATER_ROWS_ORDER);
    ReadInventoryRows(in, save, 5, ROSTER_SLOTS - 1, LATER_ROWS_ORDER);
    if (in.Short()) return SAVE_FAIL_SHORT;
    if (int failure = ReadUnits<ENNODE, ENNODE_FILE_SIZE>(in, save.enemies, EnemyGuardFields, 29, DecodeEnemyRecord,
                                                           IsValidEnemyRecord))
        return failure;

    ReadGold(in, save, 3);
    save.bagKinds = in.U8();
    save.arrivedCount = in.U8();
    save.difficulty = in.U8();
    const uint8_t corpses = in.U8();
    // A missing count byte would read as 0 and look like an empty list, so this test comes before
    // the count is used.
    if (in.Short()) return SAVE_FAIL_SHORT;
    if (corpses > MAX_CORPSES) return SAVE_FAIL_VALUE;
    save.corpses.resize(corpses);
    for (CorpseRow& row : save.corpses) {
        row.frame = in.Ordered({0, 1, 2, 3});
        row.x = in.Ordered({0, 1, 2, 3});
        row.y = in.Ordered({0, 1, 2, 3});
    }
    if (in.Short()) return SAVE_FAIL_SHORT;
    // Reached only when no read fell short, so bytes left over here really follow a complete set
    // of blocks.
    if (!in.AtEnd()) return SAVE_FAIL_TRAILING;
    // The item ids are tested last because the inventory rows arrive in two separate parts, and
    // both have to be in place.
    if (save.difficulty < 1 || save.difficulty > 4 || !InventoryIdsValid(save)) return SAVE_FAIL_VALUE;
    return SAVE_OK;
}

// Repeats the record validation with the real map bounds in place of ANY_MAP, and stops at the
// first unit that fails. It expects a save that DecodeSave has accepted, so that a failure here
// points to the unit's place on the map.
int ValidateSaveOnMap(const SaveData& save, MapBounds map) {
    for (const PLNODE& unit : save.allies)
        if (!IsValidAllyRecord(unit, map)) return SAVE_FAIL_OFF_MAP;
    for (const PLNODE& unit : save.party)
        if (!IsValidPartyRecord(unit, map)) return SAVE_FAIL_OFF_MAP;
    for (const ENNODE& unit : save.enemies)
        if (!IsValidEnemyRecord(unit, map)) return SAVE_FAIL_OFF_MAP;
    return SAVE_OK;
}
