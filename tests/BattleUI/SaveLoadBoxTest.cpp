// The battle menu's save and load boxes: the hosted save/load screen's protocol (a right click
// first cancels a pending choice, Escape closes at once) and a save and a load carried out.
#include <filesystem>

#include "BattleMenuTestEnv.h"
#include "Story/SaveFile.h"
#include "Story/SaveState.h"
#include "Units/EnemyUnitGroup.h"

namespace {

using menutest::BattleMenuTest;

class SaveLoadBoxTest : public BattleMenuTest {
protected:
    void TearDown() override {
        for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot) std::filesystem::remove(SaveFileName(slot));
        for (SaveSlotHeader& slot : gSaveSlots) slot = {};
        BattleMenuTest::TearDown();
    }
    void OpenWith(int key) {
        TapKey(key);
        ASSERT_NE(gSaveLoadScreen, nullptr);
    }
    // Picks slot row r with a click, then moves onto Yes (0) or No (1).
    void Choose(int row, int answer) {
        PutCursor(200, 150 + 31 * row);
        Click();
        PutCursor(290 + 70 * answer, 250);
        Frame();
    }
};

TEST_F(SaveLoadBoxTest, ARightClickFirstCancelsTheChoiceThenClosesTheBox) {
    OpenWith(KEY_F1);
    EXPECT_EQ(menu().menuState, MENU_SAVE);
    Choose(0, 0);
    ASSERT_EQ(gSaveLoadScreen->selected, 2);
    Click(1);
    ASSERT_NE(gSaveLoadScreen, nullptr);  // only the choice went
    EXPECT_EQ(gSaveLoadScreen->selected, 0);
    EXPECT_EQ(menu().menuState, MENU_SAVE);
    Click(1);
    EXPECT_EQ(gSaveLoadScreen, nullptr);
    EXPECT_EQ(menu().menuState, MENU_IDLE);

    // Escape closes the box even with a choice pending.
    OpenWith(KEY_F2);
    EXPECT_EQ(menu().menuState, MENU_LOAD);
    gSaveSlots[4] = {1, 2, 1, 0};
    Choose(4, 0);
    ASSERT_NE(gSaveLoadScreen, nullptr);
    EXPECT_EQ(gSaveLoadScreen->selected, 6);
    TapKey(KEY_ESCAPE);
    EXPECT_EQ(gSaveLoadScreen, nullptr);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    EXPECT_EQ(gGameMode, MODE_STAGE);
}

TEST_F(SaveLoadBoxTest, YesSavesTheBattleAndALoadIsHandedToTheLoadMode) {
    menu().turn = 3;
    OpenWith(KEY_F1);
    Choose(1, 0);
    Click();
    EXPECT_EQ(gSaveLoadScreen, nullptr);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    ASSERT_TRUE(std::filesystem::exists("MSAVE_02.KVD"));
    EXPECT_EQ(gSaveSlots[1].stage, 10);
    EXPECT_EQ(gSaveSlots[1].turn, 3);
    SaveData save;
    ASSERT_EQ(ReadSaveSlot(1, save), SAVE_OK);
    EXPECT_EQ(save.party.size(), gPartyUnitGroup->units.Count());
    EXPECT_EQ(save.enemies.size(), gEnemyUnitGroup->units.Count());
    EXPECT_EQ(ValidateSaveOnMap(save, CurrentMapBounds()), SAVE_OK);

    OpenWith(KEY_F2);
    EXPECT_EQ(gSaveSlots[1].stage, 10);  // read back from the file when the box opened
    Choose(1, 0);
    Click();
    EXPECT_EQ(gSaveLoadScreen, nullptr);
    EXPECT_EQ(gSaveSlot, 1);
    EXPECT_EQ(gGameMode, MODE_LOAD_GAME);
}

}  // namespace
