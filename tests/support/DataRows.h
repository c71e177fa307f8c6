#pragma once
// Text fixtures under tests/data. Fixed tables are written out there independently of the code,
// so that a test can compare a whole table cell by cell.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

// The rows of tests/data/NAME: words split at blanks; blank lines and lines that start with
// '#' are skipped.
inline std::vector<std::vector<std::string>> ReadDataRows(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(ReadFile(std::filesystem::path(TAVRENIX_SOURCE_DIR) / "tests" / "data" / name));
    for (std::string line; std::getline(text, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace testsupport
