// The registry stand-in: an INI-style file read on every call (the game reads it once).
#include "Platform/Registry.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "Platform/Files.h"

namespace {

constexpr std::size_t kMaxRegistryBytes = std::size_t(1) << 20;

std::string RegistryPath() {
    if (const char* p = std::getenv("TAVRENIX_REGISTRY"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/Kelvarin/registry.ini";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/Kelvarin/registry.ini";
    return {};
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Key paths compare as the registry does: ignoring case, '/' taken for '\'.
bool SameKey(std::string a, std::string b) {
    for (auto* s : {&a, &b})
        for (char& c : *s)
            if (c == '/') c = '\\';
    while (!a.empty() && a.back() == '\\') a.pop_back();
    while (!b.empty() && b.back() == '\\') b.pop_back();
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

PlatRegResult PlatReadRegistry(const char* keyPath, const char* name, char* buffer, std::size_t bufferSize) {
    if (!keyPath || !name) return PLAT_REG_NOT_FOUND;
    std::string path = RegistryPath();
    if (path.empty()) return PLAT_REG_NOT_FOUND;
    std::string text, error;
    bool missing = false;
    if (!PlatReadRegularFile(path, kMaxRegistryBytes, text, error, &missing)) {
        // A file that is not there is simply no key; anything else is worth a line.
        if (!missing)
            std::fprintf(stderr, "Tavrenix: registry file %s: %s\n", path.c_str(), error.c_str());
        return PLAT_REG_NOT_FOUND;
    }
    std::istringstream in(text);
    bool inKey = false;
    for (std::string line; std::getline(in, line);) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            inKey = SameKey(t.substr(1, t.size() - 2), keyPath);
            continue;
        }
        size_t eq = t.find('=');
        if (!inKey || eq == std::string::npos) continue;
        if (::strcasecmp(Trim(t.substr(0, eq)).c_str(), name) != 0) continue;
        std::string value = Trim(t.substr(eq + 1));
        // The value with its terminating NUL must fit, as a registry read into a fixed buffer.
        if (!buffer || value.size() + 1 > bufferSize) return PLAT_REG_TOO_LONG;
        std::memcpy(buffer, value.c_str(), value.size() + 1);
        return PLAT_REG_FOUND;
    }
    return PLAT_REG_NOT_FOUND;
}
