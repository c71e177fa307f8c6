// Every entry is checked before anything is written: names are decoded and split, links and
// special files are refused, and each file goes through a temporary file that replaces the old
// one only after the whole entry, with its checksum, has been read.
#include "ArchiveExtractor.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

#include "../UnzipParams.h"
#include "EntryName.h"
#include "TargetFolder.h"

namespace {

struct Extraction {
    zip_t* archive = nullptr;
    ExtractReport report = nullptr;
    void* context = nullptr;
    int failures = 0;

    void Fail(int32_t code, const std::string& name, const std::string& why) {
        ++failures;
        report(context, code, name.empty() ? why : name + ": " + why);
    }
};

// The entry's name and whether it is stored as UTF-8. libzip gives the stored bytes with
// ZIP_FL_ENC_RAW; its strict form leaves them unchanged only for a UTF-8 name (flagged, or
// taken from the Unicode path field), and otherwise converts them from CP437.
bool RawName(zip_t* archive, zip_uint64_t index, std::string& raw, bool& utf8) {
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!rawName) return false;
    raw = rawName;
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    utf8 = strict && raw == strict;
    return true;
}

// The Unix file type of the entry, 0 when the archive does not record one.
unsigned UnixMode(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return 0;
    return opsys == ZIP_OPSYS_UNIX ? attributes >> 16 : 0;
}

long ReadEntry(void* context, char* buffer, unsigned long size, std::string& why) {
    auto* file = static_cast<zip_file_t*>(context);
    zip_int64_t n = zip_fread(file, buffer, size);
    if (n < 0) {
        why = std::string("cannot read the entry: ") + zip_error_strerror(zip_file_get_error(file));
        return -1;
    }
    return static_cast<long>(n);
}

void ExtractEntry(Extraction& x, TargetFolder& target, zip_uint64_t index, const std::vector<std::string>& patterns) {
    std::string raw, text, why;
    bool utf8 = false;
    if (!RawName(x.archive, index, raw, utf8)) {
        x.Fail(UNZ_ERR_ARCHIVE, "", "entry " + std::to_string(index) + ": " + zip_strerror(x.archive));
        return;
    }
    if (!DecodeEntryName(raw, utf8, text, why)) {
        x.Fail(UNZ_ERR_UNSAFE_NAME, PrintableName(raw), why);
        return;
    }
    std::string matchName = text;
    while (!matchName.empty() && matchName.back() == '/') matchName.pop_back();
    bool wanted = patterns.empty();
    for (const std::string& pattern : patterns) wanted = wanted || MatchesFileSpec(matchName, pattern);
    if (!wanted) return;

    EntryName name;
    if (!SplitEntryName(text, name, why)) {
        x.Fail(UNZ_ERR_UNSAFE_NAME, text, why);
        return;
    }
    unsigned mode = UnixMode(x.archive, index);
    unsigned type = mode & S_IFMT;
    if (type == S_IFLNK) {
        x.Fail(UNZ_ERR_NOT_FILE, text, "symbolic links are not extracted");
        return;
    }
    if (type != 0 && type != S_IFREG && type != S_IFDIR) {
        x.Fail(UNZ_ERR_NOT_FILE, text, "special files are not extracted");
        return;
    }
    if (name.isFolder || type == S_IFDIR) {
        int fd = target.OpenFolder(name.parts, why);
        if (fd < 0) x.Fail(UNZ_ERR_WRITE, text, why);
        else ::close(fd);
        return;
    }
    std::vector<std::string> folder(name.parts.begin(), name.parts.end() - 1);
    int folderFd = target.OpenFolder(folder, why);
    if (folderFd < 0) {
        x.Fail(UNZ_ERR_WRITE, text, why);
        return;
    }
    zip_file_t* file = zip_fopen_index(x.archive, index, 0);
    if (!file) {
        x.Fail(UNZ_ERR_DATA, text, std::string("cannot read the entry: ") + zip_strerror(x.archive));
        ::close(folderFd);
        return;
    }
    // Permission bits only: never setuid, setgid or sticky. The umask applies on creation.
    unsigned permissions = type == S_IFREG && (mode & 0777) ? (mode & 0777) : 0666;
    std::string fileName = TargetFolder::MapName(folderFd, name.parts.back());
    ReplaceResult result = ReplaceFile(folderFd, fileName, permissions, ReadEntry, file, why);
    if (result != REPLACED) x.Fail(result == READ_FAILED ? UNZ_ERR_DATA : UNZ_ERR_WRITE, text, why);
    zip_fclose(file);
    ::close(folderFd);
}

}  // namespace

int ExtractArchive(const std::string& archivePath, const std::vector<std::string>& fileSpecs,
                   ExtractReport report, void* context) {
    Extraction x;
    x.report = report;
    x.context = context;
    int errorCode = 0;
    x.archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &errorCode);
    if (!x.archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        x.Fail(UNZ_ERR_ARCHIVE, archivePath, std::string("cannot open the archive: ") + zip_error_strerror(&error));
        zip_error_fini(&error);
        return x.failures;
    }
    TargetFolder target;
    if (!target.Ok()) {
        x.Fail(UNZ_ERR_WRITE, "", std::string("cannot open the install folder: ") + std::strerror(errno));
    } else {
        zip_int64_t count = zip_get_num_entries(x.archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) ExtractEntry(x, target, static_cast<zip_uint64_t>(i), fileSpecs);
    }
    zip_discard(x.archive);
    return x.failures;
}
