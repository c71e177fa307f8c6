// The ways an update fails: no install record, no unzip library, a folder that cannot be
// entered, a missing or damaged archive. Each leaves the installed files as they were.
#include <unistd.h>

#include "UnzipParams.h"
#include "UpdateEnv.h"
#include "UpdateTexts.h"

namespace updatetest {
namespace {

// Ends with a newline so that a case can append its value lines directly.
const std::string kSection = "[HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix]\n";

TEST_F(UpdateTest, WithoutAnInstallRecordNothingIsExtracted) {
    WriteZip(start_ / "update.clp", {{"new", "x"}});
    // Every case must look the same to the user: the reinstall text, exit status 0, no box and an
    // empty install folder. The long folder is a slash and 499 letters, 500 bytes before its end
    // mark and one more than the longest accepted below. The last case names a good folder but
    // adds 1,048,576 semicolons, so its size alone must reject it.
    const struct {
        const char* label;
        const char* registry;  // null: no file
        std::string text;
    } cases[] = {
        {"no registry file", nullptr, ""},
        {"no key", "", "[HKEY_LOCAL_MACHINE\\Software\\Other]\nFolder=" + install_.string() + "\n"},
        {"no Folder", "", kSection + "Version=1.73\n"},
        {"Folder of 500 bytes with its end", "", kSection + "Folder=/" + std::string(499, 'x') + "\n"},
        {"a folder for a registry", "dir", ""},
        {"a registry file over 1 MiB", "", kSection + "Folder=" + install_.string() + "\n" + std::string(1 << 20, ';')},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left at this path, be it a file or a directory; a leftover
        // directory would keep the next registry file from being written.
        fs::remove_all(registry_);
        if (c.registry && std::string(c.registry) == "dir") fs::create_directories(registry_);
        else if (c.registry) WriteRegistry(c.text);
        messages_.clear();
        UpdateOutcome outcome = Run();
        EXPECT_EQ(outcome.resultText, TEXT_REINSTALL) << c.label;
        EXPECT_EQ(outcome.exitStatus, 0) << c.label;
        EXPECT_TRUE(messages_.empty()) << c.label;
        EXPECT_TRUE(fs::is_empty(install_)) << c.label;
    }
    // 499 bytes and the end mark fit the 500-byte buffer; key and name ignore case.
    std::string longFolder = install_.string();
    while (longFolder.size() < 499) longFolder += "/" + std::string(std::min<std::size_t>(100, 498 - longFolder.size()), 'y');
    // The path has been grown to exactly 499 bytes: from 450, for instance, the last turn adds a
    // slash and 48 letters. Pieces of at most 100 letters stay under the usual file system limit
    // for one name.
    fs::create_directories(longFolder);
    // Besides the case, this record has forward slashes in the key and spaces around the equals
    // sign, and must still be found.
    WriteRegistry("[hkey_local_machine/software/kelvarin/tavrenix]\nFOLDER = " + longFolder + "\n");
    EXPECT_EQ(Run().resultText, TEXT_UPDATE_DONE);
    EXPECT_EQ(testsupport::ReadFile(fs::path(longFolder) / "new"), "x");
}

TEST_F(UpdateTest, WithoutTheLibraryOrItsEntryPointsNothingIsExtracted) {
    NameInstallFolder(install_);
    WriteZip(start_ / "update.clp", {{"new", "x"}});
    // The library is looked for beside the program only; one in the download folder is not used.
    fs::copy_file(UPDATE_LIBRARY, start_ / "update.so");
    for (std::string library : {(dir_ / "missing.so").string(), std::string(UPDATE_NO_ENTRY_POINTS), std::string()}) {
        setup_.libraryPath = library;
        messages_.clear();
        UpdateOutcome outcome = Run();
        // The user learns of this failure from the box alone: the result text stays empty and the
        // exit status is 0.
        EXPECT_EQ(outcome.resultText, "") << library;
        EXPECT_EQ(outcome.exitStatus, 0) << library;
        EXPECT_EQ(messages_, std::vector<std::string>{TEXT_FILES_MISSING}) << library;
        EXPECT_TRUE(fs::is_empty(install_)) << library;
    }
}

TEST_F(UpdateTest, AFolderThatDoesNotExistFailsTheUpdate) {
    NameInstallFolder(dir_ / "nowhere");
    WriteZip(start_ / "update.clp", {{"new", "x"}});
    // Nothing may land in the folder the program started in either.
    fs::path before = fs::current_path();
    // Starting in the download folder gives a failed folder change a place to show: had extraction
    // gone on regardless, "new" would appear here.
    fs::current_path(start_);
    UpdateOutcome outcome = Run();
    // Restored before the checks, because the current folder belongs to the whole process and this
    // one is temporary.
    fs::current_path(before);
    EXPECT_EQ(outcome.resultText, TEXT_UPDATE_FAILED);
    // Unlike a missing install record or library, a failure from here on gives a nonzero exit
    // status.
    EXPECT_NE(outcome.exitStatus, 0);
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_FALSE(fs::exists(start_ / "new"));
}

TEST_F(UpdateTest, AMissingArchiveIsReportedAndFails) {
    NameInstallFolder(install_);
    UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.resultText, TEXT_UPDATE_FAILED);
    EXPECT_NE(outcome.exitStatus, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Zip error 2:\n" + (start_ / "update.clp").string() +
                                ": cannot open the archive: No such file");
}

TEST_F(UpdateTest, AnArchiveNamedInAnotherCaseIsFound) {
    NameInstallFolder(install_);
    // On a case-sensitive file system opening "update.clp" directly would fail, so the start
    // folder has to be searched without regard to case.
    WriteZip(start_ / "UPDATE.CLP", {{"new", "x"}});
    EXPECT_EQ(Run().resultText, TEXT_UPDATE_DONE);
    EXPECT_EQ(testsupport::ReadFile(install_ / "new"), "x");
}

TEST_F(UpdateTest, ADamagedEntryLeavesTheOldFileUnchanged) {
    NameInstallFolder(install_);
    const std::string oldBytes = "the installed file\n";
    // The archive spells this name in another case. The listing at the end must still show one
    // file, under its installed spelling and with its old contents.
    testsupport::WriteFile(install_ / "Common/data.bin", oldBytes);
    const std::string payload(3000, 'p');
    WriteZip(start_ / "update.clp", {{"common/DATA.BIN", payload}, {"other", "fine"}});
    // The entry is stored: change one byte of its data so that only the checksum notices.
    std::string archive = testsupport::ReadFile(start_ / "update.clp");
    std::size_t at = archive.find(payload);
    // The search works only while the payload lies uncompressed in the archive; if it were
    // compressed, this check would stop the test.
    ASSERT_NE(at, std::string::npos);
    // The last 'p' becomes 'q' and the length stays 3,000, so the sizes recorded in the archive
    // still agree with the data.
    archive[at + payload.size() - 1] = 'q';
    testsupport::WriteFile(start_ / "update.clp", archive);

    UpdateOutcome outcome = Run();
    EXPECT_EQ(outcome.resultText, TEXT_UPDATE_FAILED);
    EXPECT_NE(outcome.exitStatus, 0);
    ASSERT_EQ(messages_.size(), 1u);
    // A search limited to position 0 tests the start of the text only; the detail after the entry
    // name is left open.
    EXPECT_EQ(messages_[0].rfind("Zip error " + std::to_string(UNZ_ERR_DATA) + ":\ncommon/DATA.BIN: ", 0), 0u)
        << messages_[0];
    // "other" comes after the damaged entry and is still extracted: one bad entry fails the update
    // as a whole but does not stop the remaining ones.
    EXPECT_EQ(ListFiles(install_), (std::vector<std::pair<std::string, std::string>>{
                                       {"Common/data.bin", oldBytes}, {"other", "fine"}}))
        << "no temporary file is left behind";
}

}  // namespace
}  // namespace updatetest
