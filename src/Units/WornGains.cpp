#include "Units/WornGains.h"

#include <algorithm>

#include "BattleUI/CharInfoScreen.h"
#include "Units/ItemTable.h"

namespace {

constexpr int kWornSlots = 4;  // weapon, armour, two accessories

// The base m with m + PercentOf(m, p) = maximum, when there is one. For p >= 0 the sum grows
// with m by at least 1 a step, so the smallest m reaching the maximum is the only candidate.
bool BaseBefore(int32_t maximum, int32_t p, int32_t& base) {
    if (p < 0 || maximum < 0) return false;
    int32_t lo = 0;
    int32_t hi = maximum;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (int64_t{mid} + CharInfoScreen::PercentOf(mid, p) >= maximum) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (int64_t{lo} + CharInfoScreen::PercentOf(lo, p) != maximum) return false;
    base = lo;
    return true;
}

// Undoes the item's pairs of one code, last pair first, from the maximum.
bool Recover(const ItemRecord& item, int code, int32_t& maximum, int32_t& gain) {
    const int count = std::clamp(item.pairCount, 0, ITEM_PAIR_SLOTS);
    int32_t m = maximum;
    for (int i = count - 1; i >= 0; --i) {
        if (item.pairs[i].code != code) continue;
        int32_t base = 0;
        if (!BaseBefore(m, item.pairs[i].value, base)) return false;
        m = base;
    }
    gain = maximum - m;
    maximum = m;
    return true;
}

}  // namespace

int32_t WornMaxHpGain(const PLNODE& unit) {
    int64_t sum = 0;
    for (const WornGain& g : unit.wornGains)
        if (g.known != 0) sum += g.maxHp;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t WornMaxMpGain(const PLNODE& unit) {
    int64_t sum = 0;
    for (const WornGain& g : unit.wornGains)
        if (g.known != 0) sum += g.maxMp;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void RecoverWornGains(PLNODE& unit) {
    for (WornGain& g : unit.wornGains) g = {};
    int32_t maxHp = unit.maxHp;
    int32_t maxMp = unit.maxMp;
    for (int slot = kWornSlots - 1; slot >= 0; --slot) {
        const ItemRecord* item = FindItem(unit.items[slot]);
        if (item == nullptr || !HoldsItem(unit.items[slot])) continue;
        WornGain& g = unit.wornGains[slot];
        // An item whose amounts cannot both be found keeps none (taking it off then follows
        // the percentage rule), and the search goes on from the same maxima.
        int32_t hp = maxHp;
        int32_t mp = maxMp;
        const bool hpFound = Recover(*item, STAT_MAX_HP_PERCENT, hp, g.maxHp);
        const bool mpFound = Recover(*item, STAT_MAX_MP_PERCENT, mp, g.maxMp);
        if (hpFound && mpFound) {
            maxHp = hp;
            maxMp = mp;
            g.known = 1;
        } else {
            g = {};
        }
    }
}
