/*
 * Runs SoundManager over a tree of sample sound files and checks the table that says which effects
 * it loads. A test constructs a manager, starts and stops effects by id or a voice by number,
 * moves the virtual clock where time matters, and looks at the state and cursor of single buffers.
 * The tree is shared by the suite, while the managers are not. The global gSoundOn is 1 after
 * construction with a device and 0 without one, so a test picks the device state before it builds
 * the manager and changes gSoundOn after.
 */
#include "Hardware/SoundManager.h"

#include <string>

#include "Hardware/SoundTable.h"
#include "Hardware/WaveSound.h"
#include "HeadlessAudio.h"
#include "SampleData.h"
#include "DataRows.h"

namespace {

// A failed status query counts as not playing, and other flags such as looping do not affect the
// answer.
bool Playing(PlatSoundBuffer* b) {
    uint32_t status = 0;
    return PlatGetSoundStatus(b, &status) && (status & PLAT_SOUND_PLAYING);
}

uint32_t Position(PlatSoundBuffer* b) {
    uint32_t pos = 0;
    PlatGetSoundPosition(b, &pos);
    return pos;
}

}  // namespace

// Every test runs in one sample sound tree, written once.
class SoundManagerTest : public HeadlessAudio {
protected:
    static void SetUpTestSuite() {
        // Held by pointer so that it outlives the single tests and is removed at the end of the
        // suite. The result of writing is kept, and SetUp fails a test if it was false.
        tree_ = new testsupport::TempDir;
        written_ = WriteSampleSounds(tree_->path());
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }
    void SetUp() override {
        HeadlessAudio::SetUp();
        ASSERT_TRUE(written_);
        // This has to follow the base SetUp, which moves to its own scratch folder and would undo
        // the change. The base TearDown goes back to the folder saved before either move.
        std::filesystem::current_path(tree_->path());
    }
    static inline testsupport::TempDir* tree_ = nullptr;
    static inline bool written_ = false;

    // The buffers of every loaded effect that are sounding.
    static int SoundingBuffers(SoundManager& sm) {
        int n = 0;
        // An effect without a file has a null entry here, hence the check. Playing adds 0 or 1 for
        // each buffer.
        for (WaveSound* e : sm.effects)
            if (e)
                for (PlatSoundBuffer* b : e->buffers) n += Playing(b);
        return n;
    }
};

// All 130 rows against a copy written out in tests/data.
TEST(SoundTable, EveryRowMatchesTheWrittenTable) {
    const auto rows = testsupport::ReadDataRows("tables/sound.txt");
    // Fatal on purpose: the loop below indexes rows by id and would run past the end of a shorter
    // file.
    ASSERT_EQ(rows.size(), static_cast<size_t>(SOUND_COUNT));
    for (int id = 1; id <= SOUND_COUNT; ++id) {
        SCOPED_TRACE(id);
        // Ids start at 1 and rows at 0, so id 1 is row 0 and id 130 is row 129.
        const auto& want = rows[id - 1];
        ASSERT_EQ(want.size(), 4u);
        const SoundTableRow& row = SoundTable[id - 1];
        EXPECT_EQ(std::stoi(want[0]), id);
        EXPECT_STREQ(row.folder, want[1].c_str());
        EXPECT_EQ(row.buffers, std::stoi(want[2]));
        // A dash in the file stands for a null stem, which cannot be compared as text.
        if (want[3] == "-") {
            EXPECT_EQ(row.stem, nullptr);
        } else {
            ASSERT_NE(row.stem, nullptr);
            EXPECT_STREQ(row.stem, want[3].c_str());
        }
    }
}

TEST_F(SoundManagerTest, LoadsTheTableAndLeavesUnnamedEffectsSilent) {
    SoundManager sm;
    ASSERT_NE(sm.dsound, nullptr);
    EXPECT_EQ(gSoundOn, 1u);
    ASSERT_NE(sm.effects[S_FIRE_ATTACK - 1], nullptr);
    EXPECT_EQ(sm.effects[S_FIRE_ATTACK - 1]->bufferCount, 3);
    ASSERT_NE(sm.effects[S_CLICK - 1], nullptr);
    EXPECT_EQ(sm.effects[S_CLICK - 1]->bufferCount, 3);
    EXPECT_EQ(sm.effects[S_RECOVER - 1]->bufferCount, 2);
    EXPECT_EQ(sm.effects[S_CHARACTER_FIRST - 1], nullptr);
    EXPECT_EQ(sm.effects[S_CHARACTER2_LAST - 1], nullptr);

    // 0 and 131 lie just outside the valid ids 1 to 130 and would index entries -1 and 130. The
    // last id is in range but has a null entry.
    for (int32_t id : {0, 131, -1, -100000, int32_t(S_CHARACTER_FIRST)}) sm.Play(id);
    EXPECT_EQ(SoundingBuffers(sm), 0);
    // Shows that the count can see a sounding effect, so the 0 above means silence.
    sm.Play(S_WALK);
    EXPECT_EQ(SoundingBuffers(sm), 1);
}

TEST_F(SoundManagerTest, ThreeClicksOverlapAndAFourthRestartsTheOldest) {
    SoundManager sm;
    WaveSound* click = sm.effects[S_CLICK - 1];
    ASSERT_NE(click, nullptr);
    for (int i = 0; i < 3; ++i) {
        sm.Play(S_CLICK);
        // Starting the clicks 5 ms apart gives the copies different cursors: 15, 10 and 5 ms by
        // the time of the fourth click.
        Advance(5);
    }
    for (PlatSoundBuffer* b : click->buffers) EXPECT_TRUE(Playing(b));
    uint32_t second = Position(click->buffers[1]);
    sm.Play(S_CLICK);
    EXPECT_EQ(Position(click->buffers[0]), 0u);
    EXPECT_TRUE(Playing(click->buffers[0]));
    EXPECT_EQ(Position(click->buffers[1]), second);

    // Stop cuts and rewinds every copy of the effect.
    sm.Stop(S_CLICK);
    for (PlatSoundBuffer* b : click->buffers) {
        EXPECT_FALSE(Playing(b));
        EXPECT_EQ(Position(b), 0u);
    }
}

TEST_F(SoundManagerTest, WalkingSoundIsNotRestartedWhileItPlays) {
    SoundManager sm;
    PlatSoundBuffer* walk = sm.effects[S_WALK - 1]->buffers[0];
    sm.Play(S_WALK);
    Advance(100);
    uint32_t pos = Position(walk);
    EXPECT_GT(pos, 0u);
    // The clock does not move between the two readings, so a restart would show as a cursor of 0.
    sm.Play(S_WALK);
    EXPECT_EQ(Position(walk), pos);
}

TEST_F(SoundManagerTest, VoiceSlotHoldsOneVoice) {
    SoundManager sm;
    // With no voice in the slot the length falls back to 10000.0.
    EXPECT_DOUBLE_EQ(sm.GetVoiceLength(), 10000.0);
    sm.PlayVoice(1001);
    ASSERT_NE(sm.voice, nullptr);
    EXPECT_TRUE(Playing(sm.voice->buffers[0]));
    // The sample voice 1001 lasts 1.0 s of 16-bit mono at 22050 Hz: one second more.
    EXPECT_NEAR(sm.GetVoiceLength(), 2.0, 1e-9);
    // The first voice is still in the slot here. The new length, 2.2 s in place of 2.0, shows that
    // it was replaced.
    sm.PlayVoice(2);
    ASSERT_NE(sm.voice, nullptr);
    EXPECT_NEAR(sm.GetVoiceLength(), 1.2 + 1.0, 1e-4);
    sm.StopVoice();
    EXPECT_EQ(sm.voice, nullptr);
    sm.PlayVoice(4242);  // no such file
    EXPECT_EQ(sm.voice, nullptr);
    EXPECT_DOUBLE_EQ(sm.GetVoiceLength(), 10000.0);
}

TEST_F(SoundManagerTest, SoundOffSilencesEffectsAndVoices) {
    SoundManager sm;
    gSoundOn = 0;
    sm.Play(S_CLICK);
    sm.PlayVoice(1001);
    EXPECT_EQ(SoundingBuffers(sm), 0);
    EXPECT_EQ(sm.voice, nullptr);
    gSoundOn = 1;
}

TEST_F(SoundManagerTest, WithoutADeviceEverythingIsSilentButTheVolume) {
    PlatAudioSetNoDevice(true);
    SoundManager sm;
    EXPECT_EQ(sm.dsound, nullptr);
    EXPECT_EQ(gSoundOn, 0u);
    gSoundOn = 1;  // as the options box may
    sm.Play(S_CLICK);
    sm.PlayVoice(1001);
    EXPECT_EQ(sm.voice, nullptr);
    EXPECT_DOUBLE_EQ(sm.GetVoiceLength(), 10000.0);
    sm.Stop(S_CLICK);
    sm.StopVoice();
    sm.SetWaveVolume(0x8000, 0x4000);
    // The left volume sits in the low 16 bits and the right in the high 16: 0x4000 << 16 | 0x8000.
    EXPECT_EQ(sm.GetWaveVolume(), 0x40008000u);
    gSoundOn = 0;
}

TEST_F(SoundManagerTest, WaveVolumeScalesWhatIsHeard) {
    SoundManager sm;
    EXPECT_EQ(sm.GetWaveVolume(), 0xFFFFFFFFu);  // full at start
    sm.SetWaveVolume(0xFFFF, 0);
    PlatAudioStartRecording();
    sm.Play(S_SWORD);
    Advance(50);
    std::vector<int16_t> heard = PlatAudioStopRecording();
    // 50 ms at 44100 Hz are 2205 frames of two samples, 4410 in all.
    ASSERT_EQ(heard.size(), size_t(44100 * 50 / 1000 * 2));
    bool leftHeard = false;
    for (size_t i = 0; i < heard.size(); i += 2) {
        // A wave may pass through zero, so one left sample that is not zero is enough, while the
        // right must be zero in every frame.
        leftHeard |= heard[i] != 0;
        EXPECT_EQ(heard[i + 1], 0);
    }
    EXPECT_TRUE(leftHeard);
}
