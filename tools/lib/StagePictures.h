#pragma once
// The pictures of the stage sequences, at the layouts the game reads:
// plain shapes of our own in colours that tests can tell apart. Black (the top-left pixel of
// each keyed picture) is transparent.
#include <cstdint>
#include <filesystem>

#include "KvbWriter.h"

inline constexpr uint16_t kVictoryHeader555 = Rgb555(4, 8, 24);
inline constexpr uint16_t kDefeatHeader555 = Rgb555(24, 4, 4);
inline constexpr uint16_t kPanelEdge555 = Rgb555(20, 20, 20);
inline constexpr uint16_t kPanelBody555 = Rgb555(2, 6, 12);
inline constexpr uint16_t kConditionText555 = Rgb555(31, 31, 31);
inline constexpr uint16_t kBanner555 = Rgb555(31, 26, 4);
inline constexpr uint16_t kButtonHighlight555 = Rgb555(31, 31, 20);
inline constexpr uint16_t kGameOver555 = Rgb555(6, 0, 0);

// ".\Common\Spr\allcondition.kvb", 280 x 1250: victory header rows 0..39, bottom edge rows
// 40..49, defeat header rows 50..89 (its edge 90..99), condition c's text row at c x 25 + 75
// with a bar as long as 5 x c.
KvbPicture ConditionPicture();
// ".\Common\Spr\allsignal.kvb", 580 x 80: the victory banner.
KvbPicture BannerPicture();
// A stage-name picture: six 91-pixel bands, the name's plate growing from band to band.
KvbPicture StageNamePicture(int32_t stage);
// ".\Common\Menu\ld1bar.kvb", 342 x 138: the loading bar (rows 0..19) and the four 171 x 42
// button highlights of the game-over menu below row 54.
KvbPicture LoadBarPicture(uint16_t barColour);
// ".\Common\Menu\gameover.kvb", 640 x 480, with the four button plates.
KvbPicture GameOverPicture();
// ".\Tavrenix\Bgani\bgani001.kvb", 175 x 26: five 35 x 26 cells of a torch flame on black
// (drawn additively), its flame a little taller and brighter from cell to cell.
KvbPicture TorchAnimationPicture();
// ".\Tavrenix\Bgani\bgani030.kvb", 630 x 329: ten 126 x 137 cells of falling water in two
// rows of five, its light bands one step lower in each cell, and from y 274 seven 90 x 55
// cells of a pool whose ripple ring widens from cell to cell.
KvbPicture WaterfallAnimationPicture();
