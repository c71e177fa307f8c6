#pragma once
// Sprite sets of the units in the game's frame layouts, drawn as plain figures of our own: a
// character set (four facings of 21 frames, then the dying frames 89..93), a special-attack
// set, the selection circles, the boss flames and the party's facing arrow and shadow.
#include <cstdint>
#include <filesystem>

#include "KvbWriter.h"
#include "KvsWriter.h"

// Character frames: 32 x 48, the feet point 16 right of and 46 below the frame's top left.
inline constexpr int32_t kCharFrameWidth = 32;
inline constexpr int32_t kCharFrameHeight = 48;
inline constexpr int kCharFrameCount = 94;

// The figure's body colour for a character type (never black, the colour key).
uint16_t CharBodyColour565(int type);

// A character set: frames 0..83 by facing (idle, walk, guard, hit, frozen, swings, casting),
// 84..88 the party's flourish (a blade raised higher each frame), 89..93 the figure sinking down.
KvsSpriteSet CharSpriteSet(int type);
// A special-attack set of `frames` 64 x 64 frames: a ring that grows, pointing the facing's way.
KvsSpriteSet SkillSpriteSet(int frames, int facing);
// The selection circles: 16 frames of 142 x 85 ellipses.
KvsSpriteSet CircleSpriteSet();
// The boss flames: `frames` frames of 56 x 48 flames growing taller.
KvsSpriteSet FlameSpriteSet(int frames);
// The party's facing arrow: frame d points in direction d (1 up, 2 down, 3 left, 4 right);
// frame 0 is empty.
KvsSpriteSet FacingArrowSet();
// The party's shadow picture: a dark ellipse on the colour key.
KvbPicture ShadowPicture();

// ".\Common\Char\chNNN.kvs" (with "b" for the alternate art) under root.
bool WriteCharSprites(const std::filesystem::path& root, int type, bool altArt = false);
// ".\Common\_skill\sNN_F.kvs" for facings 1..4.
bool WriteSkillSprites(const std::filesystem::path& root, int sprite, int frames = 18);
