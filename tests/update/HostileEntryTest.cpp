// Entries that could write outside the install folder are refused one by one and reported;
// the rest of the archive is still extracted, and the update reports the failure.
#include <sys/stat.h>

#include "UnzipParams.h"
#include "UpdateEnv.h"
#include "UpdateTexts.h"

namespace updatetest {
namespace {

struct HostileCase {
    const char* label;
    ZipEntry entry;
    int32_t code;
};

class HostileEntryTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        // The install folder sits one level below dir_, so "../x" would land in dir_ itself;
        // "outside" is a folder a link inside the install folder points to.
        fs::remove(install_);
        install_ = dir_ / "base/game";
        fs::create_directories(install_);
        fs::create_directories(dir_ / "outside");
        fs::create_directory_symlink(dir_ / "outside", install_ / "Linked");
        NameInstallFolder(install_);
    }
    // Every path under dir_ except the start folder, the registry, the link and "safe".
    std::vector<std::string> Written() {
        std::vector<std::string> paths;
        for (auto it = fs::recursive_directory_iterator(dir_.path()); it != fs::recursive_directory_iterator(); ++it) {
            std::string rel = fs::relative(it->path(), dir_.path()).string();
            if (rel == "download" || rel.rfind("download/", 0) == 0 || rel == "registry.ini" || rel == "base" ||
                rel == "base/game" || rel == "base/game/Linked" || rel == "outside" || rel == "base/game/safe")
                continue;
            paths.push_back(rel);
        }
        return paths;
    }
};

TEST_F(HostileEntryTest, EachUnsafeEntryIsRefusedAndNothingLandsOutside) {
    const HostileCase cases[] = {
        {"parent", {"../evil", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"parent, backslash", {"..\\evil2", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"absolute", {"/abs/x", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"absolute, backslash", {"\\abs\\y", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"drive letter", {"C:\\x", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"drive letter, relative", {"d:evil", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"parent inside", {"a/../../x", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"parent folder", {"sub/../../evil/", "", ZipEntry::FOLDER}, UNZ_ERR_UNSAFE_NAME},
        {"only dots", {"./.", "x"}, UNZ_ERR_UNSAFE_NAME},
        {"symbolic link", {"link", "/etc/passwd", ZipEntry::SYMLINK}, UNZ_ERR_NOT_FILE},
        {"special file", {"fifo", "", ZipEntry::FIFO}, UNZ_ERR_NOT_FILE},
        {"through a linked folder", {"linked/evil", "x"}, UNZ_ERR_WRITE},
        {"not CP949", {"bad\xFF\xFF", "x", ZipEntry::FILE, true}, UNZ_ERR_UNSAFE_NAME},
    };
    std::vector<ZipEntry> entries;
    for (const auto& c : cases) entries.push_back(c.entry);
    entries.push_back({"safe", "kept"});
    WriteZip(start_ / "update.clp", entries);

    UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.resultText, TEXT_UPDATE_FAILED);
    EXPECT_NE(outcome.exitStatus, 0);
    ASSERT_EQ(messages_.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(messages_[i].rfind("Zip error " + std::to_string(cases[i].code) + ":\n", 0), 0u)
            << cases[i].label << ": " << messages_[i];
    EXPECT_EQ(testsupport::ReadFile(install_ / "safe"), "kept");
    EXPECT_TRUE(Written().empty()) << Written().front();
    EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
}

TEST_F(HostileEntryTest, AnEmptyNameIsRefused) {
    // libzip will not write an empty name, so one is made by renaming the stored bytes.
    WriteZip(start_ / "update.clp", {{"E", "x"}});
    std::string bytes = testsupport::ReadFile(start_ / "update.clp");
    // Local and central headers: the name length is at 26 and 28 of them, the name follows.
    for (std::size_t at : {std::size_t{26}, bytes.find("PK\x01\x02") + 28}) {
        ASSERT_EQ(bytes[at], 1);
        bytes[at] = 0;
    }
    bytes.erase(bytes.find("PK\x01\x02") + 46, 1);
    bytes.erase(30, 1);
    // The central directory moved one byte, and shrank by one.
    std::size_t end = bytes.find("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    auto get32 = [&](std::size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return v;
    };
    put32(end + 12, get32(end + 12) - 1);
    put32(end + 16, get32(end + 16) - 1);
    testsupport::WriteFile(start_ / "update.clp", bytes);

    UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.resultText, TEXT_UPDATE_FAILED);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Zip error 3:\n", 0), 0u) << messages_[0];
    EXPECT_TRUE(Written().empty()) << Written().front();
}

}  // namespace
}  // namespace updatetest
