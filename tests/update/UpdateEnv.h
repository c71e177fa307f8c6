#pragma once
// The installer's test set-up: a start folder (where "update.clp" lies), an install folder
// named by a registry file, the message boxes collected, and archives written with libzip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "UpdateCore.h"
#include "ZipWriter.h"

namespace updatetest {

namespace fs = std::filesystem;

// Writes the archive with libzip (tools/lib); every name is stored byte for byte as given.
void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries);

// Every regular file under folder, relative path to contents.
std::vector<std::pair<std::string, std::string>> ListFiles(const fs::path& folder);

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteRegistry(const std::string& text);
    // A registry naming folder as the install folder.
    void NameInstallFolder(const fs::path& folder);
    UpdateOutcome Run();

    testsupport::TempDir dir_;
    fs::path start_, install_, registry_;
    UpdateSetup setup_;
    static std::vector<std::string> messages_;
};

}  // namespace updatetest
