/*
 * Runs programs for the tests through the shell and hands back their exit code and output, with
 * helpers for whole files and scratch folders. RunProgram keeps the two output streams in a
 * TempDir of its own and reads them back before that folder is removed.
 */
#include "TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // The process id separates test processes and the counter the folders within one, even across
    // threads.
    static std::atomic<int> counter{0};
    std::string name = "tavrenix-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    path_ = fs::temp_directory_path() / name;
    // An earlier process with the same id may have left this folder behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

static std::string QuoteForShell(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        // Close the quotes, add an escaped quote and reopen them: it's becomes 'it'\''s'.
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// args goes to the shell unquoted, so it can hold several words; the program's path cannot.
RunResult RunProgram(const std::string& program, const fs::path& workDir,
                     const std::map<std::string, std::string>& env, const std::string& args) {
    TempDir capture;
    std::string cmd = "cd " + QuoteForShell(workDir.string()) + " && env";
    for (const auto& [k, v] : env) cmd += " " + QuoteForShell(k + "=" + v);
    // A program that does not end is a failure (exit status 124), not a stuck test run.
    cmd += " timeout -k 10 900 " + QuoteForShell(program) + " " + args;
    cmd += " >" + QuoteForShell((capture / "out").string()) + " 2>" + QuoteForShell((capture / "err").string()) +
           " </dev/null";
    int status = std::system(cmd.c_str());
    RunResult r;
    if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    else if (status != -1 && WIFSIGNALED(status)) r.exitCode = 128 + WTERMSIG(status);
    r.out = ReadFile(capture / "out");
    r.err = ReadFile(capture / "err");
    return r;
}

}  // namespace testsupport
