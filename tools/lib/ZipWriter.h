#pragma once
// Writer of the installer's patch archives ("update.clp", zip files) with libzip, entries
// stored byte for byte as given, so fixtures can carry the hostile names and types the
// installer must refuse.
#include <filesystem>
#include <string>
#include <vector>

struct ZipEntry {
    enum Kind { FILE, FOLDER, SYMLINK, FIFO };
    std::string name;  // stored as given
    std::string data;
    Kind kind = FILE;
    bool cp949 = false;   // store the bytes without the UTF-8 flag (a Korean Windows archive)
    unsigned mode = 0;    // Unix permission bits to record; 0 records none
    bool deflate = false; // compressed; otherwise stored, so a test can damage an entry's bytes in place
};

// Writes the archive; false with why when libzip refuses an entry or the file.
bool WriteZipArchive(const std::filesystem::path& path, const std::vector<ZipEntry>& entries, std::string& why);
