#include "UpdateEnv.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>

#include "MessageBox.h"

namespace updatetest {

std::vector<std::string> UpdateTest::messages_;

void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr) << "zip_open " << error;
    for (const ZipEntry& e : entries) {
        zip_int64_t index;
        zip_flags_t encoding = e.cp949 ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_GUESS;
        if (e.kind == ZipEntry::FOLDER) {
            index = zip_dir_add(za, e.name.c_str(), encoding);
        } else {
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            ASSERT_NE(src, nullptr);
            index = zip_file_add(za, e.name.c_str(), src, encoding | ZIP_FL_OVERWRITE);
            if (index < 0) zip_source_free(src);
        }
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(za);
        unsigned type = e.kind == ZipEntry::SYMLINK ? S_IFLNK : e.kind == ZipEntry::FIFO ? S_IFIFO : 0;
        if (type || e.mode) {
            unsigned mode = type | e.mode | (e.kind == ZipEntry::FILE && !type ? S_IFREG : 0);
            ASSERT_EQ(zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                       static_cast<zip_uint32_t>(mode) << 16),
                      0);
        }
        // Stored, so that a test can damage the bytes of an entry in place.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

std::vector<std::pair<std::string, std::string>> ListFiles(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.emplace_back(fs::relative(e.path(), folder).string(), testsupport::ReadFile(e.path()));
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

void UpdateTest::NameInstallFolder(const fs::path& folder) {
    WriteRegistry("[HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix]\nVersion=1.73\nFolder=" + folder.string() + "\n");
}

UpdateOutcome UpdateTest::Run() {
    fs::path before = fs::current_path();
    UpdateOutcome outcome = RunUpdate(setup_);
    EXPECT_EQ(fs::current_path(), before) << "the current folder is restored";
    return outcome;
}

}  // namespace updatetest
