// save-dump: a save file's decoded contents as text, or its failure with a non-zero exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveDump.h"
#include "TestSupport.h"

namespace {

SaveData SmallSave() {
    SaveData s;
    s.header = {3, 4, 2, 1};
    // 70000 does not fit in 16 bits (it would come back as 4464), so the dump shows whether gold
    // keeps its full width.
    s.gold = 70000;
    s.treasure[0] = 1;
    // A negative slot after two untouched ones: the dump must keep both sign and position, "1 0 0
    // -1 0".
    s.treasure[3] = -1;
    s.difficulty = 4;
    s.corpses.push_back({12, 100, 200});
    return s;
}

TEST(SaveDumpTest, PrintsTheDecodedFileOrItsFailure) {
    testsupport::TempDir dir;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeSave(SmallSave(), bytes));
    testsupport::WriteFile(dir / "MSAVE_01.KVD", std::string(bytes.begin(), bytes.end()));
    const std::string tool = std::string(TAVRENIX_TOOLS_DIR) + "/save-dump";
    auto result = testsupport::RunProgram(tool, dir.path(), {}, "MSAVE_01.KVD");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, DumpSave(SmallSave()));
    for (const char* line : {"stage 3 turn 4 stages 2 route 1\n", "gold 70000 backup 0\n", "corpse 0: type 12 at 100,200\n",
                             "bag-kinds 0 arrived 0 difficulty 4 corpses 1\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
    EXPECT_NE(result.out.find("treasure 1 0 0 -1 0"), std::string::npos);

    // Only the first 100 bytes, so decoding runs out of data. The tool then puts its failure text
    // on standard output, not on the error stream, and exits with 1.
    testsupport::WriteFile(dir / "cut.KVD", std::string(bytes.begin(), bytes.begin() + 100));
    result = testsupport::RunProgram(tool, dir.path(), {}, "cut.KVD");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "failure 40: Fail to load saved file: the file ends early.\n");
}

}  // namespace
