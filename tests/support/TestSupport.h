#pragma once
// Helpers shared by the tests: scratch folders and running the built programs headless.
#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;  // 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// Runs a program in a working folder with extra environment settings (added to this process's).
RunResult RunProgram(const std::string& program, const std::filesystem::path& workDir,
                     const std::map<std::string, std::string>& env, const std::string& args = "");

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testsupport
