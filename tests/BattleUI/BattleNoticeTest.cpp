// Battle notices: what PostNotice opens and pays, and how DrawNotice ages and draws each kind,
// frame by frame on a headless canvas with the notice picture of the stage tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../Stage/StageTestEnv.h"
#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "Engine/FrameClock.h"
#include "Hardware/SoundManager.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "WaveWriter.h"

namespace {

using stagetest::At;

constexpr uint16_t kCanvasFill = 0x0841;

class BattleNoticeTest : public testing::Test {
protected:
    void SetUp() override {
        const WaveSpec wave;
        ASSERT_TRUE(SaveWave(env.root() / "Common/sound/main/s_levelup.wav", wave, WaveTone(wave, 0.02, 440, 440, 0.5)));
        gSoundManager = new SoundManager();
        gBattleMenu = new BattleMenu();
        ASSERT_NE(gBattleMenu->noticePicture, nullptr);
        gBattleEffects = new BattleEffects();
        gPartyUnitGroup = new PartyUnitGroup();
        gLevelUpX = gLevelUpY = 0;
        gNoticeGain = 0;
        gGold = 0;
    }
    void TearDown() override {
        delete gPartyUnitGroup;
        gPartyUnitGroup = nullptr;
        delete gBattleEffects;
        gBattleEffects = nullptr;
        delete gBattleMenu;
        gBattleMenu = nullptr;
        delete gSoundManager;
        gSoundManager = nullptr;
    }
    static BattleMenu& menu() { return *gBattleMenu; }
    // One frame of the notice on a cleared canvas.
    static void Frame(uint32_t delta = 16) {
        gFrameDelta = delta;
        PlatFill(lpBuffer, nullptr, kCanvasFill);
        menu().Draw();
    }
    // The notice picture's pixel, as the canvas holds it.
    static uint16_t Picture(int x, int y) { return At(menu().noticePicture->GetSurface(), x, y); }
    static uint16_t Key() { return Picture(0, 0); }
    // The canvas block at (x, y) holds the picture's block (sx, sy) drawn keyed over the block
    // (ux, uy) of the same picture.
    static bool KeyedBlock(int x, int y, int sx, int sy, int ux, int uy, int w, int h) {
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx) {
                const uint16_t top = Picture(sx + dx, sy + dy);
                const uint16_t want = top != Key() ? top : Picture(ux + dx, uy + dy);
                if (At(lpBuffer, x + dx, y + dy) != want) return false;
            }
        return true;
    }
    int Count(const std::string& event) const {
        const std::string trace = env.Trace();
        int n = 0;
        for (size_t at = trace.find(event); at != std::string::npos; at = trace.find(event, at + 1)) ++n;
        return n;
    }

    stagetest::StageEnv env;
};

TEST_F(BattleNoticeTest, ExperienceGainsOpenAddAndClamp) {
    menu().PostNotice(NOTICE_EXP, 10, 0, 0, 0);
    EXPECT_EQ(menu().noticeKind, 0) << "a gain of 0 is never shown";
    menu().PostNotice(NOTICE_EXP, 10, -3, 0, 0);
    EXPECT_EQ(menu().noticeKind, 0);

    menu().PostNotice(NOTICE_EXP, 10, 60, 0, 0);
    menu().PostNotice(NOTICE_EXP_ITEM, 70, 50, 7, 0);
    EXPECT_EQ(menu().noticeKind, NOTICE_EXP_ITEM);
    EXPECT_EQ(gNoticeGain, 99) << "60 and 50 show 99";
    EXPECT_EQ(gNoticeTarget, 120);
    EXPECT_EQ(gNoticeShown, 70);
    EXPECT_EQ(gNoticeValue, 7);
    EXPECT_EQ(menu().noticeTime, -500);

    // A gain adds to the shown one only while the open notice is an experience notice.
    menu().PostNotice(NOTICE_GOLD, -1, -1, -1, 300);
    menu().PostNotice(NOTICE_EXP, 5, 30, 0, 0);
    EXPECT_EQ(gNoticeGain, 30);
}

TEST_F(BattleNoticeTest, BarStopsAtOneHundredWithOneLevelUp) {
    gLevelUpX = 100;
    gLevelUpY = 200;
    menu().PostNotice(NOTICE_EXP, 0, 150, 0, 0);  // the target, 150, passes 100
    int stoppedAt = -1, levelUpAt = -1, closedAt = -1;
    for (int f = 1; f <= 200 && closedAt < 0; ++f) {
        Frame();
        const int t = f * 16;
        if (stoppedAt >= 0) {
            EXPECT_EQ(gNoticeShown, 100) << t;
        }
        if (stoppedAt < 0 && gNoticeShown == 100) stoppedAt = t;
        if (levelUpAt < 0 && gLevelUpX == 0) levelUpAt = t;
        if (menu().noticeKind == 0) closedAt = t;
        if (f == 60) {
            // The bar is 150 pixels at 100; gain 99 shows both digits.
            EXPECT_EQ(At(lpBuffer, 261 + 149, 114 + 5), Picture(149, 238));
            EXPECT_EQ(At(lpBuffer, 261 + 150, 114 + 5), Picture(203, 51)) << "the panel beyond the bar";
            EXPECT_TRUE(KeyedBlock(236, 87, 119 + 90, 187, 236 - 208, 87 - 68, 10, 12));
            EXPECT_TRUE(KeyedBlock(246, 87, 119 + 90, 187, 246 - 208, 87 - 68, 10, 12));
        }
    }
    // The bar moves during the 500 ms lead-in too: it passes 99 at about 500 ms.
    EXPECT_NEAR(stoppedAt, 530, 20);
    EXPECT_NEAR(levelUpAt - stoppedAt, 500, 40);
    EXPECT_NEAR(closedAt - stoppedAt, 1000, 40);  // the time counts on from the end of the lead-in
    EXPECT_EQ(Count(" sound 59\n"), 1);
    EXPECT_EQ(Count(" effect 43 100 200 43\n"), 1);
}

TEST_F(BattleNoticeTest, BarReachingATargetAboveOneHundredIsDrawnOneHundredWide) {
    menu().PostNotice(NOTICE_EXP, 90, 30, 0, 0);  // the lead-in carries the bar past 120
    for (int f = 0; f < 40; ++f) Frame();
    EXPECT_EQ(gNoticeShown, 120);
    EXPECT_EQ(At(lpBuffer, 261 + 149, 114 + 5), Picture(149, 238));
    EXPECT_EQ(At(lpBuffer, 261 + 150, 114 + 5), Picture(203, 51));
    EXPECT_EQ(Count(" sound 59\n"), 0) << "no level-up without its position";
}

TEST_F(BattleNoticeTest, ItemOfAnExperienceNoticeShowsFromHalfASecondAfterTheBarStopped) {
    menu().PostNotice(NOTICE_EXP_ITEM, 10, 5, 3, 0);
    const uint16_t panel = Picture(10, 80);
    int shownFrom = -1, closedAt = -1, stoppedAt = -1;
    for (int f = 1; f <= 200 && closedAt < 0; ++f) {
        Frame();
        if (stoppedAt < 0 && gNoticeShown == 15) stoppedAt = f * 16;
        if (shownFrom < 0 && At(lpBuffer, 208 + 10, 160 + 9) == panel) shownFrom = f * 16;
        if (menu().noticeKind == 0) closedAt = f * 16;
    }
    EXPECT_NEAR(shownFrom - stoppedAt, 500, 40);
    EXPECT_NEAR(closedAt - stoppedAt, 1000, 40);  // the time counts on from the end of the lead-in
}

TEST_F(BattleNoticeTest, StageDropsShowOneByOneThenTheFirstWithTheGold) {
    for (int32_t& n : gPartyUnitGroup->bag) n = 0;
    gGold = 100;
    menu().PostNotice(NOTICE_DROPS, 2, 1, -1, 700);
    EXPECT_EQ(gNoticeShown, 1);
    menu().PostNotice(NOTICE_MORE_DROPS, 5, -1, -1, 800);
    EXPECT_EQ((std::vector<int32_t>(gNoticeDrops, gNoticeDrops + 3)), (std::vector<int32_t>{2, 1, 5}));
    EXPECT_EQ(gNoticeShown, 2);
    EXPECT_EQ(gNoticeValue, 1500);
    EXPECT_EQ(gGold, 1600);
    for (int id : {1, 2, 5}) EXPECT_EQ(gPartyUnitGroup->bag[id], 1) << id;
    EXPECT_EQ(gPartyUnitGroup->bag[0], 0);

    // At 10 ms a frame: each drop 1000 ms, a 500 ms gap (item 2 only 900 ms), then the closing view.
    const uint16_t itemPanel = Picture(10, 80);
    ASSERT_NE(itemPanel, Key());
    std::vector<std::pair<int, int32_t>> changes;  // (ms, drop shown)
    int32_t last = gNoticeShown;
    bool gapDrawn = false;
    for (int t = 10; t <= 6000; t += 10) {
        Frame(10);
        if (gNoticeShown != last) changes.emplace_back(t, last = gNoticeShown);
        const bool panel = At(lpBuffer, 208 + 10, 220 + 9) == itemPanel;
        if (gNoticeShown >= 0 && menu().noticeTime >= 1000 && panel) gapDrawn = true;
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, int32_t>>{{1510, 1}, {3020, 0}, {3930, -1}}));
    EXPECT_FALSE(gapDrawn) << "nothing is drawn between two drops";
    EXPECT_EQ(menu().noticeKind, NOTICE_MORE_DROPS) << "the victory sequence closes it";
    // The closing view: the first drop and the gold below it.
    EXPECT_EQ(At(lpBuffer, 208 + 10, 220 + 9), itemPanel);
    EXPECT_EQ(At(lpBuffer, 208 + 10, 307 + 9), Picture(10, 150));
}

TEST_F(BattleNoticeTest, GoldShowsAtMostSixDigits) {
    menu().PostNotice(NOTICE_GOLD, -1, -1, -1, 1234567);
    Frame();
    // Ones digit at 276, each higher one 10 px further left: 7, 6, 5, 4, 3, 2 and no 1.
    const int digits[6] = {7, 6, 5, 4, 3, 2};
    for (int i = 0; i < 6; ++i) {
        const int x = 276 - 10 * i;
        EXPECT_TRUE(KeyedBlock(x, 177, 119 + 10 * digits[i], 187, x - 208, 177 - 160 + 141, 10, 12)) << i;
    }
    EXPECT_TRUE(KeyedBlock(216, 177, 216 - 208, 177 - 160 + 141, 216 - 208, 177 - 160 + 141, 10, 12))
        << "no seventh digit";
    for (int f = 0; f < 70; ++f) Frame();
    EXPECT_EQ(menu().noticeKind, 0) << "a find closes after a second";
}

TEST_F(BattleNoticeTest, DropIdsOutsideTheBagAndTheDropListAreNotWritten) {
    for (int32_t& n : gPartyUnitGroup->bag) n = 0;
    menu().PostNotice(NOTICE_DROPS, 25, 19, -1, 0);
    EXPECT_EQ(gPartyUnitGroup->bag[19], 1);
    EXPECT_EQ(gNoticeDrops[0], 25);
    int32_t sum = 0;
    for (int32_t n : gPartyUnitGroup->bag) sum += n;
    EXPECT_EQ(sum, 1) << "id 25 has no bag entry";
    // Appended after an experience notice, the drop index is no drop slot.
    menu().PostNotice(NOTICE_EXP, 40, 5, 0, 0);
    menu().PostNotice(NOTICE_MORE_DROPS, 3, -1, -1, 10);
    EXPECT_EQ(gPartyUnitGroup->bag[3], 1);
    Frame();
}

}  // namespace
