// The file forms of the unit records: exact offsets, pointers never taken from a file, and the
// checks that let a save reader refuse a bad record.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "Units/RecordCodec.h"

namespace {

// Reads four little-endian bytes as a signed value. The top byte is widened to uint32_t before the
// shift, because shifting a byte of 0x80 or more by 24 as a plain int would run into the sign bit.
// The final cast brings back negatives, so FB FF FF FF reads as -5.
int32_t I32At(const uint8_t* b, std::size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

double F64At(const uint8_t* b, std::size_t at) {
    double v;
    uint8_t le[8];
    for (int i = 0; i < 8; ++i) le[i] = b[at + i];  // the test host is little-endian, like the file
    // Copying through memcpy lets the double sit at any address in the buffer; casting the byte
    // pointer would break the aliasing rules.
    std::memcpy(&v, le, 8);
    return v;
}

// A party record with a distinct value in every field, so a field written to the wrong offset shows.
PLNODE SampleUnit() {
    // Only the address of this variable is used. It gives the links and the sprite set non-null
    // values, so an encoder that wrote pointers to the file would fail the zero checks.
    static int dummy;
    PLNODE u;
    u.next = u.prev = reinterpret_cast<PLNODE*>(&dummy);
    u.sprites = reinterpret_cast<Surface*>(&dummy);
    u.nameText = u.classText = u.raceText = u.profileText = "x";
    u.type = 93;
    u.x = 1.5; u.y = 2.5; u.vx = -0.15; u.vy = 0.15; u.frame = 3.25; u.frameRate = 0.006;
    u.height = 40; u.prevFrame = 3.0;
    u.largeSprite = 1; u.walkStep = 2; u.idleCount = 3; u.attackVariant = ATTACK_VARIANT_B;
    u.hitCount = 3; u.hitIndex = 2; u.attackElement = 28; u.swingDone = 1; u.trailOn = 1;
    // Each edge has its own thousand and each entry its own last digits, so a swapped edge or a
    // wrong stride can be told from the number: 4019 can only be the bottom of entry 19.
    for (int i = 0; i < UNIT_TRAIL_LENGTH; ++i) {
        u.trailRects[i] = {1000 + i, 2000 + i, 3000 + i, 4000 + i};
        u.trailFrames[i] = 500 + i;
    }
    u.missedLast = 1; u.action = ACTION_CHOOSE_TARGET; u.facing = 3; u.savedFacing = 4;
    u.status = STATUS_FREEZE; u.statusPhase = 7.5; u.actedPhase = 8.5;
    u.col = 11; u.row = 12; u.walkCol = 13; u.walkRow = 14; u.undoCol = 15; u.undoRow = 16;
    u.goalCol = 17; u.goalRow = 18; u.acted = 1; u.shakeStep = 19; u.shakeDir = 2;
    u.actionTimer = 1234; u.statusExpiry = 9;
    for (int i = 0; i < UNIT_SKILL_SLOTS; ++i) u.skills[i] = 0;
    // Two ids and then the end mark 84, which the count leaves out. The decoders do not judge such
    // lists; the validation tests below do.
    u.skills[0] = 27; u.skills[1] = 28; u.skills[2] = 84; u.skillCount = 2;
    for (int i = 0; i < UNIT_ITEM_SLOTS; ++i) u.items[i] = 40 + i;
    u.chosenBagItem = 7; u.level = 21; u.hp = 300; u.mp = 301; u.movement = 6; u.attack = 150;
    u.defence = 151; u.intelligence = 152; u.magicResistance = 153; u.agility = 154;
    // The negative bonus shows that the sign survives the trip through unsigned bytes.
    u.experience = 55; u.maxHp = 320; u.maxMp = 330; u.bonusAttack = -5; u.bonusDefence = 6;
    u.bonusIntelligence = 7; u.bonusMagicResistance = 8; u.bonusAgility = 9;
    for (int i = 0; i < UNIT_BUFF_PAIRS; ++i) u.buffs[i] = {60 + i, 70 + i};
    u.allyActed = 1; u.aiType = 4; u.walkCounter = 77; u.aiMemory = -78;
    return u;
}

// The enemy counterpart of SampleUnit, used for the layout and round-trip tests and, moved to tile
// 0, 0, as the valid base of the enemy validation. Its values must therefore also pass
// IsValidEnemyRecord. The links point at the local only to be non-null; nothing follows them.
ENNODE SampleEnemy() {
    ENNODE e;
    e.next = e.prev = &e;
    e.type = 105;
    e.x = 10.5; e.y = 20.5; e.vx = 0.15; e.vy = -0.15; e.frame = 1.75; e.frameRate = 0.005;
    // missedLast is set on purpose: the encoder writes it, while the decoder is expected to drop
    // it.
    e.height = 12; e.missedLast = 1; e.prevFrame = 1.5; e.largeSprite = 1; e.walkStep = 3;
    e.attackVariant = ATTACK_VARIANT_A; e.swingCount = 3; e.swingNo = 2; e.attackElement = 6;
    e.hitApplied = 1; e.action = ACT_BOSS_SPELL; e.facing = 2; e.status = STATUS_POISON;
    e.statusFrame = 4.5; e.col = 5; e.row = 6; e.walkCol = 7; e.walkRow = 8; e.goalCol = 9;
    e.goalRow = 10; e.acted = 1; e.shakeStep = 11; e.shakeDir = 4; e.actionTimer = 999;
    e.statusExpiry = 12;
    e.skills[0] = 8; e.skills[1] = 84; e.skillCount = 1;
    e.level = 40; e.hp = 900; e.mp = 800; e.movement = 5; e.attack = 200; e.defence = 201;
    e.intelligence = 202; e.magicResist = 203; e.agility = 204;
    for (int i = 0; i < ENEMY_BONUS_COUNT; ++i) e.bonus[i] = 30 + i;
    e.maxHp = 1000; e.maxMp = 850; e.aiType = 10; e.walkUsed = 13; e.aiMemory = 14; e.dropItem = 222;
    return e;
}

// One expected value in the file. A double holds every byte and int32 exactly, so one type serves
// all three kinds and the comparison can be exact.
struct Field {
    std::size_t offset;
    char kind;  // 'b' byte, 'i' int32, 'd' double
    double expected;
};

// Compares a whole table with non-fatal checks, so one run reports every field that is off, each
// with its offset.
void ExpectFields(const uint8_t* bytes, const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        SCOPED_TRACE(testing::Message() << "offset " << f.offset);
        // Any letter other than 'b' or 'i' is read as a double, which takes eight bytes from the
        // offset.
        const double actual = f.kind == 'b'   ? bytes[f.offset]
                              : f.kind == 'i' ? I32At(bytes, f.offset)
                                              : F64At(bytes, f.offset);
        EXPECT_EQ(actual, f.expected);
    }
}

// Bytes that no field covers: the writer leaves them 0.
void ExpectZero(const uint8_t* bytes, std::size_t from, std::size_t to) {
    // The range is half open: `to` is the offset of the next field and is not tested itself.
    for (std::size_t at = from; at < to; ++at) EXPECT_EQ(bytes[at], 0) << "byte " << at;
}

}  // namespace

// The offsets are written as plain numbers and not taken from the structs, so a change of the
// in-memory layout cannot silently move the file format along with it.
TEST(RecordCodec, PartyRecordFieldsSitAtTheirOffsets) {
    const auto bytes = EncodeUnitRecord(SampleUnit());
    const uint8_t* b = bytes.data();
    // The arrays are probed at their first and last entries. A trail rectangle takes 16 bytes, so
    // the bottom of entry 19 is at 132 + 304 + 12 = 448, and the trail frames follow at 452. A
    // buff pair takes 8 bytes, so pair 6 starts at 812 + 48 = 860.
    ExpectFields(b, {
        {12, 'b', 93}, {32, 'd', 1.5}, {40, 'd', 2.5}, {48, 'd', -0.15}, {56, 'd', 0.15},
        {64, 'd', 3.25}, {72, 'd', 0.006}, {80, 'd', 40}, {88, 'd', 3.0}, {96, 'i', 1},
        {100, 'i', 2}, {104, 'i', 3}, {108, 'i', 101}, {112, 'i', 3}, {116, 'i', 2},
        {120, 'i', 28}, {124, 'b', 1}, {128, 'b', 1},
        {132, 'i', 1000}, {136, 'i', 2000}, {140, 'i', 3000}, {144, 'i', 4000},
        {132 + 16 * 19 + 12, 'i', 4019}, {452, 'i', 500}, {452 + 4 * 19, 'i', 519},
        {533, 'b', 1}, {534, 'b', ACTION_CHOOSE_TARGET}, {535, 'b', 3}, {536, 'b', 4}, {537, 'b', 3},
        {544, 'd', 7.5}, {552, 'd', 8.5}, {560, 'i', 11}, {564, 'i', 12}, {568, 'i', 13},
        {572, 'i', 14}, {576, 'i', 15}, {580, 'i', 16}, {584, 'i', 17}, {588, 'i', 18},
        {608, 'i', 1}, {612, 'i', 19}, {616, 'i', 2}, {620, 'i', 1234}, {624, 'i', 9},
        {628, 'i', 27}, {632, 'i', 28}, {636, 'i', 84}, {688, 'i', 40}, {724, 'i', 49},
        {728, 'i', 2}, {732, 'i', 7}, {736, 'i', 21}, {740, 'i', 300}, {744, 'i', 301},
        {748, 'i', 6}, {752, 'i', 150}, {756, 'i', 151}, {760, 'i', 152}, {764, 'i', 153},
        {768, 'i', 154}, {772, 'i', 55}, {776, 'i', 320}, {780, 'i', 330}, {784, 'i', -5},
        {788, 'i', 6}, {792, 'i', 7}, {796, 'i', 8}, {800, 'i', 9}, {812, 'i', 60}, {816, 'i', 70},
        {812 + 8 * 6, 'i', 66}, {816 + 8 * 6, 'i', 76}, {888, 'b', 1}, {889, 'b', 4},
        {892, 'i', 77}, {896, 'i', -78},
    });
    ExpectZero(b, 0, 12);  // links and sprite set
    ExpectZero(b, 13, 32);  // reserved and the four text pointers
    // swingDone and trailOn use one byte each of a four-byte slot; the three bytes after each must
    // be 0 so that equal records encode to equal bytes.
    ExpectZero(b, 125, 128);
    ExpectZero(b, 129, 132);
    ExpectZero(b, 532, 533);
    // Padding that brings the double statusPhase to 544, a multiple of 8.
    ExpectZero(b, 538, 544);
    ExpectZero(b, 592, 608);
    ExpectZero(b, 804, 812);
    ExpectZero(b, 868, 888);
    ExpectZero(b, 890, 892);
    ExpectZero(b, 900, 904);
}

// This layout is not the party's shifted by a constant. There is no sprite set slot, so the type
// follows the two links at 8 instead of 12, and acted is a single byte at 168 where the party
// record has an int32 at 608.
TEST(RecordCodec, EnemyRecordFieldsSitAtTheirOffsets) {
    const auto bytes = EncodeEnemyRecord(SampleEnemy());
    const uint8_t* b = bytes.data();
    ExpectFields(b, {
        {8, 'b', 105}, {16, 'd', 10.5}, {24, 'd', 20.5}, {32, 'd', 0.15}, {40, 'd', -0.15},
        {48, 'd', 1.75}, {56, 'd', 0.005}, {64, 'd', 12}, {72, 'b', 1}, {80, 'd', 1.5},
        {88, 'i', 1}, {92, 'i', 3}, {96, 'i', 100}, {100, 'i', 3}, {104, 'i', 2}, {108, 'i', 6},
        {112, 'b', 1}, {116, 'b', ACT_BOSS_SPELL}, {117, 'b', 2}, {118, 'b', 1}, {120, 'd', 4.5},
        {128, 'i', 5}, {132, 'i', 6}, {136, 'i', 7}, {140, 'i', 8}, {144, 'i', 9}, {148, 'i', 10},
        {168, 'b', 1}, {172, 'i', 11}, {176, 'i', 4}, {180, 'i', 999}, {184, 'i', 12},
        {188, 'i', 8}, {192, 'i', 84}, {248, 'i', 1}, {252, 'i', 40}, {256, 'i', 900},
        {260, 'i', 800}, {264, 'i', 5}, {268, 'i', 200}, {272, 'i', 201}, {276, 'i', 202},
        {280, 'i', 203}, {284, 'i', 204}, {288, 'i', 30}, {304, 'i', 34}, {308, 'i', 1000},
        {312, 'i', 850}, {316, 'b', 10}, {320, 'i', 13}, {324, 'i', 14}, {328, 'i', 222},
    });
    ExpectZero(b, 0, 8);
    ExpectZero(b, 9, 16);
    ExpectZero(b, 73, 80);
    ExpectZero(b, 113, 116);
    ExpectZero(b, 119, 120);
    ExpectZero(b, 152, 168);
    ExpectZero(b, 169, 172);
    ExpectZero(b, 317, 320);
    ExpectZero(b, 332, 336);
}

// Fills pointer slots and padding with garbage and expects a decoded record that has null pointers
// and otherwise equals the source.
TEST(RecordCodec, PartyRecordRoundTripsAndGarbagePointersLoadAsZeros) {
    const PLNODE unit = SampleUnit();
    auto bytes = EncodeUnitRecord(unit);
    // A save written by the original holds live pointer values and stray padding.
    for (std::size_t at : {0, 1, 4, 7, 8, 11, 13, 16, 31, 125, 129, 532, 538, 592, 804, 868, 890, 900, 903})
        bytes[at] = 0xA5;

    PLNODE loaded;
    ASSERT_TRUE(DecodeUnitRecord(bytes, loaded));
    EXPECT_EQ(loaded.next, nullptr);
    EXPECT_EQ(loaded.prev, nullptr);
    EXPECT_EQ(loaded.sprites, nullptr);
    EXPECT_EQ(loaded.nameText, nullptr);
    EXPECT_EQ(loaded.profileText, nullptr);
    // Comparing encodings covers all stored fields at once without comparing pointers or struct
    // padding.
    EXPECT_EQ(EncodeUnitRecord(loaded), EncodeUnitRecord(unit));
    // The last trail entry, the last buff pair and the last field are also read directly, which
    // ties the decoder to known numbers and not only to the encoder's view of them.
    EXPECT_EQ(loaded.trailRects[19].bottom, 4019);
    EXPECT_EQ(loaded.buffs[6].amount, 76);
    EXPECT_EQ(loaded.aiMemory, -78);
}

TEST(RecordCodec, EnemyRecordRoundTripsWithMissedLastCleared) {
    const ENNODE enemy = SampleEnemy();
    auto bytes = EncodeEnemyRecord(enemy);
    // The list touches the first and last bytes of most gaps. Byte 72, missedLast itself, is left
    // alone and still holds the 1 from the sample, so the 0 found after loading comes from the
    // decoder.
    for (std::size_t at : {0, 3, 4, 7, 9, 15, 73, 79, 113, 119, 152, 167, 169, 317, 332, 335}) bytes[at] = 0x5A;

    ENNODE loaded;
    ASSERT_TRUE(DecodeEnemyRecord(bytes, loaded));
    EXPECT_EQ(loaded.next, nullptr);
    EXPECT_EQ(loaded.prev, nullptr);
    EXPECT_EQ(loaded.missedLast, 0);
    // The source would encode a 1 at offset 72, so the comparison needs a copy with the flag
    // cleared.
    ENNODE expected = enemy;
    expected.missedLast = 0;
    EXPECT_EQ(EncodeEnemyRecord(loaded), EncodeEnemyRecord(expected));
}

// A refused record must leave the target as it was, so a caller may keep using it. The two levels
// serve as markers for that.
TEST(RecordCodec, WrongLengthIsRefusedAndLeavesTheRecordAlone) {
    const auto party = EncodeUnitRecord(SampleUnit());
    const auto enemy = EncodeEnemyRecord(SampleEnemy());
    PLNODE unit;
    unit.level = 5;
    ENNODE foe;
    foe.level = 6;
    EXPECT_FALSE(DecodeUnitRecord(std::span(party).first(PLNODE_FILE_SIZE - 1), unit));
    // A complete enemy record given to the party decoder is refused as well, because the two kinds
    // differ in length.
    EXPECT_FALSE(DecodeUnitRecord(enemy, unit));
    EXPECT_FALSE(DecodeEnemyRecord(std::span(enemy).first(ENNODE_FILE_SIZE - 1), foe));
    EXPECT_FALSE(DecodeEnemyRecord(std::span<const uint8_t>(), foe));
    EXPECT_EQ(unit.level, 5);
    EXPECT_EQ(foe.level, 6);
}

namespace {

// A party member that passes every check on a 20 x 15 map; each case below breaks one thing.
PLNODE ValidMember() {
    // Several values sit on the edge of what is allowed: tile 19, 14 is the last one on the map,
    // 224 is the highest item id, and mp may be 0 although maxMp may not.
    PLNODE u;
    u.type = 3;
    u.col = 19;
    u.row = 14;
    u.facing = 2;
    u.action = ACTION_IDLE;
    u.skills[0] = 27;
    u.skills[1] = 84;
    u.skillCount = 1;
    u.items[0] = 113;
    u.items[4] = -1;  // an empty slot as the original sometimes leaves it
    u.items[9] = 224;
    u.maxHp = 81;
    u.hp = 90;  // above the maximum after taking off equipment: allowed
    u.maxMp = 125;
    u.mp = 0;
    return u;
}

// Columns first, then rows. With tiles of 56 by 48 the largest accepted position is 1120, 720.
constexpr MapBounds kMap{20, 15};

}  // namespace

TEST(RecordCodec, ValidationOfPlayerSideRecords) {
    // Two answers are kept because a party member needs a type with a roster slot, while an ally
    // may have any cached type up to 144. In this table the answers differ only for types 14 and
    // 144.
    struct Case {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, so a case can change
        // nothing but the record it is given.
        void (*change)(PLNODE&);
        bool party;
        bool ally;
    };
    // Mostly pairs around a limit. Skill counts run from 0 to 14 and ids after the list are
    // checked too. Negative item ids count as empty slots. Positions include the far edge, so y =
    // 720 passes and 721 does not. Bonuses reach a million either way. A NaN fails, so a range
    // test must be written in a form that a NaN cannot slip through.
    const Case cases[] = {
        {"valid", [](PLNODE&) {}, true, true},
        {"type without roster slot", [](PLNODE& u) { u.type = 14; }, false, true},
        {"later party type", [](PLNODE& u) { u.type = 95; }, true, true},
        {"type 144, last cached", [](PLNODE& u) { u.type = 144; }, false, true},
        {"type 145, not cached", [](PLNODE& u) { u.type = 145; }, false, false},
        {"type 255", [](PLNODE& u) { u.type = 255; }, false, false},
        {"column off the map", [](PLNODE& u) { u.col = 20; }, false, false},
        {"negative row", [](PLNODE& u) { u.row = -1; }, false, false},
        {"facing 0", [](PLNODE& u) { u.facing = 0; }, false, false},
        {"facing 5", [](PLNODE& u) { u.facing = 5; }, false, false},
        {"status 5", [](PLNODE& u) { u.status = static_cast<UnitStatus>(5); }, false, false},
        {"unused action 13", [](PLNODE& u) { u.action = static_cast<UnitAction>(13); }, false, false},
        {"boss-only state 17", [](PLNODE& u) { u.action = static_cast<UnitAction>(17); }, false, false},
        {"leaving", [](PLNODE& u) { u.action = ACTION_LEAVE; }, true, true},
        {"negative skill count", [](PLNODE& u) { u.skillCount = -1; }, false, false},
        {"skill count 15", [](PLNODE& u) { u.skillCount = 15; }, false, false},
        {"skill count 14", [](PLNODE& u) {
             // Ids 1 to 14 with the end mark at index 14 fill all fifteen slots. That is why a
             // count of 15 is refused above: it would leave no room for the mark.
             for (int i = 0; i < 14; ++i) u.skills[i] = 1 + i;
             u.skills[14] = 84;
             u.skillCount = 14;
         }, true, true},
        {"end mark inside the count", [](PLNODE& u) { u.skills[0] = 84; }, false, false},
        {"skill id 85 after the list", [](PLNODE& u) { u.skills[5] = 85; }, false, false},
        {"negative skill id", [](PLNODE& u) { u.skills[0] = -3; }, false, false},
        {"max HP 0", [](PLNODE& u) { u.maxHp = 0; }, false, false},
        {"max MP 0", [](PLNODE& u) { u.maxMp = 0; }, false, false},
        {"item id 225", [](PLNODE& u) { u.items[3] = 225; }, false, false},
        {"large negative item id", [](PLNODE& u) { u.items[3] = -1000; }, true, true},
        {"position at the map's far corner", [](PLNODE& u) { u.x = 20 * 56; u.y = 15 * 48; }, true, true},
        {"position -3e9", [](PLNODE& u) { u.x = -3e9; }, false, false},
        {"position past the map", [](PLNODE& u) { u.y = 15 * 48 + 1; }, false, false},
        {"position not a number", [](PLNODE& u) { u.x = std::nan(""); }, false, false},
        {"bonus of a million", [](PLNODE& u) { u.bonusAgility = -1000000; }, true, true},
        {"bonus past a million", [](PLNODE& u) { u.bonusAttack = 1000001; }, false, false},
        {"buff amount INT32_MIN", [](PLNODE& u) { u.buffs[BUFF_DEFENCE].amount = INT32_MIN; }, false, false},
        {"unused buff pair carries anything", [](PLNODE& u) { u.buffs[6].amount = INT32_MIN; }, true, true},
        {"the game's frame rate", [](PLNODE& u) { u.frameRate = 0.007; }, true, true},
        {"frame rate of one a millisecond", [](PLNODE& u) { u.frameRate = 1.0; }, true, true},
        {"frame rate past one a millisecond", [](PLNODE& u) { u.frameRate = 1.5; }, false, false},
        {"negative frame rate", [](PLNODE& u) { u.frameRate = -0.004; }, false, false},
        {"frame rate not a number", [](PLNODE& u) { u.frameRate = std::nan(""); }, false, false},
        {"infinite frame rate", [](PLNODE& u) { u.frameRate = INFINITY; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh member, so the one change it makes is the only possible
        // cause of a refusal.
        PLNODE u = ValidMember();
        c.change(u);
        EXPECT_EQ(IsValidPartyRecord(u, kMap), c.party);
        EXPECT_EQ(IsValidAllyRecord(u, kMap), c.ally);
    }
}

TEST(RecordCodec, ValidationOfEnemyRecords) {
    // Tile 0, 0 tests the lower corner of the map, as ValidMember tests the upper one.
    ENNODE base = SampleEnemy();
    base.col = 0;
    base.row = 0;
    struct Case {
        const char* what;
        void (*change)(ENNODE&);
        bool valid;
    };
    // The rules differ from the player side in places: boss states are accepted and the choosing
    // state is not, and a drop item must be from 0 to 224, so -1 is refused here although it marks
    // an empty slot for a member.
    const Case cases[] = {
        {"valid boss", [](ENNODE&) {}, true},
        {"type 145", [](ENNODE& e) { e.type = 145; }, false},
        {"type 0", [](ENNODE& e) { e.type = 0; }, true},
        {"off the map", [](ENNODE& e) { e.col = 20; }, false},
        {"party-only state 21", [](ENNODE& e) { e.action = ACTION_CHOOSE_TARGET; }, false},
        {"boss dying", [](ENNODE& e) { e.action = ACT_BOSS_DYING; }, true},
        {"no skills, list of zeros", [](ENNODE& e) {
             // With a count of 0 the list needs no end mark; zeros alone are accepted.
             for (int32_t& s : e.skills) s = 0;
             e.skillCount = 0;
         }, true},
        {"skill id 84 inside the count", [](ENNODE& e) { e.skills[0] = 84; }, false},
        {"max MP 0", [](ENNODE& e) { e.maxMp = 0; }, false},
        {"drop item 225", [](ENNODE& e) { e.dropItem = 225; }, false},
        {"negative drop item", [](ENNODE& e) { e.dropItem = -1; }, false},
        {"facing 9", [](ENNODE& e) { e.facing = 9; }, false},
        {"position -3e9", [](ENNODE& e) { e.y = -3e9; }, false},
        {"infinite position", [](ENNODE& e) { e.x = INFINITY; }, false},
        {"bonus INT32_MIN", [](ENNODE& e) { e.bonus[2] = INT32_MIN; }, false},
        {"the game's frame rate", [](ENNODE& e) { e.frameRate = 0.004; }, true},
        {"huge negative frame rate", [](ENNODE& e) { e.frameRate = -4e307; }, false},
        {"frame rate not a number", [](ENNODE& e) { e.frameRate = std::nan(""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ENNODE e = base;
        c.change(e);
        EXPECT_EQ(IsValidEnemyRecord(e, kMap), c.valid);
    }
}
