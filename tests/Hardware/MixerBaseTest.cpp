/*
 * Drives CMixerBase against a simulated mixer and checks the two lookup functions that turn line
 * and control type numbers into text. A test installs a changed model with PlatSetMixerModel where
 * the default does not serve, calls Init through InitCd, and then reads the object's fields, the
 * CD line volume or the count of open handles. The model has to be in place before Init, which
 * searches it for the line and the control. Trace messages travel through gMixerTraceHook into
 * gLastTrace, so a failure can be told by its text as well as by its return value.
 */
#include "Hardware/MixerBase.h"

#include <functional>
#include <string>

#include "Hardware/MixerTypeNames.h"
#include "HeadlessAudio.h"
#include "DataRows.h"

namespace {

// Holds the latest message as "title: text". A further trace overwrites it, so a check of it needs
// a clear just before the call under test.
std::string gLastTrace;

void CatchTrace(const char* title, const char* text) { gLastTrace = std::string(title) + ": " + text; }

// Fields not set here keep the model's defaults. An empty list gives a line that can be found but
// has nothing on it to control.
PlatMixerModelLine CdLine(std::vector<PlatMixerModelControl> controls) {
    PlatMixerModelLine line;
    line.componentType = PLAT_MIXER_SRC_COMPACTDISC;
    line.name = "CD Audio";
    line.controls = std::move(controls);
    return line;
}

}  // namespace

class MixerBaseTest : public HeadlessAudio {
protected:
    void SetUp() override {
        HeadlessAudio::SetUp();
        gLastTrace.clear();
        gMixerTraceHook = CatchTrace;
    }
    void TearDown() override {
        // The hook is global: left in place, it would go on catching traces from whatever test
        // runs next in the same program.
        gMixerTraceHook = nullptr;
        HeadlessAudio::TearDown();
    }
    static int InitCd(CMixerBase& m, uint32_t control = MIXCTL_VOLUME) {
        return m.Init(MIXLINE_DST_SPEAKERS, MIXLINE_SRC_COMPACTDISC, control, nullptr);
    }
};

TEST_F(MixerBaseTest, FindsTheCdVolumeAndWritesTheCdLine) {
    CMixerBase m;
    ASSERT_EQ(InitCd(m), 1);
    EXPECT_NE(m.hMixer, nullptr);
    EXPECT_EQ(m.lineChannels, 2u);
    EXPECT_EQ(m.details.channels, 2u);
    EXPECT_EQ(m.details.structSize, 24u);
    ASSERT_NE(m.GetValues(), nullptr);
    // The two channels get different values, so that swapped channels or one value copied to both
    // would show.
    m.GetValues()[0] = 0x1111;
    m.GetValues()[1] = 0x2222;
    ASSERT_TRUE(m.SetControlDetails());
    uint32_t left = 0, right = 0;
    PlatGetCdLineVolume(&left, &right);
    EXPECT_EQ(left, 0x1111u);
    EXPECT_EQ(right, 0x2222u);
    // Spoiling the local value first proves that the 0x1111 seen below was read back from the
    // mixer and is not a leftover of the write.
    m.GetValues()[0] = 0;
    ASSERT_TRUE(m.GetControlDetails());
    EXPECT_EQ(m.GetValues()[0], 0x1111u);

    // The destination's own control, with no source line.
    CMixerBase master;
    EXPECT_EQ(master.Init(MIXLINE_DST_SPEAKERS, MIXLINE_NO_SOURCE, MIXCTL_VOLUME, nullptr), 1);
    m.Close();
    EXPECT_FALSE(m.GetControlDetails());
    EXPECT_FALSE(m.SetControlDetails());
}

TEST_F(MixerBaseTest, FailuresLeaveTheMixerClosed) {
    PlatMixerModelControl mute;
    mute.controlType = MIXCTL_MUTE;
    PlatMixerModelControl custom;
    custom.controlType = MIXCTL_CUSTOM;
    struct Case {
        const char* name;
        // Edits a fresh copy of the default model, so that no case builds on the damage of the one
        // before.
        std::function<void(PlatMixerModel&)> change;
        uint32_t control;
        const char* trace;  // how the trace text begins
    };
    // Each case breaks one thing on the way to a usable control. The last one also asks for the
    // custom control type, so that the search succeeds and the refusal comes from the units
    // instead.
    const Case cases[] = {
        {"no mixer", [](PlatMixerModel& m) { m.devices = 0; }, MIXCTL_VOLUME,
         "CMixerBase::Init: No mixer device present"},
        {"mixer will not open", [](PlatMixerModel& m) { m.openFails = true; }, MIXCTL_VOLUME,
         "CMixerBase::Init: Could not open mixer device"},
        {"no speakers", [](PlatMixerModel& m) { m.destinations[0].line.componentType = 5; }, MIXCTL_VOLUME,
         "CMixerBase::Init: Warning: the destination line \nMIXERLINE_COMPONENTTYPE_DST_SPEAKERS\n"},
        {"no CD line", [](PlatMixerModel& m) { m.destinations[0].sources.clear(); }, MIXCTL_VOLUME,
         "CMixerBase::Init: Warning: the source line \nMIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC\n not found."
         "\n\n(Associated to Destination line \nSpeakers)"},
        {"CD line without controls", [](PlatMixerModel& m) { m.destinations[0].sources[0] = CdLine({}); },
         MIXCTL_VOLUME, "CMixerBase::Init: No controls available for this audio line: CD Audio"},
        {"CD line with only a mute", [&](PlatMixerModel& m) { m.destinations[0].sources[0] = CdLine({mute}); },
         MIXCTL_VOLUME, "CMixerBase::Init: Could not find specified mixer control."},
        {"control of custom units", [&](PlatMixerModel& m) { m.destinations[0].sources[0] = CdLine({custom}); },
         MIXCTL_CUSTOM, "CMixerBase::InitMXDetails: Control uses unknown units."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatMixerModel model = PlatDefaultMixerModel();
        c.change(model);
        PlatSetMixerModel(model);
        CMixerBase m;
        // Without this, a case that traced nothing would be judged by the text of the case before
        // it.
        gLastTrace.clear();
        EXPECT_EQ(InitCd(m, c.control), 0);
        EXPECT_EQ(m.hMixer, nullptr);
        EXPECT_EQ(m.GetValues(), nullptr);
        // In the cases where the device does open, a failing Init has to give the handle back, or
        // the count would stay at 1.
        EXPECT_EQ(PlatMixerOpenCount(), 0u);
        // A search backwards from position 0 can match at position 0 alone, so this asks whether
        // the trace begins with the expected text. Whatever follows it is free to vary.
        EXPECT_EQ(gLastTrace.rfind(c.trace, 0), 0u) << gLastTrace;
    }
}

TEST_F(MixerBaseTest, UniformControlHasOneValueAndInitTwiceKeepsOneHandle) {
    PlatMixerModel model = PlatDefaultMixerModel();
    // A uniform control has one value for all channels. The line therefore still reports 2
    // channels while the control details carry 1.
    model.destinations[0].sources[0].controls[0].flags = PLAT_MIXER_CONTROL_UNIFORM;
    PlatSetMixerModel(model);
    CMixerBase m;
    ASSERT_EQ(InitCd(m), 1);
    EXPECT_EQ(m.lineChannels, 2u);
    EXPECT_EQ(m.details.channels, 1u);
    // A second Init on an open object must not leak the first handle: the count stays at 1.
    ASSERT_EQ(InitCd(m), 1);
    EXPECT_EQ(PlatMixerOpenCount(), 1u);
    {
        CMixerBase* viaBase = new CMixerBase;
        ASSERT_EQ(InitCd(*viaBase), 1);
        EXPECT_EQ(PlatMixerOpenCount(), 2u);
        // Deleting the object closes its own handle and leaves the one of m open, which takes the
        // count from 2 back to 1.
        delete viaBase;
    }
    EXPECT_EQ(PlatMixerOpenCount(), 1u);
}

// Every line and control type against a copy written out in tests/data, and a value beside
// each that names nothing.
TEST(MixerTypeNames, EveryNameMatchesTheWrittenTable) {
    const auto rows = testsupport::ReadDataRows("tables/mixer-names.txt");
    int lines = 0, controls = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        // The second column is hexadecimal. Text that is no number makes stoul throw, which fails
        // the test.
        const uint32_t value = static_cast<uint32_t>(std::stoul(row[1], nullptr, 16));
        const bool line = row[0] == "line";
        (line ? lines : controls) += 1;
        EXPECT_STREQ(line ? LineTypeName(value) : ControlTypeName(value), row[2].c_str()) << row[1];
    }
    // The loop checks just the rows that are present, so the totals are what catches a row missing
    // from the data file.
    EXPECT_EQ(lines, LINE_TYPE_NAME_COUNT);
    EXPECT_EQ(controls, CONTROL_TYPE_NAME_COUNT);
    EXPECT_STREQ(LineTypeName(0x0009), "---- UNKNOWN LINE TYPE ----");
    EXPECT_STREQ(LineTypeName(0x100C), "---- UNKNOWN LINE TYPE ----");
    EXPECT_STREQ(ControlTypeName(0x20012277), "---- UNKNOWN CONTROL TYPE ----");
}

// These names are spelled out here and not read from the data file, so a mistake made alike in the
// file and in the code still shows.
TEST(MixerTypeNames, NamesAsTheMixerDocumentsThem) {
    EXPECT_STREQ(LineTypeName(MIXLINE_DST_SPEAKERS), "MIXERLINE_COMPONENTTYPE_DST_SPEAKERS");
    EXPECT_STREQ(LineTypeName(MIXLINE_DST_VOICEIN), "MIXERLINE_COMPONENTTYPE_DST_VOICEIN");
    EXPECT_STREQ(LineTypeName(MIXLINE_SRC_COMPACTDISC), "MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC");
    EXPECT_STREQ(LineTypeName(MIXLINE_SRC_ANALOG), "MIXERLINE_COMPONENTTYPE_SRC_ANALOG");
    // The highest source value with a text of its own: 0x100C, one above, is unknown in the test
    // before.
    EXPECT_STREQ(LineTypeName(0x100B), "No source line");
    EXPECT_STREQ(LineTypeName(0x2000), "---- UNKNOWN LINE TYPE ----");
    EXPECT_STREQ(ControlTypeName(MIXCTL_VOLUME), "MIXERCONTROL_CONTROLTYPE_VOLUME");
    EXPECT_STREQ(ControlTypeName(MIXCTL_MILLITIME), "MIXERCONTROL_CONTROLTYPE_MILLITIME");
    EXPECT_STREQ(ControlTypeName(MIXCTL_CUSTOM), "MIXERCONTROL_CONTROLTYPE_CUSTOM");
    EXPECT_STREQ(ControlTypeName(0x50030009), "---- UNKNOWN CONTROL TYPE ----");
}
