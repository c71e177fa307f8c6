// The path resolver: game paths in Windows form, matched case-insensitively one component at
// a time, since data folders copied from Windows discs keep whatever case the copy made.
#include "Platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The entry of folder whose name equals name ignoring ASCII case; the byte-wise smallest
// when several do, so the choice does not depend on the order the folder lists them.
bool FindCaseless(const std::string& folder, const std::string& name, std::string& found) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
        if (!any || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
        any = true;
    }
    ::closedir(dir);
    return any;
}

std::string Resolve(const std::string& gamePath) {
    std::string path = gamePath;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        if (!part.empty() && part != ".") parts.push_back(part);
        pos = slash + 1;
    }
    std::string cur = (!path.empty() && path[0] == '/') ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string exact = Join(cur, parts[i]);
        std::string found;
        if (parts[i] == ".." || Exists(exact)) {
            cur = exact;
        } else if (FindCaseless(cur, parts[i], found)) {
            cur = Join(cur, found);
        } else {
            // Nothing of that name: the rest stays as given (a file about to be created).
            for (size_t j = i; j < parts.size(); ++j) cur = Join(cur, parts[j]);
            break;
        }
    }
    if (cur.empty() && !path.empty()) return ".";
    return cur;
}

}  // namespace

std::string PlatResolvePath(const std::string& gamePath) { return Resolve(gamePath); }

std::string PlatResolveWritePath(const std::string& gamePath) { return Resolve(gamePath); }

FILE* PlatOpenFile(const std::string& gamePath, const char* mode) {
    if (!mode) return nullptr;
    std::string path = mode[0] == 'r' ? PlatResolvePath(gamePath) : PlatResolveWritePath(gamePath);
    if (path.empty()) return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool PlatFileExists(const std::string& gamePath) {
    struct stat st;
    std::string path = PlatResolvePath(gamePath);
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PlatDirectoryExists(const std::string& gamePath) {
    struct stat st;
    std::string path = PlatResolvePath(gamePath);
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PlatReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!PlatFileExists(gamePath)) return false;
    FILE* f = PlatOpenFile(gamePath, "rb");
    if (!f) return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

bool PlatReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error,
                         bool* missing) {
    text.clear();
    if (missing) *missing = false;
    // Opened without blocking, so that a FIFO with no writer cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ok = false;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    // The size is checked again while reading: the file may grow after the check.
    char chunk[65536];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
        } else {
            text.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

namespace {
std::size_t gWriteFailAfter = SIZE_MAX;
}

void PlatFailWritesAfter(std::size_t bytes) { gWriteFailAfter = bytes; }

bool PlatReplaceFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    const std::string target = PlatResolveWritePath(gamePath);
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    const std::size_t allowed = std::min(bytes.size(), gWriteFailAfter);
    bool ok = std::fwrite(bytes.data(), 1, allowed, f) == allowed && allowed == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // mkstemp creates the file for its owner only; a save is an ordinary file.
    ok = ok && ::chmod(temp.c_str(), 0644) == 0;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
