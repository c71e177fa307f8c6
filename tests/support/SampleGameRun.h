#pragma once
// The built game run headless on a fresh sample tree with a kept scripted input: the tree and a
// registry file naming it in a scratch folder, seed 1, a given number of frames, and the event
// log read back. For the tests above the core, which know where the game and its tools are.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace testsupport {

struct SampleGameRun {
    RunResult result;
    std::string log;  // the event log
};

// `input` names a file under tests/data.
inline SampleGameRun RunSampleGame(const std::string& input, int frames) {
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    const std::string make = std::string(TAVRENIX_TOOLS_DIR) + "/make-sample-data";
    SampleGameRun run;
    if (std::system(("'" + make + "' '" + data.string() + "' >/dev/null").c_str()) != 0) {
        run.result.err = "make-sample-data failed";
        return run;
    }
    WriteFile(dir / "registry.ini",
              "[HKEY_LOCAL_MACHINE\\Software\\Kelvarin\\Tavrenix]\nVersion=1.73\nFolder=" + data.string() + "\n");
    const std::filesystem::path trace = dir / "trace.txt";
    run.result = RunProgram(TAVRENIX_BINARY, data,
                            {{"TAVRENIX_HEADLESS", "1"},
                             {"TAVRENIX_REGISTRY", (dir / "registry.ini").string()},
                             {"TAVRENIX_TRACE", trace.string()},
                             {"TAVRENIX_SEED", "1"},
                             {"TAVRENIX_FRAMES", std::to_string(frames)},
                             {"TAVRENIX_INPUT", std::string(TAVRENIX_SOURCE_DIR) + "/tests/data/" + input}});
    if (std::filesystem::exists(trace)) run.log = ReadFile(trace);
    return run;
}

}  // namespace testsupport
