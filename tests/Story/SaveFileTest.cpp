// The save file's codec: a full round trip through every block, the byte positions and orders
// of the layout, the check bytes, and damaged files that must fail cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Engine/GameState.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Stage/BattleCommand.h"
#include "Platform/Files.h"
#include "Story/SaveFile.h"
#include "Story/SaveState.h"
#include "TestSupport.h"
#include "Units/CharacterTable.h"

namespace {

// Builds a sample save with distinctive values, encodes it, and checks the bytes, the decoded copy
// and the failure numbers of altered copies. The builders at the top feed SampleSave, whose
// arguments set the unit and corpse counts, and BlocksOf turns the same counts into byte offsets,
// so both must be given the same numbers. DecodeSave judges the bytes alone; ValidateSaveOnMap
// follows it once the map's size is known. The last two tests go beyond the codec, to files in a
// temporary directory and to the game's globals, which they reset at their end.
constexpr MapBounds kMap{20, 16};

// Puts the unit on the centre of a tile of 56 by 48 pixels, so tile and pixel position agree:
// column 4, row 2 gives x = 4 * 56 + 28 = 252 and y = 2 * 48 + 24 = 120.
void PlaceAt(PLNODE& u, int col, int row) {
    u.col = col;
    u.row = row;
    u.x = col * 56 + 28;
    u.y = row * 48 + 24;
}

// Adds the slot number to several fields, so members stored in the wrong order would not compare
// equal.
PLNODE Member(int slot, int col, int row) {
    PLNODE u;
    u.type = static_cast<uint8_t>(TypeOfRosterSlot(slot));
    PlaceAt(u, col, row);
    u.facing = 2;
    u.frameRate = 0.005;
    u.skills[0] = 27;
    // 84 ends the skill list, so skillCount is 1.
    u.skills[1] = 84;
    u.skillCount = 1;
    u.items[0] = 40 + slot;
    u.level = 12 + slot;
    u.experience = 70 + slot;
    u.maxHp = 300 + slot;
    u.maxMp = 40 + slot;
    u.hp = 250 + slot;
    u.mp = 30;
    u.attack = 61;
    u.defence = 42;
    u.intelligence = 33;
    u.magicResistance = 24;
    u.agility = 15;
    u.movement = 5;
    // Negative on purpose: the sign has to survive the trip through bytes.
    u.bonusAttack = -3;
    u.bonusDefence = 4;
    u.bonusIntelligence = 5;
    u.bonusMagicResistance = 6;
    u.bonusAgility = 7;
    u.statusExpiry = 9;
    return u;
}

// Starts from a member and changes what sets an ally apart: a type outside the roster, no item,
// and an AI type with a goal tile.
PLNODE Ally(int col, int row) {
    PLNODE u = Member(0, col, row);
    u.type = 65;
    u.items[0] = 0;
    u.aiType = 4;
    u.goalCol = 3;
    u.goalRow = 4;
    return u;
}

ENNODE Enemy(int col, int row) {
    ENNODE e;
    e.type = 14;
    e.col = col;
    e.row = row;
    e.x = col * 56 + 28;
    e.y = row * 48 + 24;
    e.facing = 3;
    e.frameRate = 0.004;
    // The end mark in the first place means no skills.
    e.skills[0] = 84;
    e.level = 9;
    e.hp = 120;
    e.maxHp = 130;
    e.mp = 5;
    e.maxMp = 6;
    e.movement = 4;
    e.attack = 30;
    e.defence = 20;
    e.intelligence = 10;
    e.magicResist = 11;
    e.agility = 12;
    e.aiType = 2;
    e.dropItem = 222;
    e.goalCol = 1;
    e.goalRow = 2;
    return e;
}

SaveData SampleSave(int allies = 2, int party = 3, int enemies = 2, int corpses = 5) {
    SaveData s;
    // Stage, turn, stage count and route choice, in that order.
    s.header = {7, 21, 9, 2};
    s.cameraX = 123.5;
    s.cameraY = 64.25;
    // Music and sound differ, so swapped options would be noticed.
    s.musicOn = 0;
    s.soundOn = 1;
    s.fastScroll = 1;
    // 869 is 0x365 and 581 is 0x245: both need two bytes.
    s.worldMapX = 869;
    s.worldMapY = 581;
    s.gold = 0x12345678;  // above 65535: every byte differs
    s.goldBackup = 0x0A0B0C0D;
    for (int i = 0; i < BAG_ITEMS; ++i) {
        // Stays within 0 to 99, and the backup runs the other way, so a mix-up of the two bags
        // shows.
        s.bag[i] = i * 4 % 100;
        s.bagBackup[i] = 99 - i;
    }
    s.treasure[0] = 3;
    // From 397 upwards, so the values do not fit in one byte.
    for (int i = 1; i < TREASURE_VALUES; ++i) s.treasure[i] = 300 + i * 97;
    s.treasure[3] = -1;  // a taken treasure
    for (int r = 0; r < ROSTER_SLOTS; ++r) {
        // The bytes 01, 02, 03 and the row number differ from one another in most rows, which
        // makes the byte order inside a field visible.
        s.roster[r].level = 0x01020300 + r;
        s.roster[r].experience = 0x7F6E5D40 + r;
        s.roster[r].reserved[8] = -2 - r;
        s.rosterBackup[r].maxHp = 0x11223300 + r;
        for (int k = 0; k < INVENTORY_SLOTS; ++k) {
            // Item numbers must stay below 225; the highest one here is 14 * 10 + 9 = 149.
            s.inventory[r][k] = (r * 10 + k) % 225;
            s.inventoryBackup[r][k] = 224 - (r + k);
        }
    }
    // The three sides stand in rows 1, 2 and 8, so their units never share a tile.
    for (int i = 0; i < allies; ++i) s.allies.push_back(Ally(2 + i, 1));
    for (int i = 0; i < party; ++i) s.party.push_back(Member(i, 4 + i, 2));
    for (int i = 0; i < enemies; ++i) s.enemies.push_back(Enemy(10 + i, 8));
    s.bagKinds = 11;
    s.arrivedCount = 2;
    s.difficulty = 3;
    for (int i = 0; i < corpses; ++i) s.corpses.push_back({100 + i, 56 * i + 28, 48 * i + 24});
    return s;
}

std::vector<uint8_t> Encoded(const SaveData& s) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodeSave(s, bytes));
    return bytes;
}

// Offsets of the blocks for the sample's counts.
struct Blocks {
    std::size_t allies, goldByte2, roster04, party, goldByte1, roster514, enemies, goldByte3, counts;
};
// Adds up block lengths in file order, so an offset depends on the counts of the unit blocks
// before it. The 1 added after allies, party and enemies is the count byte that precedes the
// records. With all counts 0, counts lands on 3969; its four bytes bring the file to 3973, the
// size SaveFileSize gives for an empty save.
Blocks BlocksOf(std::size_t a, std::size_t p, std::size_t e) {
    Blocks b{};
    b.allies = 44;
    b.goldByte2 = 45 + a * SAVE_ALLY_BYTES;
    b.roster04 = b.goldByte2 + 2 + 14 + 25;
    b.party = b.roster04 + 880 + 25 + 400;
    b.goldByte1 = b.party + 1 + p * SAVE_PARTY_BYTES;
    b.roster514 = b.goldByte1 + 2 + 12;
    b.enemies = b.roster514 + 2560;
    b.goldByte3 = b.enemies + 1 + e * SAVE_ENEMY_BYTES;
    b.counts = b.goldByte3 + 2;
    return b;
}

// Compares the encoded records, so it covers what the file stores of a unit and nothing else.
void ExpectUnitsEqual(const PLNODE& a, const PLNODE& b) {
    EXPECT_EQ(EncodeUnitRecord(a), EncodeUnitRecord(b));
}

TEST(SaveFileTest, ARoundTripKeepsEveryBlock) {
    const SaveData s = SampleSave();
    const std::vector<uint8_t> bytes = Encoded(s);
    // 3973 + 2 * 925 + 3 * 937 + 2 * 357 + 5 * 12 = 9408 bytes.
    ASSERT_EQ(bytes.size(), SaveFileSize(2, 3, 2, 5));
    EXPECT_EQ(SaveFileSize(0, 0, 0, 0), 3973u);
    EXPECT_EQ(SaveFileSize(1, 1, 1, 1), 3973u + 925 + 937 + 357 + 12);

    SaveData d;
    ASSERT_EQ(DecodeSave(bytes, d), SAVE_OK);
    EXPECT_EQ(std::memcmp(&d.header, &s.header, sizeof s.header), 0);
    EXPECT_EQ(d.cameraX, s.cameraX);
    EXPECT_EQ(d.cameraY, s.cameraY);
    EXPECT_EQ(d.musicOn, 0);
    EXPECT_EQ(d.soundOn, 1);
    EXPECT_EQ(d.fastScroll, 1);
    EXPECT_EQ(d.worldMapX, 869);
    EXPECT_EQ(d.worldMapY, 581);
    EXPECT_EQ(d.gold, s.gold);
    EXPECT_EQ(d.goldBackup, s.goldBackup);
    for (int i = 0; i < BAG_ITEMS; ++i) {
        EXPECT_EQ(d.bag[i], s.bag[i]) << i;
        EXPECT_EQ(d.bagBackup[i], s.bagBackup[i]) << i;
    }
    for (int i = 0; i < TREASURE_VALUES; ++i) EXPECT_EQ(d.treasure[i], s.treasure[i]) << i;
    // A taken treasure has to come back as -1, not as a large positive number.
    EXPECT_EQ(d.treasure[3], -1);
    // Comparing raw memory takes in the reserved values too, which no single check here names.
    EXPECT_EQ(std::memcmp(d.roster, s.roster, sizeof s.roster), 0);
    EXPECT_EQ(std::memcmp(d.rosterBackup, s.rosterBackup, sizeof s.rosterBackup), 0);
    EXPECT_EQ(std::memcmp(d.inventory, s.inventory, sizeof s.inventory), 0);
    EXPECT_EQ(std::memcmp(d.inventoryBackup, s.inventoryBackup, sizeof s.inventoryBackup), 0);
    ASSERT_EQ(d.allies.size(), 2u);
    ASSERT_EQ(d.party.size(), 3u);
    ASSERT_EQ(d.enemies.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) ExpectUnitsEqual(d.allies[i], s.allies[i]);
    for (std::size_t i = 0; i < 3; ++i) ExpectUnitsEqual(d.party[i], s.party[i]);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(EncodeEnemyRecord(d.enemies[i]), EncodeEnemyRecord(s.enemies[i]));
    EXPECT_EQ(d.bagKinds, 11);
    EXPECT_EQ(d.arrivedCount, 2);
    EXPECT_EQ(d.difficulty, 3);
    ASSERT_EQ(d.corpses.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(d.corpses[i].frame, s.corpses[i].frame);
        EXPECT_EQ(d.corpses[i].x, s.corpses[i].x);
        EXPECT_EQ(d.corpses[i].y, s.corpses[i].y);
    }
    // The sample's units stand inside 20 columns and 16 rows, so the map check passes as well.
    EXPECT_EQ(ValidateSaveOnMap(d, kMap), SAVE_OK);
}

TEST(SaveFileTest, BytesLieWhereTheLayoutPutsThem) {
    const SaveData s = SampleSave(1, 0, 1, 2);
    const std::vector<uint8_t> f = Encoded(s);
    const Blocks b = BlocksOf(1, 0, 1);
    EXPECT_EQ(f[3], 2);  // the route is stored as it is
    EXPECT_EQ(f[23], 1);  // the reserved option byte
    // High byte first: 869 is stored as 3, then 101. The corpse rows below use the opposite order.
    EXPECT_EQ(f[24], 869 >> 8 & 0xFF);
    EXPECT_EQ(f[25], 869 & 0xFF);
    // Gold: byte 0 in block 5, byte 2 in block 8, byte 1 in block 15, byte 3 in block 19.
    EXPECT_EQ(f[28], 0x78);
    // The backup's byte follows directly after the matching gold byte, here and in the three later
    // places.
    EXPECT_EQ(f[29], 0x0D);
    EXPECT_EQ(f[b.goldByte2], 0x34);
    EXPECT_EQ(f[b.goldByte2 + 1], 0x0B);
    EXPECT_EQ(f[b.goldByte1], 0x56);
    EXPECT_EQ(f[b.goldByte1 + 1], 0x0C);
    EXPECT_EQ(f[b.goldByte3], 0x12);
    EXPECT_EQ(f[b.goldByte3 + 1], 0x0A);
    EXPECT_EQ(f[b.allies], 1);
    EXPECT_EQ(f[b.party], 0);  // an empty party writes its count alone
    // Roster rows 0-4: bytes 3, 1, 2, 0 of each field, then the backup's.
    const uint32_t level0 = 0x01020300;
    // For 0x01020300 this gives 01 03 02 00.
    const uint8_t first[4] = {uint8_t(level0 >> 24), uint8_t(level0 >> 8), uint8_t(level0 >> 16), uint8_t(level0)};
    EXPECT_EQ(std::memcmp(&f[b.roster04], first, 4), 0);
    // Rows 5-14: bytes 3, 0, 2, 1.
    const uint32_t level5 = 0x01020305;
    // For 0x01020305 this gives 01 05 02 03.
    const uint8_t later[4] = {uint8_t(level5 >> 24), uint8_t(level5), uint8_t(level5 >> 16), uint8_t(level5 >> 8)};
    EXPECT_EQ(std::memcmp(&f[b.roster514], later, 4), 0);
    EXPECT_EQ(f[b.enemies], 1);
    // Four single bytes in a row: bag kinds, arrived count, difficulty and number of corpses. The
    // corpse rows start right after them.
    EXPECT_EQ(f[b.counts], 11);
    EXPECT_EQ(f[b.counts + 1], 2);
    EXPECT_EQ(f[b.counts + 2], 3);
    EXPECT_EQ(f[b.counts + 3], 2);
    EXPECT_EQ(f[b.counts + 4], 100);  // the first corpse row's frame, little-endian
}

TEST(SaveFileTest, TheFailureMessagesAreNumberedInReadOrder) {
    // The wording changes with the number: no full stop up to 10, one from 11 to 39, and a colon
    // with further text from 40.
    EXPECT_EQ(SaveFailureMessage(1), "Fail to load saved file1");
    EXPECT_EQ(SaveFailureMessage(10), "Fail to load saved file10");
    EXPECT_EQ(SaveFailureMessage(11), "Fail to load saved file11.");
    EXPECT_EQ(SaveFailureMessage(39), "Fail to load saved file39.");
    for (int n = 40; n <= 47; ++n) EXPECT_EQ(SaveFailureMessage(n).rfind("Fail to load saved file: ", 0), 0u) << n;
}

// The record offset of a field, found by changing it.
template <typename Record, typename Encode>
std::size_t OffsetOf(Record r, int32_t Record::*field, Encode encode) {
    // The record is taken by value, so the caller's unit keeps its field. Adding 1 alters the
    // field's low byte, and the first byte that differs is its offset.
    const auto before = encode(r);
    r.*field += 1;
    const auto after = encode(r);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) return i;
    // Reached only when the change left no trace in the record.
    return 0;
}

TEST(SaveFileTest, EachCheckByteCatchesItsFieldInReadOrder) {
    // Damaging the low byte of each guarded field inside the record gives its failure number.
    const SaveData s = SampleSave(1, 1, 1, 0);
    // One unit on each side and no corpses, matching the counts given to BlocksOf below.
    const std::vector<uint8_t> good = Encoded(s);
    const Blocks b = BlocksOf(1, 1, 1);
    struct Case {
        std::size_t record;
        std::size_t offset;
        int failure;
    };
    const PLNODE p = s.party[0];
    const ENNODE e = s.enemies[0];
    const auto unitCodec = [](const PLNODE& u) { return EncodeUnitRecord(u); };
    const auto enemyCodec = [](const ENNODE& u) { return EncodeEnemyRecord(u); };
    // Skips the count byte and then the bytes stored ahead of the record: 11 for an ally or an
    // enemy, 17 for a party member.
    const std::size_t ally = b.allies + 1 + 11, party = b.party + 1 + 17, enemy = b.enemies + 1 + 11;
    // Allies and party members share one record format, so the offsets found with a party member
    // serve both. The failure numbers rise in the order the file is read: allies, party, enemies.
    const Case cases[] = {
        {ally, OffsetOf(p, &PLNODE::level, unitCodec), 1},
        {ally, OffsetOf(p, &PLNODE::maxHp, unitCodec), 2},
        {ally, OffsetOf(p, &PLNODE::movement, unitCodec), 11},
        {party, OffsetOf(p, &PLNODE::level, unitCodec), 12},
        {party, OffsetOf(p, &PLNODE::experience, unitCodec), 13},
        {party, OffsetOf(p, &PLNODE::movement, unitCodec), 23},
        {party, OffsetOf(p, &PLNODE::bonusMagicResistance, unitCodec), 24},
        {party, OffsetOf(p, &PLNODE::bonusAgility, unitCodec), 28},
        {enemy, OffsetOf(e, &ENNODE::level, enemyCodec), 29},
        {enemy, OffsetOf(e, &ENNODE::maxHp, enemyCodec), 30},
        {enemy, OffsetOf(e, &ENNODE::magicResist, enemyCodec), 37},
        {enemy, OffsetOf(e, &ENNODE::movement, enemyCodec), 39},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // Flips one bit in the record and leaves the check byte alone, so the two no longer agree.
        bad[c.record + c.offset] ^= 0x01;
        SaveData d;
        EXPECT_EQ(DecodeSave(bad, d), c.failure) << c.failure;
    }
    // Byte 1 of a stored ally's maxHp is caught too; bytes 2 and 3 lie above the 16 checked bits.
    const std::size_t maxHp = ally + OffsetOf(p, &PLNODE::maxHp, unitCodec);
    std::vector<uint8_t> bad = good;
    bad[maxHp + 1] ^= 0x01;
    SaveData d;
    EXPECT_EQ(DecodeSave(bad, d), 2);
    EXPECT_EQ(SaveFailureMessage(2), "Fail to load saved file2");
    bad = good;
    bad[maxHp + 2] ^= 0x01;
    // The sample's maxHp of 300 has 0 in byte 2, so the flipped bit adds 0x10000 and the load
    // still succeeds with 65836.
    EXPECT_EQ(DecodeSave(bad, d), SAVE_OK);
    EXPECT_EQ(d.allies[0].maxHp, s.allies[0].maxHp + 0x10000);
}

TEST(SaveFileTest, NegativeBonusesAndTheBoundsOfTheCheckedRangeRoundTrip) {
    SaveData s = SampleSave(0, 1, 0, 0);
    // Too large for 16 bits, so the upper bytes of a bonus must be stored and read back too.
    s.party[0].bonusAttack = -70000;
    // 226 and 65496: with 0x1D and 0x27 added they reach exactly 255 and 65535, the largest values
    // of one and two bytes.
    s.party[0].level = 255 - 0x1D;
    s.party[0].experience = 65535 - 0x27;
    SaveData d;
    ASSERT_EQ(DecodeSave(Encoded(s), d), SAVE_OK);
    EXPECT_EQ(d.party[0].bonusAttack, -70000);
    EXPECT_EQ(d.party[0].experience, s.party[0].experience);
}

TEST(SaveFileTest, EveryCutFileFailsCleanly) {
    const std::vector<uint8_t> good = Encoded(SampleSave(1, 1, 1, 2));
    // Tries each length from 0 up to one byte less than the full file. A cut has to be reported as
    // a short file wherever it falls, even between two blocks.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SaveData d;
        const int failure = DecodeSave(std::span<const uint8_t>(good.data(), n), d);
        ASSERT_EQ(failure, SAVE_FAIL_SHORT) << "cut at " << n;
    }
    // One surplus byte is enough to refuse the file.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    SaveData d;
    EXPECT_EQ(DecodeSave(longer, d), SAVE_FAIL_TRAILING);
}

TEST(SaveFileTest, ImpossibleValuesAreRefused) {
    const Blocks b = BlocksOf(1, 1, 1);
    struct Case {
        const char* what;
        std::size_t at;
        uint8_t value;
        int failure;
    };
    // A count is judged before its rows are read: 121 corpses gives a value failure, although the
    // file holds no corpse rows and would also be too short. The stage is stored with 0x2B added,
    // so the byte 0x2B reads as stage 0.
    const Case cases[] = {
        {"ally count 200", b.allies, 200, SAVE_FAIL_UNIT_COUNT},
        {"party count 128", b.party, 128, SAVE_FAIL_UNIT_COUNT},
        {"enemy count 200", b.enemies, 200, SAVE_FAIL_UNIT_COUNT},
        {"121 corpses", b.counts + 3, 121, SAVE_FAIL_VALUE},
        {"difficulty 0", b.counts + 2, 0, SAVE_FAIL_VALUE},
        {"difficulty 5", b.counts + 2, 5, SAVE_FAIL_VALUE},
        {"route 7", 3, 7, SAVE_FAIL_VALUE},
        {"stage 0", 0, 0x2B, SAVE_FAIL_VALUE},
    };
    const std::vector<uint8_t> good = Encoded(SampleSave(1, 1, 1, 0));
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        SaveData d;
        EXPECT_EQ(DecodeSave(bad, d), c.failure) << c.what;
    }
    // From here the bad value goes in before encoding, so the check bytes agree with it and the
    // range checks have to catch it.
    SaveData s = SampleSave(1, 1, 1, 0);
    s.enemies[0].type = 200;
    SaveData d;
    EXPECT_EQ(DecodeSave(Encoded(s), d), SAVE_FAIL_RECORD);
    s = SampleSave(1, 1, 1, 0);
    // One above 224, the highest number the sample's inventories use.
    s.inventory[6][2] = 225;
    EXPECT_EQ(DecodeSave(Encoded(s), d), SAVE_FAIL_VALUE);
    s = SampleSave(1, 1, 1, 0);
    // A NaN is neither below nor above a limit, so a check that only looks for values outside the
    // range would let it through.
    s.cameraX = std::nan("");
    EXPECT_EQ(DecodeSave(Encoded(s), d), SAVE_FAIL_VALUE);
    // A tile off the saved stage's map is found once the map is known.
    s = SampleSave(1, 1, 1, 0);
    // Column 25 lies beyond the 20 columns of kMap. The pixel position moves along with it, so the
    // tile is the only thing wrong.
    PlaceAt(s.party[0], 25, 2);
    ASSERT_EQ(DecodeSave(Encoded(s), d), SAVE_OK);
    EXPECT_EQ(ValidateSaveOnMap(d, kMap), SAVE_FAIL_OFF_MAP);
    // The writer never writes a count that reads as corrupt.
    s = SampleSave(0, 0, 0, 0);
    // 128 is a count the reader refuses, so the writer has to refuse it first.
    s.enemies.assign(128, Enemy(1, 1));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(EncodeSave(s, bytes));
}

TEST(SaveFileTest, HeadersWithImpossibleValuesShowAnEmptySlot) {
    const std::vector<uint8_t> good = Encoded(SampleSave(0, 0, 0, 0));
    SaveSlotHeader h{};
    ASSERT_TRUE(DecodeSaveHeader(good, h));
    EXPECT_EQ(h.stage, 7);
    EXPECT_EQ(h.turn, 21);
    EXPECT_EQ(h.stageCount, 9);
    EXPECT_EQ(h.routeChoice, 2);
    std::vector<uint8_t> bad = good;
    // The sample's route 2 is accepted and 3 is not.
    bad[3] = 3;
    EXPECT_FALSE(DecodeSaveHeader(bad, h));
    bad = good;
    // Stage 127 in stored form, 127 + 0x2B = 170.
    bad[0] = static_cast<uint8_t>(127 + 0x2B);
    EXPECT_FALSE(DecodeSaveHeader(bad, h));
    // The header takes four bytes, so three are too few.
    EXPECT_FALSE(DecodeSaveHeader(std::span<const uint8_t>(good.data(), 3), h));
    // Slots count from 0, file names from 1.
    EXPECT_EQ(SaveFileName(0), "MSAVE_01.KVD");
    EXPECT_EQ(SaveFileName(6), "MSAVE_07.KVD");
}

// Runs each test inside its own temporary directory, because the slot files are opened by bare
// name in the current directory. TearDown lifts the write limit, which would otherwise carry over
// into later tests, and leaves the directory before dir_ is destroyed.
class SaveWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override {
        PlatFailWritesAfter(SIZE_MAX);
        std::filesystem::current_path(old_);
    }
    // A file that cannot be opened comes back as an empty vector.
    static std::vector<uint8_t> Read(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    testsupport::TempDir dir_;
    std::filesystem::path old_;
};

TEST_F(SaveWriteTest, AWriteThatFailsPartWayKeepsTheOldSlot) {
    const std::vector<uint8_t> first = Encoded(SampleSave());
    ASSERT_TRUE(PlatReplaceFile("MSAVE_01.KVD", first));
    EXPECT_EQ(Read("MSAVE_01.KVD"), first);
    // Even the empty save has 3973 bytes, so a limit of 1000 stops the write part way.
    PlatFailWritesAfter(1000);
    EXPECT_FALSE(PlatReplaceFile("MSAVE_01.KVD", Encoded(SampleSave(0, 0, 0, 0))));
    EXPECT_EQ(Read("MSAVE_01.KVD"), first);
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) ++files;
    EXPECT_EQ(files, 1);

    // The slot's save: the header in gSaveSlots changes only with the file.
    gSaveSlots[0] = {5, 6, 7, 0};
    gStage = 7;
    // The write limit is still in force here, so the file and the header in memory must both stay
    // as they were.
    EXPECT_FALSE(WriteSaveSlot(0));
    EXPECT_EQ(gSaveSlots[0].stage, 5);
    EXPECT_EQ(Read("MSAVE_01.KVD"), first);
    PlatFailWritesAfter(SIZE_MAX);
    ASSERT_TRUE(WriteSaveSlot(1));
    // No units or corpses are loaded, so the slot holds the fixed 3973 bytes.
    EXPECT_EQ(Read("MSAVE_02.KVD").size(), SaveFileSize(0, 0, 0, 0));
    SaveData d;
    EXPECT_EQ(ReadSaveSlot(1, d), SAVE_OK);
    // A read that finds no file leaves d untouched: the stage checked next is still the one read
    // from slot 1.
    EXPECT_EQ(ReadSaveSlot(4, d), SAVE_FAIL_NO_FILE);
    EXPECT_EQ(d.header.stage, 7);
    EXPECT_EQ(gSaveSlots[1].stage, 7);
    gSaveSlots[0] = gSaveSlots[1] = {};
    gStage = 0;
}

TEST(SaveApplyTest, OptionsAndPartyStateComeBackFromTheSave) {
    // No stage, no CD player and no sound device: the campaign state and the options alone.
    SaveData s = SampleSave(0, 0, 0, 3);
    // Music, sound and scrolling start out opposite to the saved options, so a value that is not
    // applied can be seen.
    gMusicOn = 1;
    gCdTrack = 5;
    gSoundOn = 0;
    gFastScroll = 0;
    ApplySave(s, 2);
    // Music saved as off also clears the current CD track.
    EXPECT_EQ(gMusicOn, 0u);
    EXPECT_EQ(gCdTrack, 0);
    EXPECT_EQ(gSoundOn, 0u);  // saved with sound on, but there is no device
    EXPECT_EQ(gFastScroll, 1);
    // Loading refreshes the slot's header in memory too.
    EXPECT_EQ(gSaveSlots[2].stage, 7);
    EXPECT_EQ(gStageCounter, 9);
    EXPECT_EQ(gRouteChoice, 2);
    EXPECT_EQ(gDifficulty, 3);
    EXPECT_EQ(gGold, 0x12345678);
    EXPECT_EQ(gGoldBackup, 0x0A0B0C0D);
    EXPECT_EQ(TreasureList[3], -1);
    // Row 7 of the sample: 0x01020300 + 7.
    EXPECT_EQ(PartyRoster[7].level, 0x01020307);
    // Row 14, slot 9: 224 - (14 + 9) = 201.
    EXPECT_EQ(PartyInventoryBackup[14][9], 224 - 23);
    EXPECT_EQ(gCorpseLoadCount, 3);
    EXPECT_EQ(CorpseTable[2].frame, 102);
    // Unlike the sound option, music comes back on without its device.
    s.musicOn = 1;
    ApplySave(s, 2);
    EXPECT_EQ(gMusicOn, 1u);
    // These globals outlive the test, so they are reset for whatever runs next.
    gSaveSlots[2] = {};
    gCorpseLoadCount = 0;
    gStageCounter = 0;
    gRouteChoice = 0;
    gDifficulty = 2;
}

}  // namespace
