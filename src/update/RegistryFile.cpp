// The registry stand-in read once at start. Key paths and value names ignore case, and '/'
// counts as '\' in key paths, the same lookup as the game's.
#include "RegistryFile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Far more than any install record; a larger file is not one.
constexpr off_t MAX_REGISTRY_SIZE = 1 << 20;

bool ReadSmallRegularFile(const std::string& path, std::string& text) {
    // O_NONBLOCK so that a FIFO named by mistake does not hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Type and size are taken from the open descriptor, so they describe the very file read below,
    // even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MAX_REGISTRY_SIZE;
    if (ok) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::read(fd, &text[done], text.size() - done);
            if (n < 0) {
                ok = false;
                break;
            }
            // The file ended before the size fstat gave; the resize after the loop cuts text to
            // the bytes really read.
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        text.resize(done);
    }
    ::close(fd);
    return ok;
}

// Stripping the CR too lets a file with CRLF line ends read the same.
std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Brings both sides of a key comparison to one form: "Software/Kelvarin/" becomes
// "Software\Kelvarin". Case is left to strcasecmp.
std::string KeyForm(std::string key) {
    for (char& c : key)
        if (c == '/') c = '\\';
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return key;
}

}  // namespace

// A variable set to an empty string counts as unset, and the next one is tried.
std::string RegistryFilePath() {
    if (const char* p = std::getenv("TAVRENIX_REGISTRY"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/Kelvarin/registry.ini";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/Kelvarin/registry.ini";
    return {};
}

bool ReadRegistryValue(const std::string& registryPath, const char* keyPath, const char* name,
                       char* buffer, std::size_t bufferSize) {
    std::string text;
    if (registryPath.empty() || !ReadSmallRegularFile(registryPath, text)) return false;
    const std::string wantedKey = KeyForm(keyPath);
    std::istringstream in(text);
    bool inKey = false;
    for (std::string line; std::getline(in, line);) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        // A lone "[" fails the second test, so t has at least two characters here and size() - 2
        // cannot wrap.
        if (t.front() == '[' && t.back() == ']') {
            inKey = ::strcasecmp(KeyForm(t.substr(1, t.size() - 2)).c_str(), wantedKey.c_str()) == 0;
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='.
        std::size_t eq = t.find('=');
        if (!inKey || eq == std::string::npos) continue;
        if (::strcasecmp(Trim(t.substr(0, eq)).c_str(), name) != 0) continue;
        std::string value = Trim(t.substr(eq + 1));
        // The NUL needs a place too: a value of 4 characters takes a buffer of 5. A value that is
        // too long ends the search with buffer untouched, and no later duplicate is tried.
        if (value.size() + 1 > bufferSize) return false;
        std::memcpy(buffer, value.c_str(), value.size() + 1);
        return true;
    }
    return false;
}
