#pragma once
// What an archive entry's name means here: decoded to UTF-8, split into folder components,
// and refused when it could reach outside the folder being extracted into.
#include <string>
#include <vector>

struct EntryName {
    std::string text;                  // decoded, with '\' turned into '/'
    std::vector<std::string> parts;    // the components, without "." and empty ones
    bool isFolder = false;             // the name ends in '/'
};

// raw: the name's bytes as stored; utf8: the entry says its name is UTF-8 (otherwise it is
// the Korean Windows code page, CP949). False, with why, when the bytes do not decode.
bool DecodeEntryName(const std::string& raw, bool utf8, std::string& text, std::string& why);

// Splits a decoded name; false, with why, for an empty, absolute, drive-letter or ".." name.
bool SplitEntryName(const std::string& text, EntryName& name, std::string& why);

// A file pattern as the installer passes them: '*' and '?' wildcards, ASCII case
// ignored, and a pattern ending in ".*" also matching names without a dot ("*.*" is every name).
bool MatchesFileSpec(const std::string& name, const std::string& pattern);

// The name shown in a report: the bytes with anything that is not UTF-8 written as "\xNN".
std::string PrintableName(const std::string& raw);
