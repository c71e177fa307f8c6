/*
 * Turns unit records into the fixed byte layout of a save file and back, and judges whether a
 * decoded record fits a given map. Each encoder lays a RecordWriter over a zeroed buffer and
 * places fields at literal offsets, and the matching decoder reads the same offsets through a
 * RecordReader, so an offset changed on one side must change on the other. Decoding tests only the
 * length; value ranges are left to the IsValid functions, which the caller runs afterwards.
 * Nothing is shared between calls.
 */
#include "Units/RecordCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Stage/GridCodes.h"
#include "Units/CharacterTable.h"
#include "Units/ItemTable.h"
#include "Units/MagicTable.h"

namespace {

// Little-endian writer and reader over one record's bytes; every offset is spelled out at the
// call so the code reads as the file layout.
class RecordWriter {
public:
    // The encoders hand over an uninitialised array, so this fill is what makes pointer slots,
    // gaps and padding come out as 0. It has to happen before the first field is written.
    explicit RecordWriter(std::span<uint8_t> bytes) : bytes_(bytes) { std::fill(bytes_.begin(), bytes_.end(), 0); }
    void U8(std::size_t at, uint8_t value) { bytes_[at] = value; }
    // The conversion to unsigned keeps the two's complement bits and makes the shifts independent
    // of the sign and of the host's byte order. For example -2 becomes 0xFFFFFFFE and is stored as
    // FE FF FF FF.
    void I32(std::size_t at, int32_t value) {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // The bit pattern is stored, not a rounded number, so a value comes back exactly. 1.0 is
    // 0x3FF0000000000000, which gives six 00 bytes, then F0 and 3F.
    void F64(std::size_t at, double value) {
        const uint64_t v = std::bit_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void I32s(std::size_t at, const int32_t* values, int count) {
        for (int i = 0; i < count; ++i) I32(at + 4 * i, values[i]);
    }

private:
    // A view of the encoder's array, which must outlive the writer. Offsets are not checked
    // against its size.
    std::span<uint8_t> bytes_;
};

// The mirror of RecordWriter. It does not check offsets either, so the decoders compare the length
// with the record size before they create one.
class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint8_t U8(std::size_t at) const { return bytes_[at]; }
    // Each byte is widened to 32 unsigned bits before its shift; otherwise a top byte of 0x80 or
    // more would be shifted into the sign bit of an int.
    int32_t I32(std::size_t at) const {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at + i]) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Any eight bytes form some double, including NaN and infinity, which is why the validation
    // tests positions and the frame rate with isfinite.
    double F64(std::size_t at) const {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes_[at + i]) << (8 * i);
        return std::bit_cast<double>(v);
    }
    void I32s(std::size_t at, int32_t* values, int count) const {
        for (int i = 0; i < count; ++i) values[i] = I32(at + 4 * i);
    }

private:
    std::span<const uint8_t> bytes_;
};

// The upper bounds are exclusive: with 20 columns, column 19 passes and 20 fails. A default
// MapBounds of 0 by 0 therefore rejects every tile.
bool OnMap(int col, int row, MapBounds map) { return col >= 0 && row >= 0 && col < map.cols && row < map.rows; }

// A pixel position on the map's picture (its right and bottom edges included).
bool OnMapPixels(double x, double y, MapBounds map) {
    return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 &&
           x <= static_cast<double>(map.cols) * TILE_WIDTH && y <= static_cast<double>(map.rows) * TILE_HEIGHT;
}

// Bonuses and running buff amounts far beyond any the game gives, so that no sum the combat
// rules make of a stat and its bonuses can overflow.
constexpr int32_t kMaxBonus = 1000000;
// The limits themselves pass. A bonus and a buff both at the limit add up to 2,000,000, far below
// the 32-bit maximum of about 2.1 billion.
bool BonusInBounds(int32_t value) { return value >= -kMaxBonus && value <= kMaxBonus; }

// The idle animation's rate: the game gives 0.004 to 0.007 frames per millisecond. A rate that
// is not a number, negative or huge would drive the frame counter past any frame number.
constexpr double kMaxFrameRate = 1.0;
bool ValidFrameRate(double rate) { return std::isfinite(rate) && rate >= 0 && rate <= kMaxFrameRate; }

// Checks all the slots, not just the used ones. With a count of 2, entries 0 and 1 must be real
// magic ids, while the later entries may also hold MAGIC_END. The count stops one short of the
// slot number, so the last slot always lies behind the list. Enemy records pass through here too,
// so their skill array must have at least UNIT_SKILL_SLOTS entries.
bool ValidSkills(const int32_t* skills, int32_t count) {
    if (count < 0 || count > UNIT_SKILL_SLOTS - 1) return false;
    for (int i = 0; i < UNIT_SKILL_SLOTS; ++i) {
        const int32_t limit = i < count ? MAGIC_COUNT - 1 : MAGIC_END;
        if (skills[i] < 0 || skills[i] > limit) return false;
    }
    return true;
}

// The rules that party members and allied units have in common; the two callers add their own test
// of the type. The first broken rule ends the check.
bool ValidPlayerSide(const PLNODE& unit, MapBounds map) {
    if (!OnMap(unit.col, unit.row, map) || !OnMapPixels(unit.x, unit.y, map)) return false;
    if (!ValidFrameRate(unit.frameRate)) return false;
    for (int32_t bonus : {unit.bonusAttack, unit.bonusDefence, unit.bonusIntelligence, unit.bonusMagicResistance,
                          unit.bonusAgility})
        if (!BonusInBounds(bonus)) return false;
    // Walks the buff pairs from BUFF_ATTACK to BUFF_AGILITY inclusive and tests the amounts only;
    // this relies on those constants being consecutive. Expiries and pairs outside that range are
    // not tested.
    for (int pair = BUFF_ATTACK; pair <= BUFF_AGILITY; ++pair)
        if (!BonusInBounds(unit.buffs[pair].amount)) return false;
    if (unit.facing < 1 || unit.facing > 4) return false;
    // The status was read from an unsigned byte, so only the upper end needs a test.
    if (unit.status > STATUS_PARALYSIS) return false;
    if (!IsPartyAction(unit.action)) return false;
    if (!ValidSkills(unit.skills, unit.skillCount)) return false;
    if (unit.maxHp < 1 || unit.maxMp < 1) return false;
    for (int32_t item : unit.items) {
        // Negative ids pass, since they stand for empty slots just as 0 does.
        if (item >= ITEM_COUNT) return false;
    }
    return true;
}

}  // namespace

// Offsets follow the alignment of the fields: doubles start at multiples of 8, and single-byte
// flags may be followed by unused bytes. Gaps such as 592 to 607 are never written and keep the
// writer's 0.
std::array<uint8_t, PLNODE_FILE_SIZE> EncodeUnitRecord(const PLNODE& u) {
    std::array<uint8_t, PLNODE_FILE_SIZE> bytes;
    RecordWriter w(bytes);
    // 0 next, 4 prev, 8 sprites, 16..31 the four texts: pointers, written as 0.
    w.U8(12, u.type);
    w.F64(32, u.x);
    w.F64(40, u.y);
    w.F64(48, u.vx);
    w.F64(56, u.vy);
    w.F64(64, u.frame);
    w.F64(72, u.frameRate);
    w.F64(80, u.height);
    w.F64(88, u.prevFrame);
    w.I32(96, u.largeSprite);
    w.I32(100, u.walkStep);
    w.I32(104, u.idleCount);
    w.I32(108, u.attackVariant);
    w.I32(112, u.hitCount);
    w.I32(116, u.hitIndex);
    w.I32(120, u.attackElement);
    w.U8(124, u.swingDone);
    w.U8(128, u.trailOn);
    // Each rectangle takes 16 bytes, so entry 1 starts at 148. The block from 132 to 451 holds
    // exactly 20 of them before the trail frames at 452; a longer trail would run into those.
    for (int i = 0; i < UNIT_TRAIL_LENGTH; ++i) {
        const TrailRect& r = u.trailRects[i];
        w.I32(132 + 16 * i, r.left);
        w.I32(136 + 16 * i, r.top);
        w.I32(140 + 16 * i, r.right);
        w.I32(144 + 16 * i, r.bottom);
    }
    w.I32s(452, u.trailFrames, UNIT_TRAIL_LENGTH);
    w.U8(533, u.missedLast);
    w.U8(534, u.action);
    w.U8(535, u.facing);
    w.U8(536, u.savedFacing);
    w.U8(537, u.status);
    w.F64(544, u.statusPhase);
    w.F64(552, u.actedPhase);
    w.I32(560, u.col);
    w.I32(564, u.row);
    w.I32(568, u.walkCol);
    w.I32(572, u.walkRow);
    w.I32(576, u.undoCol);
    w.I32(580, u.undoRow);
    w.I32(584, u.goalCol);
    w.I32(588, u.goalRow);
    w.I32(608, u.acted);
    w.I32(612, u.shakeStep);
    w.I32(616, u.shakeDir);
    w.I32(620, u.actionTimer);
    w.I32(624, u.statusExpiry);
    // The whole array is stored whatever skillCount says, so the entries behind the list survive a
    // save as well.
    w.I32s(628, u.skills, UNIT_SKILL_SLOTS);
    w.I32s(688, u.items, UNIT_ITEM_SLOTS);
    w.I32(728, u.skillCount);
    w.I32(732, u.chosenBagItem);
    w.I32(736, u.level);
    w.I32(740, u.hp);
    w.I32(744, u.mp);
    w.I32(748, u.movement);
    w.I32(752, u.attack);
    w.I32(756, u.defence);
    w.I32(760, u.intelligence);
    w.I32(764, u.magicResistance);
    w.I32(768, u.agility);
    w.I32(772, u.experience);
    w.I32(776, u.maxHp);
    w.I32(780, u.maxMp);
    w.I32(784, u.bonusAttack);
    w.I32(788, u.bonusDefence);
    w.I32(792, u.bonusIntelligence);
    w.I32(796, u.bonusMagicResistance);
    w.I32(800, u.bonusAgility);
    // Expiry and amount alternate, 8 bytes a pair: pair 2 has its expiry at 828 and its amount at
    // 832. At most nine pairs fit before the byte at 888.
    for (int i = 0; i < UNIT_BUFF_PAIRS; ++i) {
        w.I32(812 + 8 * i, u.buffs[i].expiry);
        w.I32(816 + 8 * i, u.buffs[i].amount);
    }
    w.U8(888, u.allyActed);
    w.U8(889, u.aiType);
    w.I32(892, u.walkCounter);
    w.I32(896, u.aiMemory);
    return bytes;
}

// Reads into a fresh local record, so fields without a place in the file keep the defaults of
// PLNODE.
bool DecodeUnitRecord(std::span<const uint8_t> bytes, PLNODE& out) {
    if (bytes.size() != PLNODE_FILE_SIZE) return false;
    const RecordReader r(bytes);
    PLNODE u;  // pointers stay null whatever the file's pointer words hold
    u.type = r.U8(12);
    u.x = r.F64(32);
    u.y = r.F64(40);
    u.vx = r.F64(48);
    u.vy = r.F64(56);
    u.frame = r.F64(64);
    u.frameRate = r.F64(72);
    u.height = r.F64(80);
    u.prevFrame = r.F64(88);
    u.largeSprite = r.I32(96);
    u.walkStep = r.I32(100);
    u.idleCount = r.I32(104);
    u.attackVariant = r.I32(108);
    u.hitCount = r.I32(112);
    u.hitIndex = r.I32(116);
    u.attackElement = r.I32(120);
    u.swingDone = r.U8(124);
    u.trailOn = r.U8(128);
    for (int i = 0; i < UNIT_TRAIL_LENGTH; ++i) {
        TrailRect& t = u.trailRects[i];
        t.left = r.I32(132 + 16 * i);
        t.top = r.I32(136 + 16 * i);
        t.right = r.I32(140 + 16 * i);
        t.bottom = r.I32(144 + 16 * i);
    }
    r.I32s(452, u.trailFrames, UNIT_TRAIL_LENGTH);
    u.missedLast = r.U8(533);
    // The cast accepts any byte, so the action and the status below may hold values that name no
    // state until the record has been validated.
    u.action = static_cast<UnitAction>(r.U8(534));
    u.facing = r.U8(535);
    u.savedFacing = r.U8(536);
    u.status = static_cast<UnitStatus>(r.U8(537));
    u.statusPhase = r.F64(544);
    u.actedPhase = r.F64(552);
    u.col = r.I32(560);
    u.row = r.I32(564);
    u.walkCol = r.I32(568);
    u.walkRow = r.I32(572);
    u.undoCol = r.I32(576);
    u.undoRow = r.I32(580);
    u.goalCol = r.I32(584);
    u.goalRow = r.I32(588);
    u.acted = r.I32(608);
    u.shakeStep = r.I32(612);
    u.shakeDir = r.I32(616);
    u.actionTimer = r.I32(620);
    u.statusExpiry = r.I32(624);
    r.I32s(628, u.skills, UNIT_SKILL_SLOTS);
    r.I32s(688, u.items, UNIT_ITEM_SLOTS);
    u.skillCount = r.I32(728);
    u.chosenBagItem = r.I32(732);
    u.level = r.I32(736);
    u.hp = r.I32(740);
    u.mp = r.I32(744);
    u.movement = r.I32(748);
    u.attack = r.I32(752);
    u.defence = r.I32(756);
    u.intelligence = r.I32(760);
    u.magicResistance = r.I32(764);
    u.agility = r.I32(768);
    u.experience = r.I32(772);
    u.maxHp = r.I32(776);
    u.maxMp = r.I32(780);
    u.bonusAttack = r.I32(784);
    u.bonusDefence = r.I32(788);
    u.bonusIntelligence = r.I32(792);
    u.bonusMagicResistance = r.I32(796);
    u.bonusAgility = r.I32(800);
    for (int i = 0; i < UNIT_BUFF_PAIRS; ++i) {
        u.buffs[i].expiry = r.I32(812 + 8 * i);
        u.buffs[i].amount = r.I32(816 + 8 * i);
    }
    u.allyActed = r.U8(888);
    u.aiType = r.U8(889);
    u.walkCounter = r.I32(892);
    u.aiMemory = r.I32(896);
    // The whole record is replaced, links and sprite pointer included, so decoding into a unit
    // that already sits in a list would cut its links.
    out = u;
    return true;
}

// A layout of its own, not a prefix of the party one: for instance `acted` is a single byte here
// but a 32-bit word there, and the five bonuses are stored as one array from 288 to 307.
std::array<uint8_t, ENNODE_FILE_SIZE> EncodeEnemyRecord(const ENNODE& u) {
    std::array<uint8_t, ENNODE_FILE_SIZE> bytes;
    RecordWriter w(bytes);
    // 0 next, 4 prev: pointers, written as 0.
    w.U8(8, u.type);
    w.F64(16, u.x);
    w.F64(24, u.y);
    w.F64(32, u.vx);
    w.F64(40, u.vy);
    w.F64(48, u.frame);
    w.F64(56, u.frameRate);
    w.F64(64, u.height);
    w.U8(72, u.missedLast);
    w.F64(80, u.prevFrame);
    w.I32(88, u.largeSprite);
    w.I32(92, u.walkStep);
    w.I32(96, u.attackVariant);
    w.I32(100, u.swingCount);
    w.I32(104, u.swingNo);
    w.I32(108, u.attackElement);
    w.U8(112, u.hitApplied);
    w.U8(116, u.action);
    w.U8(117, u.facing);
    w.U8(118, u.status);
    w.F64(120, u.statusFrame);
    w.I32(128, u.col);
    w.I32(132, u.row);
    w.I32(136, u.walkCol);
    w.I32(140, u.walkRow);
    w.I32(144, u.goalCol);
    w.I32(148, u.goalRow);
    w.U8(168, u.acted);
    w.I32(172, u.shakeStep);
    w.I32(176, u.shakeDir);
    w.I32(180, u.actionTimer);
    w.I32(184, u.statusExpiry);
    w.I32s(188, u.skills, ENEMY_SKILL_SLOTS);
    w.I32(248, u.skillCount);
    w.I32(252, u.level);
    w.I32(256, u.hp);
    w.I32(260, u.mp);
    w.I32(264, u.movement);
    w.I32(268, u.attack);
    w.I32(272, u.defence);
    w.I32(276, u.intelligence);
    w.I32(280, u.magicResist);
    w.I32(284, u.agility);
    w.I32s(288, u.bonus, ENEMY_BONUS_COUNT);
    w.I32(308, u.maxHp);
    w.I32(312, u.maxMp);
    w.U8(316, u.aiType);
    w.I32(320, u.walkUsed);
    w.I32(324, u.aiMemory);
    w.I32(328, u.dropItem);
    return bytes;
}

// Follows the same steps as DecodeUnitRecord: length first, then a local record, then one
// assignment that also overwrites the links in `out`.
bool DecodeEnemyRecord(std::span<const uint8_t> bytes, ENNODE& out) {
    if (bytes.size() != ENNODE_FILE_SIZE) return false;
    const RecordReader r(bytes);
    ENNODE u;
    u.type = r.U8(8);
    u.x = r.F64(16);
    u.y = r.F64(24);
    u.vx = r.F64(32);
    u.vy = r.F64(40);
    u.frame = r.F64(48);
    u.frameRate = r.F64(56);
    u.height = r.F64(64);
    u.missedLast = 0;  // a loaded enemy starts without a missed attack behind it
    u.prevFrame = r.F64(80);
    u.largeSprite = r.I32(88);
    u.walkStep = r.I32(92);
    u.attackVariant = r.I32(96);
    u.swingCount = r.I32(100);
    u.swingNo = r.I32(104);
    u.attackElement = r.I32(108);
    u.hitApplied = r.U8(112);
    u.action = static_cast<UnitAction>(r.U8(116));
    u.facing = r.U8(117);
    u.status = static_cast<UnitStatus>(r.U8(118));
    u.statusFrame = r.F64(120);
    u.col = r.I32(128);
    u.row = r.I32(132);
    u.walkCol = r.I32(136);
    u.walkRow = r.I32(140);
    u.goalCol = r.I32(144);
    u.goalRow = r.I32(148);
    u.acted = r.U8(168);
    u.shakeStep = r.I32(172);
    u.shakeDir = r.I32(176);
    u.actionTimer = r.I32(180);
    u.statusExpiry = r.I32(184);
    r.I32s(188, u.skills, ENEMY_SKILL_SLOTS);
    u.skillCount = r.I32(248);
    u.level = r.I32(252);
    u.hp = r.I32(256);
    u.mp = r.I32(260);
    u.movement = r.I32(264);
    u.attack = r.I32(268);
    u.defence = r.I32(272);
    u.intelligence = r.I32(276);
    u.magicResist = r.I32(280);
    u.agility = r.I32(284);
    r.I32s(288, u.bonus, ENEMY_BONUS_COUNT);
    u.maxHp = r.I32(308);
    u.maxMp = r.I32(312);
    u.aiType = r.U8(316);
    u.walkUsed = r.I32(320);
    u.aiMemory = r.I32(324);
    u.dropItem = r.I32(328);
    out = u;
    return true;
}

// A negative result of RosterSlotOfType means that the type has no roster slot, so such a unit is
// refused before the common checks.
bool IsValidPartyRecord(const PLNODE& unit, MapBounds map) {
    return RosterSlotOfType(unit.type) >= 0 && ValidPlayerSide(unit, map);
}

bool IsValidAllyRecord(const PLNODE& unit, MapBounds map) {
    return unit.type < CACHED_CHARACTER_TYPES && ValidPlayerSide(unit, map);
}

// Repeats the player side's rules on the enemy's own fields. There are no buff pairs or carried
// items to test, and the action is checked against the enemy's states.
bool IsValidEnemyRecord(const ENNODE& unit, MapBounds map) {
    if (unit.type >= CACHED_CHARACTER_TYPES) return false;
    if (!OnMap(unit.col, unit.row, map) || !OnMapPixels(unit.x, unit.y, map)) return false;
    if (!ValidFrameRate(unit.frameRate)) return false;
    for (int32_t bonus : unit.bonus)
        if (!BonusInBounds(bonus)) return false;
    if (unit.facing < 1 || unit.facing > 4) return false;
    if (unit.status > STATUS_PARALYSIS) return false;
    if (!IsEnemyAction(unit.action)) return false;
    if (!ValidSkills(unit.skills, unit.skillCount)) return false;
    if (unit.maxHp < 1 || unit.maxMp < 1) return false;
    // Unlike a carried item, the drop may not be negative, and 0 is a real id: StoreDrop counts it
    // into the first bag entry.
    return unit.dropItem >= 0 && unit.dropItem < ITEM_COUNT;
}
