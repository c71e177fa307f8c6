// The battle menu's pictures as the sample tree and the test trees get them: every one of
// the thirteen, at least the size the menu reads from it, with its colour key top left and
// something drawn besides the key.
#include <gtest/gtest.h>

#include <string>

#include "BattleMenuPictures.h"
#include "TestSupport.h"

namespace {

TEST(BattleMenuPicturesTest, ThirteenPicturesAtTheSizesTheMenuReads) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteBattleMenuPictures(dir.path()));
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"cursor.kvb", 256, 36},    {"popup.kvb", 132, 380},   {"popup2.kvb", 350, 38},
        {"mmenu.kvb", 284, 1785},   {"tmenu.kvb", 228, 462},   {"cinfo0.kvb", 560, 840},
        {"cinfo1.kvb", 560, 840},   {"cinfobox.kvb", 380, 96}, {"ceinfobox.kvb", 268, 253},
        {"msgbox.kvb", 224, 243},   {"quit.kvb", 237, 88},     {"restart.kvb", 237, 88},
        {"envi.kvb", 268, 139},     {"condition.kvb", 265, 189},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = testsupport::ReadFile(dir / ("Common/Spr/" + std::string(c.name)));
        ASSERT_GT(bytes.size(), 10u);
        auto u16 = [&](std::size_t at) {
            return static_cast<int>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
        };
        EXPECT_EQ(bytes.substr(0, 4), "KVB ");
        EXPECT_GE(u16(4), c.width);
        EXPECT_GE(u16(6), c.height);
        EXPECT_EQ(u16(8), kMenuKey555);  // the top-left pixel is the colour key
        bool drawn = false;
        for (std::size_t at = 10; at + 1 < bytes.size() && !drawn; at += 2) drawn = u16(at) != kMenuKey555 && u16(at) != 0;
        EXPECT_TRUE(drawn);
    }
}

}  // namespace
