// The update as the dialog's initialisation performs it.
#include "UpdateCore.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "MessageBox.h"
#include "RegistryFile.h"
#include "UnzipDll.h"
#include "UpdateTexts.h"

namespace {

// Both the allocation of gInstallFolder and the limit given to ReadRegistryValue, so the two
// cannot disagree.
constexpr std::size_t INSTALL_FOLDER_SIZE = 500;
constexpr std::size_t RESULT_MAX_CHARS = 255;
constexpr int EXIT_UPDATE_FAILED = 1;

// getcwd reports ERANGE when the buffer is too small, so the size doubles from 256 until the path
// fits. Another error gives ".", which still names the current folder.
std::string CurrentFolder() {
    std::string path(256, '\0');
    while (!::getcwd(path.data(), path.size())) {
        if (errno != ERANGE) return ".";
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

std::string ProgramFolder() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        // readlink adds no terminator and cuts a long path silently, so a result that fills the
        // buffer may be incomplete. A path of exactly 256 bytes is therefore read again with 512.
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "update.clp" in folder, or the entry of that name in another case (archives downloaded on
// Windows keep whatever case the download gave them).
std::string ArchivePath(const std::string& folder) {
    const char* name = "update.clp";
    std::string exact = folder + "/" + name;
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return exact;
    std::string found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            if (::strcasecmp(e->d_name, name) != 0) continue;
            // readdir has no fixed order; keeping the smallest name in byte order makes the choice
            // repeatable. "UPDATE.CLP" wins over "Update.clp", because 'P' sorts before 'p'.
            if (found.empty() || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
        }
        ::closedir(dir);
    }
    // With no match the exact path is returned, so the caller always gets a full file name to try.
    return found.empty() ? exact : folder + "/" + found;
}

}  // namespace

char* gInstallFolder = nullptr;

void FreeInstallFolder() {
    delete[] gInstallFolder;
    // Null again, so a repeated call does nothing and the buffer is not freed twice.
    gInstallFolder = nullptr;
}

bool ReadInstallFolder(const std::string& registryPath) {
    FreeInstallFolder();
    // Zero-filled, so it starts as an empty string. It stays allocated when the read fails, until
    // FreeInstallFolder runs.
    gInstallFolder = new char[INSTALL_FOLDER_SIZE]();
    return ReadRegistryValue(registryPath, INSTALL_KEY, "Folder", gInstallFolder, INSTALL_FOLDER_SIZE);
}

UpdateSetup DefaultUpdateSetup() {
    UpdateSetup setup;
    setup.registryPath = RegistryFilePath();
    std::string programFolder = ProgramFolder();
    // Never the current folder, where the downloaded archive lies: an unknown program folder
    // leaves the library unloadable.
    setup.libraryPath = programFolder.empty() ? std::string() : programFolder + "/update.so";
    setup.startFolder = CurrentFolder();
    return setup;
}

namespace {

UpdateOutcome Update(const UpdateSetup& setup) {
    if (!ReadInstallFolder(setup.registryPath)) return {TEXT_REINSTALL, 0};
    CUnzipDll unzip(setup.libraryPath);
    // The empty path is tested first, so LoadUnzipDll is not called for it. This case speaks
    // through the message box and leaves the result text empty, with exit status 0.
    if (setup.libraryPath.empty() || !unzip.LoadUnzipDll()) {
        ShowMessageBox(TEXT_FILES_MISSING);
        return {"", 0};
    }
    bool done = unzip.Extract(ArchivePath(setup.startFolder), gInstallFolder);
    unzip.FreeUnzipDll();
    if (!done) return {TEXT_UPDATE_FAILED, EXIT_UPDATE_FAILED};
    return {TEXT_UPDATE_DONE, 0};
}

}  // namespace

UpdateOutcome RunUpdate(const UpdateSetup& setup) {
    UpdateOutcome outcome = Update(setup);
    // The result control holds at most 255 characters.
    outcome.resultText = CutToCharacters(outcome.resultText, RESULT_MAX_CHARS);
    return outcome;
}

std::string CutToCharacters(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut falls only
        // where a character starts. "확인" with maxChars 1 is cut at byte 3, leaving "확"; a text of
        // exactly maxChars characters is returned whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == maxChars) return text.substr(0, i);
    }
    return text;
}
