/*
 * Loads the sprite sets the battle effects draw from and creates, links and frees the effect
 * nodes. SpawnEffect gets a node from NewNode, adjusts its clock and payload by kind, then puts it
 * at the front of the list that the drawing passes walk. The constructor fills the set pointers
 * and resets the corpse table, which is global and so outlives the manager. Replaced sets go
 * through Retire and are freed by the next Draw or by the destructor.
 */
#include "BattleUI/BattleEffects.h"

#include "BattleUI/BattleEffectTables.h"
#include "Engine/FatalError.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/Random.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Platform/Headless.h"

BattleEffects* gBattleEffects = nullptr;

namespace {

// The shown number of an FX_NUMBER value and its digit style (0 damage, 2 and 1 the two gains).
struct DecodedNumber {
    int32_t shown;
    int32_t style;
    int32_t raise;  // pixels the point moves up
};

// Three ranges share one integer: 250 is damage 250, 10250 is style 2 showing 250, and 1220045
// leaves 1200045 above 20000, so it shows 45 in style 1, raised 12 pixels.
DecodedNumber DecodeNumber(int32_t value) {
    if (value <= 10000) return {value, 0, 0};
    if (value <= 20000) return {value - 10000, 2, 0};
    const int32_t w = value - 20000;
    return {w % 100000, 1, w / 100000};
}

// One to four digits, the last four of a larger number; a negative number shows as 0.
void WriteDigits(int32_t n, char digits[5]) {
    if (n < 0) n = 0;
    const int count = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
    for (int k = 0; k < count; ++k) {
        int32_t place = 1;
        for (int p = 1; p < count - k; ++p) place *= 10;
        // For 12345 the count is 4 and the first place 1000, so 12 % 10 gives '2' and the result
        // is "2345".
        digits[k] = static_cast<char>('0' + (n / place) % 10);
    }
    digits[count] = '\0';
}

}  // namespace

BattleEffects::BattleEffects() {
    struct SetFile {
        Surface* BattleEffects::*field;
        const char* name;
    };
    const SetFile kSets[] = {
        {&BattleEffects::hitSet, ".\\Common\\Spr\\hit.kvs"},
        {&BattleEffects::okMissSet, ".\\Common\\Spr\\okmiss.kvs"},
        {&BattleEffects::numberSet, ".\\Common\\Spr\\number.kvs"},
        {&BattleEffects::emotionSet, ".\\Common\\Spr\\emotion.kvs"},
        {&BattleEffects::dieSet, ".\\Common\\Spr\\die.kvs"},
        {&BattleEffects::snowPicture, ".\\Common\\Spr\\snow.kvb"},
        {&BattleEffects::starSet, ".\\Common\\Spr\\star.kvs"},
        {&BattleEffects::etcSet, ".\\Common\\Spr\\etc.kvs"},
        {&BattleEffects::eSet, ".\\Common\\Spr\\e.kvs"},
        {&BattleEffects::corpseSet, gAltCostume != 0 ? ".\\Common\\Spr\\corp2.kvs" : ".\\Common\\Spr\\corp.kvs"},
        {&BattleEffects::statusUpSet, ".\\Common\\Spr\\statusup.kvs"},
        {&BattleEffects::pillarSet, ".\\Common\\Spr\\pil.kvs"},
        {&BattleEffects::arrowTrailSet, ".\\Common\\Spr\\arrow_t.kvs"},
        {&BattleEffects::rainSet, ".\\Common\\Spr\\rain.kvs"},
    };
    for (const SetFile& set : kSets) {
        // A reference to the member itself, so the assignment below fills the manager's field.
        // castSet and burstSet are not in the table and stay null here.
        Surface*& surface = this->*set.field;
        surface = new Surface(set.name, 1);
        // Only these two are checked; the other sets may be missing.
        if (set.field == &BattleEffects::pillarSet && surface->GetSurface() == nullptr)
            FatalError("shadow Surface Create failed.");
        if (set.field == &BattleEffects::arrowTrailSet && surface->GetSurface() == nullptr)
            FatalError("arrow surface create failed.");
    }
    ClearCorpses();
}

BattleEffects::~BattleEffects() {
    RemoveAll();
    for (Surface** set : {&etcSet, &emotionSet, &eSet, &statusUpSet, &numberSet, &snowPicture, &dieSet, &starSet,
                          &castSet, &hitSet, &okMissSet, &pillarSet, &arrowTrailSet, &burstSet, &corpseSet, &rainSet})
        DeleteSurface(*set);
    for (Surface* set : retiredSets_) delete set;
}

void BattleEffects::SpawnEffect(int32_t x, int32_t y, int32_t value, int32_t kind) {
    PlatTrace("effect %d %d %d %d", kind, x, y, value);
    LPEFFECTNODE node = NewNode(x, y, kind);
    node->value = value;
    // Tests the caller's kind, so a kind outside the table matches no branch and keeps the default
    // rate.
    if (IsHitKind(kind)) {
        node->frameCount = HitStripTable[kind].frames;
        node->rate = 0.03;
    } else if (kind == FX_NUMBER) {
        const DecodedNumber number = DecodeNumber(value);
        WriteDigits(number.shown, node->digits);
        // The digits now hold the amount, so value is reused for the style, which DrawNumber turns
        // into a frame offset of 12 per style.
        node->value = number.style;
        node->y -= number.raise;
    } else if (kind == FX_SNOW) {
        // The timer doubles as the picture cell, 0 or 1; the drift is 0.01 to 0.04 pixels per
        // millisecond on each axis.
        node->timer = Rand() % 2;
        node->vx = (Rand() % 4 + 1) / 100.0;
        node->vy = (Rand() % 4 + 1) / 100.0;
    } else if (kind == FX_DEATH) {
        if (gSoundManager != nullptr) gSoundManager->Play(S_KILL);
        node->rate = 0.02;
    } else if (kind == FX_PUFF || IsElementKind(kind) || kind == FX_CAST || kind == FX_PILLAR) {
        node->rate = 0.02;
    }
    effects.PushFront(node);
}

LPEFFECTNODE BattleEffects::NewNode(int32_t x, int32_t y, int32_t kind) {
    // The caller owns the node until it is pushed onto the list.
    auto* node = new EFFECTNODE();
    // Kinds outside 0..71 become one unknown kind that shows nothing.
    node->kind = static_cast<uint8_t>(kind >= 0 && kind < EFFECT_KIND_COUNT ? kind : FX_UNKNOWN);
    node->x = x;
    node->y = y;
    // 0.015 frames per millisecond is about 67 ms a frame.
    node->rate = 0.015;
    return node;
}

void BattleEffects::RemoveNode(LPEFFECTNODE node) { effects.Erase(node); }

void BattleEffects::RemoveAll() { effects.Clear(); }

void BattleEffects::Retire(Surface*& set) {
    // Queued draws hold the raw set pointer, so deleting it here would leave them dangling.
    if (set != nullptr) retiredSets_.push_back(set);
    set = nullptr;
}
