// Malformed token streams: none reads outside the buffer; each is reported and treated as the
// end of the script, which then waits in its state with the stage still drawn.
#include <gtest/gtest.h>

#include "ScriptTestEnv.h"

namespace {

using scripttest::ScriptTest;

TEST_F(ScriptTest, MalformedStreamsEndTheScriptWithADiagnostic) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t cut;  // bytes taken off the end of the assembled stream
        const char* error;  // null: no diagnostic
        int8_t state;       // where the script waits
        int track;          // gCdTrack after the run
    };
    const Case cases[] = {
        {"truncated text", "cd_track 3\nsay 0 2 0 0 \"abc#\"", 3, "code 6 at 4 runs past the end", SCRIPT_SETUP, 3},
        {"truncated word", "wait 1000", 1, "code 21 at 0 runs past the end", SCRIPT_SETUP, 0},
        {"cut code", "cd_track 3\n.byte 21", 0, "code at 4 cut off by the end", SCRIPT_SETUP, 3},
        {"missing NUL", ".word 6 0\n.byte 2 0 0 3 65 66 67 68\nend", 0, "code 6 at 0 has a text without its NUL",
         SCRIPT_SETUP, 0},
        {"text longer than the stream", ".word 6 0\n.byte 2 0 0 200 65 66", 0, "code 6 at 0 runs past the end",
         SCRIPT_SETUP, 0},
        {"block without its 22", "branch_a\ncd_track 5", 0, "block runs to the end without its 22", SCRIPT_RUN, 5},
        {"block stopped by a control code", "branch_a\ncd_track 5\nwait 100\nend", 0,
         "block stops at code 21 at 6 without its 22", SCRIPT_END, 0},  // the end stops the music
        {"block with a cut command", "branch_a\n.word 12\n.byte 5", 0, "code 12 at 2 runs past the end", SCRIPT_RUN, 0},
        {"block stopped by code 13", "branch_a\n.word 13\nrun\ncd_track 6", 0, "code 13 at 2 has no meaning",
         SCRIPT_RUN, 0},
        {"code 0", ".word 0\ncd_track 6\nend", 0, "code 0 at 0 has no meaning", SCRIPT_SETUP, 0},
        {"code 13", "cd_track 3\n.word 13\nend", 0, "code 13 at 4 has no meaning", SCRIPT_SETUP, 3},
        {"code 40", ".word 40\nend", 0, "code 40 at 0 has no meaning", SCRIPT_SETUP, 0},
        {"checkpoint cut short", "pre_battle\n.word 23\n.byte 4", 0, "code 23 at 2 runs past the end",
         SCRIPT_PRE_BATTLE, 0},
        {"tile off the map", "load_map 1\nadd_party_unit 99 0 0 1\ncd_track 4\nwait_actors", 0,
         "code 2 at 4: tile (99, 0) lies off the map", SCRIPT_RUN, 4},
        // The file is not checked whole: a bad tail that play never reaches does no harm.
        {"bad tail never reached", "cd_track 2\nend\n.word 40\n.byte 1", 0, nullptr, SCRIPT_END, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartInput("");
        const ScriptAsmResult assembled = AssembleScript(c.text);
        ASSERT_TRUE(assembled.ok) << assembled.error;
        std::vector<uint8_t> tokens = assembled.tokens;
        tokens.resize(tokens.size() - c.cut);
        WriteRawScript("script001.sct", ScriptFileBytes(tokens));
        StageScript& script = Build(1);
        gCdTrack = 0;
        for (int i = 0; i < 150; ++i) Frame(16, i % 3 == 2);  // clicks too, for the pre-battle (the fades run on)
        EXPECT_EQ(script.state, c.state);
        EXPECT_EQ(gCdTrack, c.track);
        if (c.error != nullptr) {
            EXPECT_EQ(script.buffer->pos, script.buffer->size);
        }
        const std::string trace = Trace();
        if (c.error != nullptr) {
            EXPECT_NE(trace.find(std::string("script-error .\\Tavrenix\\Script\\script001.sct: ") + c.error),
                      std::string::npos)
                << trace;
            // Reported once: the end it makes is a normal end from then on.
            EXPECT_EQ(trace.find("script-error"), trace.rfind("script-error")) << trace;
        } else {
            EXPECT_EQ(trace.find("script-error"), std::string::npos) << trace;
        }
    }
}

}  // namespace
