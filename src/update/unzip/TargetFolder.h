#pragma once
// The folder an archive is extracted into, held open so every entry is placed relative to it,
// with each component mapped onto an existing entry of the same name in any case.
#include <string>
#include <vector>

class TargetFolder {
public:
    // Opens the current folder; Ok() tells whether that worked.
    TargetFolder();
    ~TargetFolder();
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;
    bool Ok() const { return root >= 0; }

    // Opens (creating what is missing) the folder named by parts, inside this one; returns a
    // descriptor to close, or -1 with why.
    int OpenFolder(const std::vector<std::string>& parts, std::string& why);

    // The name to use for name inside folderFd: the existing entry of any case, else name.
    static std::string MapName(int folderFd, const std::string& name);

private:
    bool Inside(int fd) const;
    int root = -1;
    std::string rootPath;  // the folder's real path
};

// Reads the bytes to write: the count read into buffer, 0 at the end, or -1 on an error (then
// why holds the reason).
using EntryReader = long (*)(void* context, char* buffer, unsigned long size, std::string& why);

enum ReplaceResult { REPLACED, READ_FAILED, WRITE_FAILED };

// Writes what read delivers to a temporary file in folderFd and renames it over name only once
// read has reported the end; on any failure the old file is left as it was.
ReplaceResult ReplaceFile(int folderFd, const std::string& name, unsigned mode, EntryReader read, void* context,
                          std::string& why);
