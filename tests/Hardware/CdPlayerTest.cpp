#include "Hardware/CdPlayer.h"

#include "Engine/FrameClock.h"
#include "Hardware/MixerBase.h"
#include "HeadlessAudio.h"
#include "WaveWriter.h"

namespace {

constexpr uint32_t Sectors(uint32_t m, uint32_t s, uint32_t f) { return (m * 60 + s) * 75 + f; }

struct Position {
    uint32_t track, minutes, seconds;
    bool operator==(const Position&) const = default;
};

Position Where(CdPlayer& cd) {
    Position p{};
    cd.GetPosition(&p.track, &p.minutes, &p.seconds);
    return p;
}

}  // namespace

class CdPlayerTest : public HeadlessAudio {};

TEST_F(CdPlayerTest, PlaysATrackWholeWithoutWaiting) {
    PlatCdSetTrackModel({{3, Sectors(1, 0, 0)}, {23, Sectors(3, 25, 40)}});
    CdPlayer cd;
    ASSERT_NE(cd.deviceId, 0u);
    EXPECT_EQ(gMusicOn, 1u);
    EXPECT_EQ(cd.PlayTrack(23), 1);
    // The frames are not counted in the length; the range ends at 3:25:40.
    EXPECT_EQ(gCdTrackLength, 205000u);
    EXPECT_EQ(cd.play.from, MakeTmsf(23, 0, 0, 0));
    EXPECT_EQ(cd.play.to, 23u + 3 * 256 + 25 * 65536 + 40u * 16777216);
    EXPECT_TRUE(cd.IsPlaying());

    Advance(61000);
    EXPECT_EQ(Where(cd), (Position{23, 1, 1}));
    cd.Pause();
    Advance(5000);
    EXPECT_EQ(Where(cd), (Position{23, 1, 1}));
    EXPECT_FALSE(cd.IsPlaying());
    cd.Resume();
    Advance(2000);
    EXPECT_EQ(Where(cd), (Position{23, 1, 3}));
    cd.Stop();  // the position stays, and resume goes on from it
    EXPECT_FALSE(cd.IsPlaying());
    cd.Resume();
    EXPECT_TRUE(cd.IsPlaying());
    Advance(145000);  // past the end
    EXPECT_FALSE(cd.IsPlaying());
    EXPECT_EQ(Where(cd), (Position{23, 3, 25}));

    // A new track replaces the one playing.
    cd.PlayTrack(23);
    Advance(1000);
    cd.PlayTrack(3);
    EXPECT_EQ(Where(cd), (Position{3, 0, 0}));
    EXPECT_EQ(gCdTrackLength, 60000u);
    EXPECT_EQ(cd.GetTrackCount(), 23u);
    EXPECT_FALSE(cd.Eject());
    EXPECT_TRUE(cd.IsReady());
}

TEST_F(CdPlayerTest, MissingTrackPlaysNothingAndIsNeverReplayed) {
    PlatCdSetTrackModel({{23, Sectors(0, 30, 0)}});
    CdPlayer cd;
    for (uint32_t track : {0u, 7u, 256u + 0u}) {
        SCOPED_TRACE(track);
        cd.PlayTrack(23);
        ASSERT_TRUE(cd.IsPlaying());
        gCdTrackLength = 0;
        EXPECT_EQ(cd.PlayTrack(track), 1);
        EXPECT_EQ(gCdTrackLength, 0x7FFFFFFFu);
        EXPECT_FALSE(cd.IsPlaying());
    }
}

TEST_F(CdPlayerTest, WithoutAMusicFolderTheGameRunsSilent) {
    CdPlayer cd;
    EXPECT_EQ(cd.deviceId, 0u);
    EXPECT_EQ(gMusicOn, 1u);
    EXPECT_EQ(cd.PlayTrack(23), 1);
    EXPECT_EQ(gCdTrackLength, 0x7FFFFFFFu);
    EXPECT_FALSE(cd.IsPlaying());
    EXPECT_FALSE(cd.IsReady());
    cd.Stop();
    // The CD line volume does not need the drive.
    cd.SetVolume(0x1200, 0x3400);
    EXPECT_EQ(cd.GetVolume(), 0x1200u);
}

TEST_F(CdPlayerTest, TrackFilesAreFoundInAnyCaseAndMeasured) {
    const WaveSpec waveSpec{22050, 1, 8};
    ASSERT_TRUE(SaveWave(root() / "music" / "TRACK13.WAV", waveSpec, WaveTone(waveSpec, 2.5, 440, 440, 0.5)));
    ASSERT_TRUE(SaveWave(root() / "music" / "Track05.wav", waveSpec, WaveTone(waveSpec, 0.2, 440, 440, 0.5)));
    CdPlayer cd;
    ASSERT_NE(cd.deviceId, 0u);
    uint32_t m = 9, s = 9, f = 9;
    ASSERT_TRUE(cd.GetTrackLength(13, &m, &s, &f));
    EXPECT_EQ(m * 10000 + s * 100 + f, 2u * 100 + 37);  // 2.5 s = 187 sectors
    cd.PlayTrack(13);
    EXPECT_EQ(gCdTrackLength, 2000u);
    EXPECT_TRUE(cd.IsPlaying());
    // A track shorter than a second still measures, as 0 seconds and some frames.
    ASSERT_TRUE(cd.GetTrackLength(5, &m, &s, &f));
    EXPECT_EQ(m * 10000 + s * 100 + f, 15u);
    EXPECT_FALSE(cd.GetTrackLength(4, &m, &s, &f));
    EXPECT_EQ(cd.GetTrackCount(), 13u);
}

TEST_F(CdPlayerTest, VolumeIsTheCdLineOfTheMixer) {
    CdPlayer cd;
    ASSERT_NE(cd.volume, nullptr);
    EXPECT_EQ(cd.GetVolume(), 0xFFFFu);  // full at start
    // The options box: the slider at x = 432 gives 127 x 512 on both channels.
    cd.SetVolume(127 * 512, 127 * 512);
    uint32_t left = 0, right = 0;
    PlatGetCdLineVolume(&left, &right);
    EXPECT_EQ(left, 65024u);
    EXPECT_EQ(right, 65024u);
    cd.SetVolume(0x1000, 0x2000);
    PlatGetCdLineVolume(&left, &right);
    EXPECT_EQ(right, 0x2000u);
    EXPECT_EQ(cd.GetVolume(), 0x1000u);
}

TEST_F(CdPlayerTest, UniformOrMissingVolumeControl) {
    PlatMixerModel model = PlatDefaultMixerModel();
    model.destinations[0].sources[0].controls[0].flags = PLAT_MIXER_CONTROL_UNIFORM;
    PlatSetMixerModel(model);
    {
        CdPlayer cd;
        ASSERT_NE(cd.volume, nullptr);
        EXPECT_EQ(cd.mixer->details.channels, 1u);
        cd.SetVolume(0x2000, 0x9000);  // one value: the left one for both
        uint32_t left = 0, right = 0;
        PlatGetCdLineVolume(&left, &right);
        EXPECT_EQ(left, 0x2000u);
        EXPECT_EQ(right, 0x2000u);
    }
    model.destinations[0].sources.clear();
    PlatSetMixerModel(model);
    CdPlayer cd;
    EXPECT_EQ(cd.volume, nullptr);
    EXPECT_EQ(cd.GetVolume(), 0u);
    cd.SetVolume(0x5000, 0x5000);
    uint32_t left = 0, right = 0;
    PlatGetCdLineVolume(&left, &right);
    EXPECT_EQ(left, 0x2000u);
    EXPECT_EQ(PlatMixerOpenCount(), 0u);
}

// The loop at the start of every frame: replay once the length has passed, never for tracks
// 0 and 1 or for a track that could not be measured.
TEST_F(CdPlayerTest, TheFrameLoopReplaysTheTrackAtItsLength) {
    PlatCdSetTrackModel({{23, Sectors(0, 2, 30)}});
    gCdPlayer = new CdPlayer;
    // What every frame does before its mode step.
    auto frame = [](uint32_t ms) {
        PlatAdvanceVirtualClock(ms);
        AdvanceFrameClock(PlatTickCount());
        LoopCdTrack();
    };
    gLastTick = PlatTickCount();
    gCdTrack = 23;
    gCdPlayer->PlayTrack(23);
    gCdElapsed = 0;
    EXPECT_EQ(gCdTrackLength, 2000u);

    frame(1999);
    frame(1);
    EXPECT_EQ(gCdElapsed, 2000u);  // equal to the length: not yet
    Advance(600);                  // the track itself ends at 2.4 s
    gLastTick = PlatTickCount();
    EXPECT_FALSE(gCdPlayer->IsPlaying());
    frame(1);
    EXPECT_EQ(gCdElapsed, 0u);  // one millisecond more: replayed from the start
    EXPECT_TRUE(gCdPlayer->IsPlaying());
    EXPECT_EQ(Where(*gCdPlayer), (Position{23, 0, 0}));

    gCdTrack = 1;
    frame(5000);
    EXPECT_EQ(gCdElapsed, 0u);
    gCdTrack = 0;
    gCdElapsed = 0x7FFFFFF0;
    frame(100);
    EXPECT_EQ(gCdElapsed, 0x7FFFFFF0u);

    gCdTrack = 7;  // not there
    gCdPlayer->PlayTrack(7);
    gCdElapsed = 0;
    frame(0x7FFFFFF0);
    frame(0x100);
    EXPECT_NE(gCdElapsed, 0u);
    EXPECT_FALSE(gCdPlayer->IsPlaying());

    delete gCdPlayer;
    gCdPlayer = nullptr;
    gCdTrack = 0;
}
