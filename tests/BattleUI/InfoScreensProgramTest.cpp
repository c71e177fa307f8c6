// The built game run headless on the sample tree: in the first battle the overview (F5), the
// character screen (F6, with a click on its outfit tab) and the unit list (F4) open and give
// the battle back, with every picture they load present.
#include <gtest/gtest.h>

#include <string>

#include "SampleGameRun.h"

namespace {

TEST(InfoScreensProgram, OverviewCharacterScreenAndUnitListRunOnTheSampleTree) {
    const auto run = testsupport::RunSampleGame("info-screens-keys.txt", 452);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::string& log = run.log;
    EXPECT_EQ(log.find(" fatal "), std::string::npos) << log;
    ASSERT_NE(log.find(" phase 0 1\n"), std::string::npos) << log;
    // The character screen took the tab click: its hover and click sounds.
    EXPECT_NE(log.find("425 sound 36\n"), std::string::npos) << log;
    EXPECT_NE(log.find("452 teardown"), std::string::npos) << log;
}

}  // namespace
