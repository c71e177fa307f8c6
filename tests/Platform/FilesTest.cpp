#include "Platform/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs the resolver from inside a folder, as the game runs from its data folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        fs::current_path(dir_.path());
        testsupport::WriteFile("Common/Data/Font.KVF", "font");
        testsupport::WriteFile("Stage/map01.kvs", "map");
        testsupport::WriteFile("Save/slot1.sav", "old");
        testsupport::WriteFile("twin/readme.txt", "lower");
        testsupport::WriteFile("twin/README.TXT", "upper");
    }
    void TearDown() override { fs::current_path(old_); }
    testsupport::TempDir dir_;
    fs::path old_;
};

std::string Read(const std::string& gamePath) {
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(gamePath, bytes)) return "<none>";
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(FilesTest, ResolvesWindowsPathsIgnoringCase) {
    const struct {
        const char* path;
        const char* content;
    } cases[] = {
        {".\\Common\\Data\\Font.KVF", "font"},   // as written
        {".\\common\\data\\font.kvf", "font"},   // every component in another case
        {"COMMON/DATA/FONT.KVF", "font"},        // forward slashes, no leading ".\"
        {".\\Stage\\MAP01.KVS", "map"},
        {"Stage\\\\map01.kvs", "map"},           // doubled separators
        {".\\Stage\\.\\map01.kvs", "map"},
        {"twin\\readme.txt", "lower"},           // the exact case wins over another match
        {"twin\\README.TXT", "upper"},
        {"twin\\Readme.Txt", "upper"},           // several matches: the byte-wise smallest name
        {".\\Stage\\map02.kvs", "<none>"},
        {".\\Nowhere\\map01.kvs", "<none>"},
        {".\\Stage", "<none>"},                  // a folder is not a file
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.path), c.content) << c.path;

    EXPECT_TRUE(PlatFileExists(".\\stage\\Map01.kvs"));
    EXPECT_FALSE(PlatFileExists(".\\stage"));
    EXPECT_TRUE(PlatDirectoryExists(".\\STAGE"));
    EXPECT_FALSE(PlatDirectoryExists(".\\stage\\map01.kvs"));
    // Absolute paths are resolved component by component too.
    std::string absolute = (dir_.path() / "COMMON\\data\\FONT.kvf").string();
    EXPECT_EQ(Read(absolute), "font");
}

TEST_F(FilesTest, WritesReuseAnExistingFileOfAnyCase) {
    FILE* f = PlatOpenFile(".\\SAVE\\SLOT1.SAV", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(testsupport::ReadFile("Save/slot1.sav"), "new");
    EXPECT_FALSE(fs::exists("Save/SLOT1.SAV") && !fs::equivalent("Save/SLOT1.SAV", "Save/slot1.sav"));

    // A new file keeps its given name inside the resolved folder.
    EXPECT_EQ(PlatResolveWritePath(".\\save\\Slot2.SAV"), "Save/Slot2.SAV");
    f = PlatOpenFile(".\\save\\Slot2.SAV", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists("Save/Slot2.SAV"));
    EXPECT_EQ(PlatOpenFile(".\\Missing\\x.sav", "rb"), nullptr);
}
