/*
 * Checks registry lookups that are answered from an ini file. The fixture points TAVRENIX_REGISTRY
 * at a file in its temporary folder, a test writes that file, and PlatReadRegistry returns a
 * result code and fills the caller's buffer. No settings reload happens between changing the
 * variable and the next lookup, so each lookup has to follow the variable's current value.
 */
#include "Platform/Registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "TestSupport.h"

namespace {

const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix";

class RegistryTest : public ::testing::Test {
protected:
    // Only the path is set here. A test that does not call Write runs with the file absent.
    void SetUp() override { setenv("TAVRENIX_REGISTRY", (dir_ / "registry.ini").c_str(), 1); }
    void TearDown() override { unsetenv("TAVRENIX_REGISTRY"); }
    void Write(const std::string& text) { testsupport::WriteFile(dir_ / "registry.ini", text); }
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(RegistryTest, FoundMissingAndTooLong) {
    // 127 characters and the NUL fill the 128-byte buffer; one more does not fit.
    Write("; the game's install record\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
          "Folder=/elsewhere\n"
          "[hkey_local_machine\\software\\kelvarin\\tavrenix]\r\n"
          "Version = 1.73 \r\n"
          "Folder=/games/tavrenix\n"
          "Fits=" + std::string(127, 'x') + "\n"
          "Long=" + std::string(128, 'y') + "\n"
          "Empty=\n");
    // Section and value names match in any case, and blanks and the carriage return around a value
    // are dropped. The last two rows show that a value is not borrowed from another section and
    // that a parent key does not match its child.
    const struct {
        const char* key;
        const char* name;
        PlatRegResult result;
        const char* value;
    } cases[] = {
        {kKey, "Version", PLAT_REG_FOUND, "1.73"},
        {kKey, "VERSION", PLAT_REG_FOUND, "1.73"},
        {kKey, "Folder", PLAT_REG_FOUND, "/games/tavrenix"},
        {kKey, "Empty", PLAT_REG_FOUND, ""},
        {kKey, "Fits", PLAT_REG_FOUND, nullptr},
        {kKey, "Long", PLAT_REG_TOO_LONG, nullptr},
        {kKey, "Missing", PLAT_REG_NOT_FOUND, nullptr},
        {"HKEY_LOCAL_MACHINE\\Software\\Other", "Version", PLAT_REG_NOT_FOUND, nullptr},
        {"HKEY_LOCAL_MACHINE\\Software\\Kelvarin", "Version", PLAT_REG_NOT_FOUND, nullptr},
    };
    for (const auto& c : cases) {
        char buffer[128];
        // With the buffer full of '#', the Empty row passes only if a terminating NUL was really
        // written.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(PlatReadRegistry(c.key, c.name, buffer, sizeof buffer), c.result) << c.name;
        if (c.value) {
            EXPECT_STREQ(buffer, c.value) << c.name;
        }
    }
    char buffer[128];
    ASSERT_EQ(PlatReadRegistry(kKey, "Fits", buffer, 128), PLAT_REG_FOUND);
    EXPECT_EQ(std::string(buffer), std::string(127, 'x'));
    EXPECT_EQ(PlatReadRegistry(kKey, "Version", buffer, 4), PLAT_REG_TOO_LONG);  // "1.73" + NUL
    EXPECT_EQ(PlatReadRegistry(kKey, "Version", buffer, 5), PLAT_REG_FOUND);
}

TEST_F(RegistryTest, NoFileMeansNotFound) {
    char buffer[128];
    EXPECT_EQ(PlatReadRegistry(kKey, "Version", buffer, 128), PLAT_REG_NOT_FOUND);
    // Without TAVRENIX_REGISTRY the file is looked for under XDG_CONFIG_HOME.
    unsetenv("TAVRENIX_REGISTRY");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because the setenv below may invalidate the pointer from getenv.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    testsupport::WriteFile(dir_ / "Kelvarin/registry.ini", std::string("[") + kKey + "]\nVersion=2\n");
    EXPECT_EQ(PlatReadRegistry(kKey, "Version", buffer, 128), PLAT_REG_FOUND);
    EXPECT_STREQ(buffer, "2");
    // A variable that was unset is unset again rather than left as an empty string.
    if (oldXdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

// A device, a FIFO, a folder or an oversized file is refused at once with one line, instead of
// being read for ever.
TEST_F(RegistryTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // 2 << 20 is 2097152 filler bytes, twice the limit. The wanted value stands at the very start,
    // so a reader that merely stopped at the limit would find it and fail the test.
    testsupport::WriteFile(dir_ / "huge.ini", std::string("[") + kKey + "]\nVersion=1\n" + std::string(2 << 20, ';'));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {dir_.path().string(), "not a regular file"},
        {(dir_ / "huge.ini").string(), "larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        setenv("TAVRENIX_REGISTRY", c.path.c_str(), 1);
        char buffer[128];
        testing::internal::CaptureStderr();
        // The caller sees the same result as for a missing file; only the diagnostic tells the
        // reason.
        EXPECT_EQ(PlatReadRegistry(kKey, "Version", buffer, 128), PLAT_REG_NOT_FOUND);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.path + ": " + c.reason), std::string::npos) << err;
    }
}
