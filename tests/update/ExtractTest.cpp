// A normal update: nested folders, names in any case mapped onto the installed files, names
// without an extension, Korean names in both encodings, archives from libzip and from zip.
#include <sys/stat.h>

#include <cstdlib>

#include "UpdateEnv.h"
#include "UpdateTexts.h"

namespace updatetest {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Bytes that compress, so zip deflates them.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 % 26));
    return bytes;
}

TEST_F(UpdateTest, ExtractsEveryEntryOntoTheInstalledFiles) {
    // The installed game, in the case a Windows copy gave it.
    testsupport::WriteFile(install_ / "Common/Data/tvop.kvv", "old movie");
    testsupport::WriteFile(install_ / "Tavrenix/Script/script001.sct", "old script");
    testsupport::WriteFile(install_ / "Keep.txt", "untouched");
    NameInstallFolder(install_);
    // "한글" in CP949 (no UTF-8 flag) and a flagged UTF-8 name.
    const std::string cp949Name = "Tavrenix/\xC7\xD1\xB1\xDB.txt";
    WriteZip(start_ / "update.clp", {
        {"COMMON/DATA/TVOP.KVV", "new movie"},
        {"tavrenix\\script\\SCRIPT001.SCT", "new script"},
        {"Tavrenix/Backgrd/", "", ZipEntry::FOLDER},
        {"README", "no extension"},
        {"Tavrenix/Bgani/deep/er/anim", "nested"},
        {cp949Name, "cp949", ZipEntry::FILE, true},
        {"Tavrenix/음성.txt", "utf-8"},
        {"run.sh", "#!/bin/sh\n", ZipEntry::FILE, false, 04755},
    });
    // An archive in the install folder is not the one the update reads.
    WriteZip(install_ / "update.clp", {{"wrong", "wrong"}});

    UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.resultText, TEXT_UPDATE_DONE);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    fs::remove(install_ / "update.clp");
    EXPECT_EQ(ListFiles(install_), (Files{
        {"Common/Data/tvop.kvv", "new movie"},
        {"Keep.txt", "untouched"},
        {"README", "no extension"},
        {"Tavrenix/Bgani/deep/er/anim", "nested"},
        {"Tavrenix/Script/script001.sct", "new script"},
        {"Tavrenix/음성.txt", "utf-8"},
        {"Tavrenix/한글.txt", "cp949"},
        {"run.sh", "#!/bin/sh\n"},
    }));
    EXPECT_TRUE(fs::is_directory(install_ / "Tavrenix/Backgrd"));
    struct stat st;
    ASSERT_EQ(::stat((install_ / "run.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07000, 0u) << "no setuid, setgid or sticky bit";
    EXPECT_EQ(st.st_mode & 0100, 0100u) << "the executable bit is kept";
}

TEST_F(UpdateTest, ArchiveWrittenByZip) {
    if (std::system("command -v zip >/dev/null 2>&1") != 0) GTEST_SKIP() << "Debian's zip is not installed";
    fs::path tree = dir_ / "tree";
    const Files files = {
        {"Common/Data/mf.kvv", Pattern(20000)},
        {"Tavrenix/Script/script100.sct", "script"},
        {"Tavrenix/Face/portrait", "portrait"},
        {"NOTES", "no extension"},
    };
    for (const auto& [name, data] : files) testsupport::WriteFile(tree / name, data);
    fs::create_directories(tree / "Tavrenix/Empty");
    testsupport::WriteFile(install_ / "common/data/MF.KVV", "old");
    // ASCII names: this zip never sets the UTF-8 flag, and unflagged names are read as CP949.
    const std::string cmd = "cd '" + tree.string() + "' && LC_ALL=C.UTF-8 zip -qr '" + (start_ / "update.clp").string() + "' .";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    NameInstallFolder(install_);

    UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.resultText, TEXT_UPDATE_DONE);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(ListFiles(install_), (Files{
        {"NOTES", "no extension"},
        {"Tavrenix/Face/portrait", "portrait"},
        {"Tavrenix/Script/script100.sct", "script"},
        {"common/data/MF.KVV", Pattern(20000)},
    }));
    EXPECT_TRUE(fs::is_directory(install_ / "Tavrenix/Empty"));
}

}  // namespace
}  // namespace updatetest
