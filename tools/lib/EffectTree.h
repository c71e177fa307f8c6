#pragma once
// The battle effects' sprite sets in the game's layout (".\Common\Spr\...", the cast animations
// ".\Common\Magic\magicSpNN.kvs" and the skill bursts ".\Common\_skill\se_N.kvs"), at the frame
// layouts the effects draw from: plain shapes (sparks, seven-segment digits, rings, arrows) in
// colours that tell the sets apart. Every sheet's top-left pixel is black, the colour key.
#include <cstdint>
#include <filesystem>

// Frame counts of the sets.
inline constexpr int32_t kHitFrames = 418;
inline constexpr int32_t kNumberFrames = 360;
inline constexpr int32_t kOkMissFrames = 24;
inline constexpr int32_t kStatusUpFrames = 180;
inline constexpr int32_t kDieFrames = 48;
inline constexpr int32_t kStarFrames = 49;
inline constexpr int32_t kArrowFrames = 33;
inline constexpr int32_t kCorpseFrames = 146;  // one per character type
inline constexpr int32_t kPillarFrames = 18;
// se_N.kvs (N 2..6): the sets differ in length, so a reload shows in a burst's end.
constexpr int32_t BurstFrames(int32_t n) { return 8 + 2 * n; }

// Snow.kvb: four 5x5 flake cells side by side; the flakes are white.
inline constexpr uint16_t kSnowFlake555 = 0x7FFF;

// Writes every effect set; false on failure.
bool WriteBattleEffectFiles(const std::filesystem::path& root);
