#pragma once
// The sprite sets the party draws, with figures of our own: the character sets (94 frames:
// four facing blocks of 21 in the order up, down, left, right, then the flourish 84..88 and
// the death 89..93), the facing arrow and the shadow picture.
#include <cstdint>
#include <filesystem>

#include "KvbWriter.h"
#include "KvsWriter.h"

// Every frame of a character set is this size, anchored at its feet.
inline constexpr int32_t kCharFrameWidth = 40;
inline constexpr int32_t kCharFrameHeight = 60;
inline constexpr int32_t kCharAnchorX = 20;
inline constexpr int32_t kCharAnchorY = 56;
inline constexpr int kCharFrameCount = 94;

KvsSpriteSet CharacterSpriteSet(int32_t type);
// Frame d points in direction d (1 up, 2 down, 3 left, 4 right); frame 0 is empty.
KvsSpriteSet FacingArrowSet();
KvbPicture ShadowPicture();

// ".\Common\Char\ch000.kvs" to "ch002.kvs", ".\Common\Spr\arrow.kvs" and "shadow.kvb".
bool WritePartySprites(const std::filesystem::path& root);
