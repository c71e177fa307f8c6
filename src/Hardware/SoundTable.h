#pragma once
// The effect table: effect id -> file ".\Common\sound\" + folder + "\s_" + stem + ".wav"
// and the number of copies of it that can sound at once.
#include <cstdint>

constexpr int32_t SOUND_COUNT = 130;

enum SoundId : int32_t {
    S_WALK = 1, S_FLY, S_DEVIL, S_WARM, S_PIXY, S_LIV, S_KILL,
    S_SWORD = 8, S_HIT, S_CHOP, S_SPHERE, S_HAND, S_FIRE_ATTACK, S_STICK, S_ARROW, S_BOMB, S_NI,
    S_ALIVE = 18,
    S_CHARACTER_FIRST = 19, S_CHARACTER_LAST = 35,  // one effect per character
    S_CLICK = 36, S_POINT,
    S_WIND = 38,
    S_LEAF = 39, S_LIGHT, S_FIRE, S_HEAL,
    S_SPELL = 43,
    S_ANGEL = 44, S_ICE, S_HOLY, S_DLAY, S_ST, S_STUP, S_DEATH, S_MWIND, S_LLAY, S_NUTRAL, S_ELE,
    S_LEQ, S_PENTA, S_RLEAF, S_FTONE,
    S_LEVELUP = 59, S_ITEM, S_MPERROR, S_MENU, S_START, S_CLEAR,
    S_CHARACTER2_FIRST = 65, S_CHARACTER2_LAST = 118,  // further character and monster effects
    S_BOMB2 = 119, S_AGNIBLADE, S_METEO, S_VOLCANO, S_ICESPE, S_ICEFALL, S_ICEBLADE, S_LIGHTCAN,
    S_WOOD, S_BLESS, S_STUP2, S_RECOVER,
};
static_assert(S_RECOVER == SOUND_COUNT);

struct SoundTableRow {
    const char* folder;
    const char* stem;  // null: no file, the effect stays silent
    int32_t buffers;
};

// Row id - 1 for effect id.
extern const SoundTableRow SoundTable[SOUND_COUNT];
