#pragma once
// The built game run headless on a fresh sample tree with a kept scripted input: the tree and a
// registry file naming it in a scratch folder, seed 1, a given number of frames, and the event
// log read back; and the steps of that run for the tests that set up their own. For the tests
// above the core, which know where the game and its tools are.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "RegistryWriter.h"
#include "TestSupport.h"

namespace testsupport {

// Runs the sample-data tool into `data`; std::system's status, 0 once the tree is made.
inline int MakeSampleTree(const std::filesystem::path& data) {
    const std::string make = std::string(TAVRENIX_TOOLS_DIR) + "/make-sample-data";
    return std::system(("'" + make + "' '" + data.string() + "' >/dev/null").c_str());
}

// The registry file dir/registry.ini naming `data` as the game's folder; its path.
inline std::filesystem::path WriteSampleRegistry(const std::filesystem::path& dir, const std::filesystem::path& data) {
    const std::filesystem::path registry = dir / "registry.ini";
    WriteFile(registry, InstallRecord(data.string()));
    return registry;
}

// The built game run headless in `workDir` with the registry file, the trace file and seed 1;
// a variable that `env` already names keeps its value there.
inline RunResult RunGameHeadless(const std::filesystem::path& workDir, const std::filesystem::path& registry,
                                 const std::filesystem::path& trace, std::map<std::string, std::string> env = {}) {
    env.emplace("TAVRENIX_HEADLESS", "1");
    env.emplace("TAVRENIX_REGISTRY", registry.string());
    env.emplace("TAVRENIX_TRACE", trace.string());
    env.emplace("TAVRENIX_SEED", "1");
    return RunProgram(TAVRENIX_BINARY, workDir, env);
}

struct SampleGameRun {
    RunResult result;
    std::string log;  // the event log
};

// `input` names a file under tests/data.
inline SampleGameRun RunSampleGame(const std::string& input, int frames) {
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    SampleGameRun run;
    if (MakeSampleTree(data) != 0) {
        run.result.err = "make-sample-data failed";
        return run;
    }
    const std::filesystem::path registry = WriteSampleRegistry(dir.path(), data);
    const std::filesystem::path trace = dir / "trace.txt";
    run.result = RunGameHeadless(data, registry, trace,
                                 {{"TAVRENIX_FRAMES", std::to_string(frames)},
                                  {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/" + input}});
    if (std::filesystem::exists(trace)) run.log = ReadFile(trace);
    return run;
}

}  // namespace testsupport
