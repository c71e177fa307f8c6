#pragma once
// The pictures of the cut-scenes in the game's layout, drawn as plain shapes of our own: the
// dialogue box, its click icon (ten 35 x 35 frames) and name bar (".\Common\Spr\"), the
// portraits (".\Common\Dialog\chNNN.kvb", 170 x 200, a bust whose colour tells the portrait
// number; 69 the blank one) and the script actors' sprite sets (".\Common\Script\vsNNN.kvs").
// Every picture's top-left pixel is black, the colour key.
#include <cstdint>
#include <filesystem>

#include "KvbWriter.h"
#include "KvsWriter.h"

// The box's panel colour, the bust colour of a portrait, an actor's robe colour.
inline constexpr uint16_t kDialoguePanel555 = Rgb555(3, 5, 14);
uint16_t PortraitColour555(int32_t number);
uint16_t ActorRobeColour565(int32_t spriteId);

// Actor frames: 32 x 48, the foot point 16 right of and 46 below the top left; 19 frames of
// standing and walking, then special frames up to frame 18 + 12.
inline constexpr int32_t kActorFrameWidth = 32;
inline constexpr int32_t kActorFrameHeight = 48;
inline constexpr int32_t kActorFrameCount = 31;

KvbPicture DialogueBoxPicture();
KvbPicture ClickIconPicture();
KvbPicture NameBarPicture();
KvbPicture PortraitPicture(int32_t number);
KvsSpriteSet ActorSpriteSet(int32_t spriteId);

// The box, click icon, name bar and the portraits the sample scripts and tests show
// (0, 1, 2, 69 and 135).
bool WriteDialoguePictures(const std::filesystem::path& root);
// ".\Common\Script\vsNNN.kvs" (with "b" for the alternate art).
bool WriteActorSprites(const std::filesystem::path& root, int32_t spriteId, bool altArt = false);
