#pragma once
// The fixture of the audio tests: headless (the mixer runs on the virtual clock), in a scratch
// game folder, with the audio layer's test settings back at their defaults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/Audio.h"
#include "Platform/AudioMixer.h"
#include "Platform/CdAudio.h"
#include "Platform/Internal.h"
#include "Platform/Settings.h"
#include "Platform/Time.h"
#include "TestSupport.h"

class HeadlessAudio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TAVRENIX_HEADLESS", "1", 1);
        PlatReloadSettings();
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        PlatAudioSetNoDevice(false);
        PlatSetMixerModel(PlatDefaultMixerModel());
        PlatSetWaveOutVolume(0xFFFFFFFF);
        PlatSetCdLineVolume(0xFFFF, 0xFFFF);
        PlatCdClearTrackModel();
    }
    void TearDown() override {
        PlatCdClearTrackModel();
        PlatAudioSetNoDevice(false);
        std::filesystem::current_path(saved_);
    }
    static void Advance(uint32_t ms) {
        PlatAdvanceVirtualClock(ms);
        PlatAudioAdvance();
    }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    testsupport::TempDir dir_;
    std::filesystem::path saved_;
};
