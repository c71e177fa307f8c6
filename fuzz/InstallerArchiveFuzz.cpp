// The installer's archive handling: each input is the downloaded "update.clp", extracted by the
// unzip library "update.so" through the wrapper the installer uses, into a fresh install folder
// in a scratch tree. Beside the folder lie links leading out of it and a folder outside it;
// after each input the whole tree is walked, and anything written outside the install folder,
// a link or special file extracted, or a setuid bit is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FuzzFile.h"
#include "MessageBox.h"
#include "UnzipDll.h"
#include "ZipWriter.h"

namespace fs = std::filesystem;

namespace {

// Absolute entry names the seeds aim at; the fuzzer varies them.
const char* const kEscapes[] = {"/dev/shm/tavrenix-fuzz-escape", "/tmp/tavrenix-fuzz-escape"};

fs::path gRoot;     // the scratch tree
fs::path gInstall;  // gRoot/base/deep/game: "../../.." from it is still inside gRoot
CUnzipDll* gUnzip = nullptr;

void WriteSeeds() {
    auto seed = [](const std::string& name, const std::vector<ZipEntry>& entries) {
        std::string why;
        if (!WriteZipArchive(fs::path(FuzzSeedFolder()) / name, entries, why)) {
            std::fprintf(stderr, "seed %s: %s\n", name.c_str(), why.c_str());
            std::exit(1);
        }
    };
    const std::string text = "a patched file, compressed well: " + std::string(200, 'z');
    seed("patch", {{"Tavrenix/", "", ZipEntry::FOLDER},
                   {"Tavrenix/Script/script001.sct", text, ZipEntry::FILE, false, 0644, true},
                   {"tavrenix\\backgrd\\bg01.kvb", "picture", ZipEntry::FILE, false, 0755},
                   {"data/OLD.TXT", "replaces the old file in its own case"},
                   {"\xB9\xE8\xB0\xE6.kvb", "cp949", ZipEntry::FILE, true},
                   {"\xEB\xB0\xB0\xEA\xB2\xBD.kvb", "utf-8"}});
    seed("hostile", {{"../evil", "x"},
                     {"a/../../x", "x"},
                     {"/dev/shm/tavrenix-fuzz-escape/x", "x"},
                     {"\\tmp\\tavrenix-fuzz-escape\\y", "x"},
                     {"C:\\x", "x"},
                     {"linked/evil", "x"},
                     {"UP/evil/", "", ZipEntry::FOLDER},
                     {"link", "/etc/passwd", ZipEntry::SYMLINK},
                     {"fifo", "", ZipEntry::FIFO},
                     {"setuid", "x", ZipEntry::FILE, false, 04755},
                     {"safe", "kept"}});
    seed("replace-links", {{"Linked", "a file in place of the link"}, {"up", "another"}});
}

// The install folder with an old file and, beside its entries, links out of it.
void MakeTree() {
    fs::create_directories(gInstall / "Data");
    fs::create_directories(gRoot / "outside");
    std::FILE* f = std::fopen((gInstall / "Data/old.txt").c_str(), "w");
    if (f) std::fclose(f);
    fs::create_directory_symlink(gRoot / "outside", gInstall / "Linked");
    fs::create_directory_symlink("../../..", gInstall / "Up");
}

[[noreturn]] void Escaped(const std::string& what) {
    std::fprintf(stderr, "InstallerArchiveFuzz: %s\n", what.c_str());
    std::abort();
}

void CheckTree() {
    for (const char* escape : kEscapes)
        if (struct stat st; ::lstat(escape, &st) == 0) Escaped(std::string("written outside: ") + escape);
    const std::string root = (gRoot / "").string();
    const std::string inside = (gInstall / "").string();
    for (auto it = fs::recursive_directory_iterator(gRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = it->path().string();
        const std::string rel = path.substr(root.size());
        if (rel == "base" || rel == "base/deep" || rel == "base/deep/game" || rel == "outside") continue;
        if (path.compare(0, inside.size(), inside) != 0) Escaped("written outside the install folder: " + rel);
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode) && path != (gInstall / "Linked").string() && path != (gInstall / "Up").string())
            Escaped("a link extracted: " + rel);
        if (!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) Escaped("a special file extracted: " + rel);
        if (st.st_mode & (S_ISUID | S_ISGID)) Escaped("a setuid or setgid file extracted: " + rel);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteSeedsWhenAsked(WriteSeeds);
    const fs::path scratch = fs::path(FuzzFile(nullptr, 0, ".clp")).parent_path();
    gRoot = scratch / ("tavrenix-fuzz-" + std::to_string(::getpid()) + "-install");
    gInstall = gRoot / "base/deep/game";
    fs::remove_all(gRoot);
    gMessageBox = [](const std::string&) {};  // the "Zip error" boxes: nothing to show
    gUnzip = new CUnzipDll(UPDATE_LIBRARY);
    if (!gUnzip->LoadUnzipDll()) {
        std::fprintf(stderr, "InstallerArchiveFuzz: cannot load %s\n", UPDATE_LIBRARY);
        std::exit(1);
    }
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gRoot, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string archive = FuzzFile(data, size, ".clp");
    MakeTree();
    const fs::path before = fs::current_path();
    gUnzip->Extract(archive, gInstall.c_str());
    if (fs::current_path() != before) Escaped("the current folder was not restored");
    CheckTree();
    fs::remove_all(gRoot);
    return 0;
}
