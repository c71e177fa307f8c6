#pragma once
// The installer's own reader of the registry stand-in: the text file the game reads, with a
// [key path] section and Name=value lines. Written again here: the installer shares no code
// with the game.
#include <cstddef>
#include <string>

constexpr const char* INSTALL_KEY = "HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix";

// TAVRENIX_REGISTRY, else $XDG_CONFIG_HOME/Kelvarin/registry.ini, else
// ~/.config/Kelvarin/registry.ini; empty when none can be named.
std::string RegistryFilePath();

// Copies the value with its NUL into buffer. False when the file is not a regular file of at
// most 1 MiB, the key or value is missing, or value and NUL exceed bufferSize.
bool ReadRegistryValue(const std::string& registryPath, const char* keyPath, const char* name,
                       char* buffer, std::size_t bufferSize);
