/*
 * Builds the surroundings of an update run. SetUp lays out the download and install folders in the
 * test's own temporary folder, but writes no registry file and no archive: a test adds those
 * before it calls Run. Message boxes are redirected into a static list, which SetUp empties so
 * that one test does not see another's messages.
 */
#include "UpdateEnv.h"

#include <algorithm>

#include "MessageBox.h"
#include "RegistryWriter.h"

namespace updatetest {

std::vector<std::string> UpdateTest::messages_;

void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    std::string why;
    ASSERT_TRUE(WriteZipArchive(path, entries, why)) << why;
}

std::vector<std::pair<std::string, std::string>> ListFiles(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.emplace_back(fs::relative(e.path(), folder).string(), testsupport::ReadFile(e.path()));
    // Directory iteration has no fixed order, so the list is sorted to let tests compare it whole.
    std::sort(files.begin(), files.end());
    return files;
}

void UpdateTest::SetUp() {
    start_ = dir_ / "download";
    install_ = dir_ / "game";
    registry_ = dir_ / "registry.ini";
    fs::create_directories(start_);
    fs::create_directories(install_);
    setup_.registryPath = registry_.string();
    setup_.libraryPath = UPDATE_LIBRARY;
    setup_.startFolder = start_.string();
    messages_.clear();
    gMessageBox = [](const std::string& text) { messages_.push_back(text); };
}

void UpdateTest::TearDown() { FreeInstallFolder(); }

void UpdateTest::WriteRegistry(const std::string& text) { testsupport::WriteFile(registry_, text); }

void UpdateTest::NameInstallFolder(const fs::path& folder) { WriteRegistry(InstallRecord(folder.string())); }

UpdateOutcome UpdateTest::Run() {
    // RunUpdate may change the process's current folder, which later tests share.
    fs::path before = fs::current_path();
    UpdateOutcome outcome = RunUpdate(setup_);
    EXPECT_EQ(fs::current_path(), before) << "the current folder is restored";
    return outcome;
}

}  // namespace updatetest
