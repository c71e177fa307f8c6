// The dialogue box: splitting a line's text, the portrait rules, closing by click, Space and
// time, and the route question of stage 25 with its answers.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Display.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "SampleData.h"
#include "ScriptTestEnv.h"
#include "Story/DialogueBox.h"
#include "Story/PortraitTable.h"
#include "Units/CharacterTable.h"

namespace {

using scripttest::ScriptTest;

TEST(DialogueText, SplitsAtEachSeparatorAndCutsLongSegments) {
    struct Case {
        std::string text;
        std::string lines[3];
    };
    const std::string longSegment(300, 'x');
    const Case cases[] = {
        {"A^B#", {"A", "B", ""}},
        {"A#", {"A", "", ""}},
        {"A", {"A", "", ""}},  // the end of the text ends the last line
        {"a^b^c^d#", {"a", "b", "c"}},
        {"^#x", {"", "", "x"}},
        // A trail byte that looks like "^" stays with its lead byte.
        {"\x88\x5E^B#", {"\x88\x5E", "B", ""}},
        {"A\x88", {"A\x88", "", ""}},  // a lead byte cut by the end of the text
        {longSegment + "#B#", {std::string(256, 'x'), "B", ""}},
        // A cut never splits a double-byte character.
        {std::string(255, 'x') + "\x88\x61" + "#", {std::string(255, 'x'), "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DialogueLines lines = SplitDialogueText(c.text.c_str());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lines.line[i], c.lines[i]) << i;
    }
    EXPECT_EQ(SplitDialogueText(nullptr).line[0], "");
}

TEST(DialoguePortraits, TablesAndTheCostumeRules) {
    const int32_t shifts[13] = {3, 3, 3, 3, 3, 3, 3, 0, 3, 0, 0, 3, 0};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(PortraitShiftTable[i], shifts[i]) << i;
    const int32_t row0[10] = {0, 1, 2, 135, 174, 175, 184, 185, 69, 69};
    for (int e = 0; e < 10; ++e) EXPECT_EQ(PortraitTable[0][e], row0[e]) << e;
    for (int s = 0; s < PORTRAIT_SPEAKERS; ++s)
        for (int e = 0; e < PORTRAIT_EXPRESSIONS; ++e) {
            EXPECT_GE(PortraitTable[s][e], 0);
            EXPECT_LE(PortraitTable[s][e], 185);
        }

    struct Case {
        int32_t speaker, expression, alt, stage, finalRoute;
        int32_t portrait;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, 0},      {0, 3, 0, 30, 0, 135},   {0, 3, 1, 40, 0, 138},  // costume shift 3
        {7, 0, 1, 40, 0, 69},    // shift 0 keeps the base
        {2, 0, 0, 25, 0, 72},    {2, 0, 0, 24, 0, 69},    // speaker 2 from stage 25 on
        {1, 0, 0, 25, 0, 69},    // only speaker 2
        {0, 1, 1, 40, 1, 1},     // the final route: no costume shift
        {2, 2, 0, 1, 1, 72},     {2, 3, 0, 1, 1, 69},     // ... but speaker 2 below expression 3 gets 3
        {13, 0, 1, 40, 0, 69},   // no shift past speaker 12
        {146, 0, 0, 1, 0, 69},   {-1, 0, 0, 1, 0, 69},    {0, 10, 0, 1, 0, 69},  {0, -1, 1, 1, 0, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speaker) + "/" + std::to_string(c.expression));
        gAltCostume = c.alt;
        gStage = c.stage;
        gFinalRoute = static_cast<uint8_t>(c.finalRoute);
        EXPECT_EQ(DialoguePortraitNumber(c.speaker, c.expression), c.portrait);
    }
    gAltCostume = 0;
    gStage = 1;
    gFinalRoute = 0;
}

TEST(DialogueAnswers, RectanglesAreExclusive) {
    struct Case {
        int32_t x, y, answer;
    };
    const Case cases[] = {{61, 367, 1}, {369, 385, 1}, {60, 376, 0},  {370, 376, 0}, {100, 366, 0},
                          {100, 386, 0}, {100, 396, 0}, {100, 407, 2}, {100, 425, 2}, {100, 426, 0}};
    for (const Case& c : cases) EXPECT_EQ(DialogueAnswerAt(c.x, c.y), c.answer) << c.x << "," << c.y;
}

class DialogueTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ASSERT_TRUE(WriteSampleSounds(tree_->path()));
    }
    void TearDown() override {
        delete gStageScript;
        gStageScript = nullptr;
        delete gSoundManager;
        gSoundManager = nullptr;
        ScriptTest::TearDown();
    }
    // A script in SCRIPT_RUN whose first token opens the line; the frame opens it.
    StageScript& Open(const std::string& say) {
        StageScript& script = Start(say + "\nsound 1\n");
        script.state = SCRIPT_RUN;
        gDialogueSpaceLock = 0;
        Frame();
        EXPECT_EQ(gDialogueBox->active, 1);
        EXPECT_EQ(script.busy, 1);
        return script;
    }
    int Count(const std::string& event) const {
        const std::string trace = Trace();
        int n = 0;
        for (std::size_t at = trace.find(event); at != std::string::npos; at = trace.find(event, at + 1)) ++n;
        return n;
    }
};

TEST_F(DialogueTest, AClickClosesTheLineAndFreesTheScript) {
    StageScript& script = Open("say 0 2 0 1 \"a^b#\"");
    EXPECT_EQ(gDialogueBox->portrait, 1);
    EXPECT_STREQ(gDialogueSpeakerName, CharacterTable[0].name);
    Frames(3);
    EXPECT_EQ(gDialogueBox->active, 1);
    Frame(16, true);
    EXPECT_EQ(gDialogueBox->active, 0);
    EXPECT_EQ(script.busy, 0);
    EXPECT_EQ(gDialogueBox->elapsed, 0);
    Frame();
    EXPECT_EQ(script.buffer->pos, script.buffer->size);  // the script went on
}

uint16_t Pixel(VideoSurface* s, int x, int y) {
    return reinterpret_cast<const uint16_t*>(s->pixels + static_cast<std::size_t>(y) * s->pitch)[x];
}

TEST_F(DialogueTest, TheBoxDrawsItsPortraitIconAndNameBarInPlace) {
    Open("say 0 2 0 1 \"a^b#\"");
    VideoSurface* face = gDialogueBox->portraits[1].picture->GetSurface();
    VideoSurface* icon = gDialogueBox->clickIcon->GetSurface();
    VideoSurface* bar = gDialogueBox->nameBar->GetSurface();
    ASSERT_NE(face, nullptr);
    // The head of the portrait at (410, 249), the name bar at (48, 328), the icon's first
    // frame at (381, 410).
    EXPECT_EQ(Pixel(lpBuffer, 410 + 85, 249 + 40), Pixel(face, 85, 40));
    EXPECT_EQ(Pixel(lpBuffer, 48 + 50, 328 + 7), Pixel(bar, 50, 7));
    EXPECT_EQ(Pixel(lpBuffer, 381 + 17, 410 + 12), Pixel(icon, 17, 12));
    // Ten frames a second: after 110 ms more the icon shows its second frame.
    Frame(110);
    EXPECT_EQ(static_cast<int>(gDialogueBlink), 1);
    ASSERT_NE(Pixel(icon, 35 + 17, 20), Pixel(icon, 0, 0));  // the arrow's tip, one lower than in frame 0
    EXPECT_EQ(Pixel(icon, 17, 20), Pixel(icon, 0, 0));
    EXPECT_EQ(Pixel(lpBuffer, 381 + 17, 410 + 20), Pixel(icon, 35 + 17, 20));
    // The portrait's key colour lets the scene show through.
    EXPECT_NE(Pixel(lpBuffer, 410 + 1, 249 + 1), Pixel(face, 1, 1));
}

TEST_F(DialogueTest, SpaceClosesEachLineInItsFirstFrameUnlessLocked) {
    StartInput("1 keydown space\n");
    StageScript& script = Start("say 0 2 0 0 \"a#\"\nsay 0 2 0 0 \"b#\"\nrun\nsay 0 2 0 0 \"c#\"\nsound 1\n");
    script.state = SCRIPT_RUN;
    gDialogueSpaceLock = 0;
    // Space is down from the first frame: each line is drawn once and closes in the frame
    // that opened it.
    for (const char* text : {"a#", "b#"}) {
        SCOPED_TRACE(text);
        Frame();
        EXPECT_STREQ(gDialogueBox->lineText, text);
        EXPECT_EQ(gDialogueBox->active, 0);
        EXPECT_EQ(script.busy, 0);
    }
    // Code 22 locks Space for the next line: it waits for a click, which unlocks it.
    Frame();
    Frame();
    EXPECT_EQ(gDialogueSpaceLock, 1);
    EXPECT_EQ(gDialogueBox->active, 1);
    EXPECT_STREQ(gDialogueBox->lineText, "c#");
    Frames(3);
    EXPECT_EQ(gDialogueBox->active, 1);
    Frame(16, true);
    EXPECT_EQ(gDialogueBox->active, 0);
    EXPECT_EQ(gDialogueSpaceLock, 0);
}

TEST_F(DialogueTest, SilentLinesCloseAfterTenSecondsAndVoicedOnesAfterTheVoice) {
    gSoundManager = new SoundManager();
    struct Case {
        const char* say;
        uint32_t duration;  // ms
    };
    // Voice 1 lasts 1.0 s, voice 2 1.2 s; the estimate adds a second.
    const Case cases[] = {{"say 0 2 0 0 \"a#\"", 10000}, {"say 1 2 0 0 \"a#\"", 2000}, {"say 2 2 0 0 \"a#\"", 2200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.say);
        StageScript& script = Open(c.say);
        EXPECT_NEAR(gDialogueBox->duration, c.duration, 1e-6);
        // The frame that opened it counted 16 ms.
        Frame(c.duration - 16);
        EXPECT_EQ(gDialogueBox->active, 1);  // not yet over the time
        Frame(1);
        EXPECT_EQ(gDialogueBox->active, 0);
        EXPECT_EQ(script.busy, 0);
        EXPECT_EQ(gSoundManager->voice, nullptr);  // the voice stops with the line
    }
    EXPECT_EQ(Count(" voice 1\n"), 1);
    EXPECT_EQ(Count(" voice 2\n"), 1);
    // A voice that cannot be played waits for the player.
    StageScript& script = Open("say 4242 2 0 0 \"a#\"");
    EXPECT_DOUBLE_EQ(gDialogueBox->duration, 10000.0 * 1000.0);
    Frame(60000);
    EXPECT_EQ(script.busy, 1);
}

TEST_F(DialogueTest, TheRouteQuestionClosesOnlyOnAnAnswer) {
    gSoundManager = new SoundManager();
    WriteScript("script025-2.sct", "sound 2\n");
    StageScript& script = Open("say 0 41 0 0 \"yes^or^no#\"");
    EXPECT_EQ(gDialogueBox->choiceMarker, 'c');
    const char* shown = gDialogueBox->lineText;
    // A click outside both answers keeps the question open and starts its time again.
    gBattleMenu->cursorX = 200;
    gBattleMenu->cursorY = 396;
    Frame(500);
    Frame(16, true);
    EXPECT_EQ(gDialogueBox->active, 1);
    EXPECT_EQ(gDialogueBox->elapsed, 0);
    EXPECT_EQ(gRouteChoice, 0);
    EXPECT_EQ(script.busy, 1);
    // The hover sound plays once for each move onto an answer.
    gBattleMenu->cursorY = 376;
    Frames(3);
    gBattleMenu->cursorY = 416;
    Frames(3);
    gBattleMenu->cursorX = 20;
    Frame();
    EXPECT_EQ(gDialogueChoiceHover, 0);
    gBattleMenu->cursorX = 200;
    Frame();
    EXPECT_EQ(gDialogueChoiceHover, 2);
    EXPECT_EQ(Count(" sound 37\n"), 3);
    // A time-out with the cursor on answer 2 takes route 2.
    Frame(10000);
    EXPECT_EQ(gRouteChoice, 2);
    EXPECT_EQ(gDialogueBox->active, 0);
    EXPECT_EQ(gDialogueBox->choiceMarker, 0);
    EXPECT_EQ(gStage, 62);
    EXPECT_EQ(gNextStage, 64);
    EXPECT_EQ(script.busy, 0);
    EXPECT_EQ(Count(" sound 36\n"), 1);
    EXPECT_TRUE(TraceHas(" sequence 13\n"));
    EXPECT_EQ(script.buffer->name.find("script025-2.sct") != std::string::npos, true) << script.buffer->name;
    EXPECT_EQ(shown, gDialogueBox->lineText);
    EXPECT_STREQ(gDialogueBox->lineText, "yes^or^no#");  // its own copy outlives the old script
}

TEST_F(DialogueTest, AMissingPictureIsFatal) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {{"Common/Spr/namebar.kvb", "Nbar Surface Create failed."},
                          {"Common/Dialog/ch000.kvb", "Allcharacter Surface Create failed."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = tree_->path() / c.file;
        const std::filesystem::path kept = file.string() + ".kept";
        std::filesystem::rename(file, kept);
        StageScript& script = Start("say 0 2 0 0 \"a#\"\n");
        script.state = SCRIPT_RUN;
        Frame();
        std::filesystem::rename(kept, file);
        EXPECT_TRUE(TraceHas(std::string(" fatal ") + c.message)) << Trace();
    }
}

}  // namespace
