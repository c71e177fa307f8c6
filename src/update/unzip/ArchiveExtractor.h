#pragma once
// Extracting the matching entries of one zip archive into the current folder.
#include <cstdint>
#include <string>
#include <vector>

// Receives each failure: an UnzipError code and a message.
using ExtractReport = void (*)(void* context, int32_t code, const std::string& message);

// Returns how many failures were reported (an archive that cannot be opened is one).
int ExtractArchive(const std::string& archivePath, const std::vector<std::string>& fileSpecs,
                   ExtractReport report, void* context);
