#pragma once
// Writer of the registry stand-in (an INI-style text file: a "[key path]" line, then
// Name=value lines), as the game and the installer read it.
#include <string>
#include <utility>
#include <vector>

// The key the game is installed under.
constexpr const char* INSTALL_KEY_PATH = "HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix";

using RegistryValues = std::vector<std::pair<std::string, std::string>>;

// One key's section.
std::string RegistrySection(const std::string& keyPath, const RegistryValues& values);

// The install record: the game's key with its version and folder.
std::string InstallRecord(const std::string& folder, const std::string& version = "1.73");
