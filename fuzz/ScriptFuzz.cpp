// Stage script files (.sct) through the game's loader and interpreter, on the shared fuzz stage
// (FuzzStage.h). The first byte picks the turn a loaded game seeks to (1..3; any other value
// starts the script from its first token), the rest is the file. ScriptBuffer::Load reads it
// into the stage's script, which then runs a bounded number of frames, with a click every third,
// so that its commands, blocks and states run.
//
// Loading a map decodes the stage's pictures (tens of milliseconds here), so the map command's
// slot stays empty, as those of codes 13 to 19 are, and a seek reloads no map (stage 0 has no
// row): stage 1 stays loaded, and the map loads are the picture and grid readers' own targets.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Engine/FrameClock.h"
#include "FuzzFile.h"
#include "FuzzStage.h"
#include "Platform/Headless.h"
#include "SampleData.h"
#include "ScriptAssembler.h"

namespace {

constexpr int kTurns = 4;    // a first byte 1..3 seeks to that turn's battle; any other starts
constexpr int kFrames = 64;      // frames run per input, a token or a block each
constexpr int kDrawnFrames = 3;  // of which this many draw the stage
constexpr const char* kScriptPath = ".\\Tavrenix\\Script\\script001.sct";

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map is loaded already: a seed's load_map line would only end the script early.
std::string WithoutMapLoads(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind("load_map", 0) != 0) out += line + "\n";
        at = end + 1;
    }
    return out;
}

void WriteSeeds() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrenix-fuzz-script-seeds-" + std::to_string(getpid()));
    if (WriteSampleScripts(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder / "Tavrenix" / "Script")) {
            const std::vector<uint8_t> file = ReadBytes(entry.path());
            const std::string text = WithoutMapLoads(DisassembleScript(file));
            const ScriptAsmResult assembled = AssembleScript(text);
            if (!assembled.ok) continue;
            const std::vector<uint8_t> bytes = ScriptFileBytes(assembled.tokens);
            const std::string name = entry.path().stem().string();
            WriteFuzzSeed(name, WithSelector(0, bytes));
            WriteFuzzSeed(name + "-turn-2", WithSelector(2, bytes));
        }
    }
    std::filesystem::remove_all(folder);
    // The commands and states the sample stages leave out.
    const char* const snippets[][2] = {
        {"actors", "add_actor 4 4 3 2\nwalk_actor 4 4 3 6 5 1\nanimate_actor 6 5 3 1 2\n"
                   "wait_actors\nanimate_actor 6 5 3 0 0\nwait 40\nend\n"},
        {"skip", "say 0 45 0 0 \"a#\"\nskip_to_battle\nsay 0 2 0 0 \"b#\"\nadd_party_unit 2 4 0 2\n"
                 "pre_battle\nbattle 2\nbattle 0\n"},
        {"branches", "branch_b\ncamera 103 104 1\nsound 4\nrun\nbranch_a\nsnow 3\nrun\nstate27\nend\n"},
        {"next-scene", "say 0 2 2 9 \"c#\"\nnext_scene\ncd_track 7\nrun\nend\n"},
    };
    for (const auto& snippet : snippets) {
        const ScriptAsmResult assembled = AssembleScript(snippet[1]);
        if (assembled.ok) WriteFuzzSeed(snippet[0], WithSelector(0, ScriptFileBytes(assembled.tokens)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeedsWhenAsked(WriteSeeds);
    BuildFuzzStage(argc, argv, "script", [](const std::filesystem::path&) { return true; });
    gScriptCommands[CMD_LOAD_MAP] = nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (FILE* f = std::fopen("Tavrenix/Script/script001.sct", "wb")) {
        if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    const QuietStderr quiet;
    ResetFuzzStage();
    StageScript& script = *gStageScript;
    script.buffer = ScriptBuffer::Load(kScriptPath);
    if (data[0] < kTurns && data[0] != 0) script.SeekTurn(0, data[0]);
    int drawn = 0;
    for (int frame = 0; frame < kFrames && drawn < kDrawnFrames && gGameMode == MODE_STAGE; ++frame) {
        if (script.state != SCRIPT_SETUP) ++drawn;  // the set-up runs its tokens behind the loading picture
        PlatBeginFrame();
        gFrameDelta = 16;
        gMouseLeftPrev = gMouseLeft;
        gMouseLeft = frame % 3 == 2 ? 1 : 0;
        script.Frame();
        PlatEndFrame();
    }
    // The disassembler (sct-dis) reads the same files: its text must assemble back to the file.
    const std::vector<uint8_t> file(data + 1, data + size);
    if (file.size() >= 4) {
        const ScriptAsmResult again = AssembleScript(DisassembleScript(file));
        if (!again.ok || ScriptFileBytes(again.tokens, again.count) != file) {
            FuzzFailure("a disassembled script does not assemble back to its file");
        }
    }
    // What the input made goes with it, so that the fuzzer sees its allocations balance.
    ClearFuzzStage();
    ScriptBuffer::Free(script.buffer);
    script.buffer = nullptr;
    return 0;
}
