// A save restored into a running stage: what the file holds is kept within what the stage can show.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptTestEnv.h"
#include "Story/SaveFile.h"
#include "Story/SaveLoadScreen.h"
#include "Story/SaveState.h"

namespace {

using scripttest::ScriptTest;

// A camera far off the map (any finite number decodes) is clamped to the map, as a stage load
// clamps the previous one, and the stage draws on from there.
TEST_F(ScriptTest, ASavedCameraOffTheMapIsKeptOnIt) {
    struct Case {
        double x, y;
        double expectX, expectY;  // stage 1 is 952 x 960: the camera's range is 0..312 by 0..480
    };
    const Case cases[] = {
        {1.6674e79, -4.3e17, 312, 0},
        {-1e300, 1e300, 0, 480},
        {100.5, 200.25, 100.5, 200.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Start("load_map 1\n");
        Frame();
        SaveData save = GatherSave();  // the running game's own state, so nothing else changes
        save.cameraX = c.x;
        save.cameraY = c.y;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeSave(save, bytes));
        testsupport::WriteFile(SaveFileName(0), std::string(bytes.begin(), bytes.end()));
        SaveData loaded;
        ASSERT_EQ(ReadSaveSlot(0, loaded), SAVE_OK);
        ASSERT_EQ(ApplySaveToStage(loaded, 0), SAVE_OK);
        EXPECT_EQ(gStageMap->cameraX, c.expectX);
        EXPECT_EQ(gStageMap->cameraY, c.expectY);
        gStageScript->state = SCRIPT_BATTLE;
        Frames(2);
        std::filesystem::remove(SaveFileName(0));
    }
    gSaveSlots[0] = {};
}

}  // namespace
