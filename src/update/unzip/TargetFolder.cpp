// Placing entries under the target folder through descriptors, so that a folder moved or
// linked while we work cannot redirect a write.
#include "TargetFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Holds the target folder open as a descriptor and reaches folders and files from there by
// openat-style calls, not by full paths. OpenFolder walks down one component at a time: MapName
// picks the spelling, the folder is made if missing, opened, and checked by Inside against the
// path the kernel reports. The descriptor it returns is what ReplaceFile takes to write a
// temporary file beside the old one and rename it into place.
std::string FdPath(int fd) {
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    char buffer[4096];
    ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink cuts a long path without an error, so a result that fills the buffer counts as a
    // failure, not as a shortened path.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TargetFolder::TargetFolder() {
    root = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root >= 0) rootPath = FdPath(root);
    // Inside has nothing to compare with when the path is unknown, so the descriptor is given up
    // and Ok() turns false.
    if (rootPath.empty() && root >= 0) {
        ::close(root);
        root = -1;
    }
}

TargetFolder::~TargetFolder() {
    if (root >= 0) ::close(root);
}

bool TargetFolder::Inside(int fd) const {
    std::string path = FdPath(fd);
    if (path == rootPath) return true;
    // The slash keeps a sibling out: with the root "/a/game", "/a/game2/x" must not match. The
    // root "/" already ends in one.
    std::string prefix = rootPath == "/" ? rootPath : rootPath + "/";
    return !path.empty() && path.compare(0, prefix.size(), prefix) == 0;
}

std::string TargetFolder::MapName(int folderFd, const std::string& name) {
    struct stat st;
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
    // Opening "." gives the listing its own read position, which a dup would share with folderFd;
    // closedir later closes this descriptor, not the caller's.
    int dupFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dupFd < 0) return name;
    DIR* dir = ::fdopendir(dupFd);
    if (!dir) {
        ::close(dupFd);
        return name;
    }
    // The byte-wise smallest of several matches, so the choice does not depend on listing order.
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
        if (found.empty() || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
    }
    ::closedir(dir);
    return found.empty() ? name : found;
}

int TargetFolder::OpenFolder(const std::vector<std::string>& parts, std::string& why) {
    // The loop closes cur at each step, so it starts from a duplicate and root stays open. With no
    // parts the duplicate itself is returned.
    int cur = ::dup(root);
    if (cur < 0) {
        why = Reason("cannot open the install folder");
        return -1;
    }
    for (const std::string& part : parts) {
        std::string name = MapName(cur, part);
        // EEXIST is no error here: the open below, with O_DIRECTORY, decides whether what exists
        // is a folder.
        if (::mkdirat(cur, name.c_str(), 0777) != 0 && errno != EEXIST) {
            why = Reason(("cannot create the folder \"" + name + "\"").c_str());
            ::close(cur);
            return -1;
        }
        int next = ::openat(cur, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(cur);
        if (next < 0) {
            why = Reason(("cannot open the folder \"" + name + "\"").c_str());
            return -1;
        }
        // A linked folder may stay inside; one leading elsewhere is refused.
        if (!Inside(next)) {
            why = "the folder \"" + name + "\" leads outside the install folder";
            ::close(next);
            return -1;
        }
        cur = next;
    }
    return cur;
}

ReplaceResult ReplaceFile(int folderFd, const std::string& name, unsigned mode, EntryReader read, void* context,
                          std::string& why) {
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // O_EXCL never reuses an existing file; a taken name moves on to the next counter value, while
    // another error ends the tries at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = ".update-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        fd = ::openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = Reason("cannot create a temporary file");
        return WRITE_FAILED;
    }
    char buffer[65536];
    bool ok = true;
    bool readFailed = false;
    for (;;) {
        long n = read(context, buffer, sizeof buffer, why);
        if (n < 0) {
            ok = false;
            readFailed = true;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(fd, buffer, static_cast<std::size_t>(n))) {
            why = Reason("cannot write");
            ok = false;
            break;
        }
    }
    // The data is flushed before the rename, so the name does not come to point at contents still
    // unwritten.
    if (ok && ::fsync(fd) != 0) {
        why = Reason("cannot write");
        ok = false;
    }
    // The descriptor is closed after a failure too, but then the earlier reason in why is kept.
    if (::close(fd) != 0 && ok) {
        why = Reason("cannot write");
        ok = false;
    }
    if (ok && ::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) != 0) {
        why = Reason("cannot replace the file");
        ok = false;
    }
    if (ok) return REPLACED;
    ::unlinkat(folderFd, temp.c_str(), 0);
    return readFailed ? READ_FAILED : WRITE_FAILED;
}
