#pragma once
// A read-only stand-in for the registry: an INI-style text file with a section per key path
// and Name=value lines. Its path: TAVRENIX_REGISTRY, else $XDG_CONFIG_HOME/Kelvarin/registry.ini
// (~/.config/Kelvarin/registry.ini).
#include <cstddef>

enum PlatRegResult { PLAT_REG_FOUND, PLAT_REG_NOT_FOUND, PLAT_REG_TOO_LONG };

// keyPath like "HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix". Copies the value with its
// terminating NUL into buffer; PLAT_REG_TOO_LONG when value + NUL exceed bufferSize.
PlatRegResult PlatReadRegistry(const char* keyPath, const char* name, char* buffer, std::size_t bufferSize);
