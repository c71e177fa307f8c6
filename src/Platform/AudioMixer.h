#pragma once
// A small model of a sound card's mixer: devices, destination lines, their source lines and the
// controls of each line. By default one device with a speakers destination whose compact-disc
// source carries a stereo volume bound to the CD-line gain of Audio.h. Tests replace the model
// to stage cards without a mixer, without a CD line or without a volume control.
#include <cstdint>
#include <string>
#include <vector>

// Line component types and control types: the numbers the game's mixer wrapper uses.
constexpr uint32_t PLAT_MIXER_DST_SPEAKERS = 4;
constexpr uint32_t PLAT_MIXER_SRC_COMPACTDISC = 0x1005;
constexpr uint32_t PLAT_MIXER_CT_VOLUME = 0x50030001;
// Control flags.
constexpr uint32_t PLAT_MIXER_CONTROL_UNIFORM = 0x1;
constexpr uint32_t PLAT_MIXER_CONTROL_MULTIPLE = 0x2;

struct PlatMixerLine {
    uint32_t destination = 0;
    uint32_t source = 0;
    uint32_t lineId = 0;
    uint32_t componentType = 0;
    uint32_t channels = 0;
    uint32_t connections = 0;  // destinations: the number of source lines
    uint32_t controls = 0;
    std::string name;
};

struct PlatMixerControl {
    uint32_t controlId = 0;
    uint32_t controlType = 0;
    uint32_t flags = 0;
    uint32_t items = 0;  // of a multiple control
    std::string name;
};

// What a control's values are.
enum class PlatMixerBinding { Own, CdLineGain };

struct PlatMixerModelControl {
    uint32_t controlType = PLAT_MIXER_CT_VOLUME;
    uint32_t flags = 0;
    uint32_t items = 0;
    PlatMixerBinding binding = PlatMixerBinding::Own;
    std::string name = "Volume";
};

struct PlatMixerModelLine {
    uint32_t componentType = 0;
    uint32_t channels = 2;
    std::string name;
    std::vector<PlatMixerModelControl> controls;
};

struct PlatMixerModelDestination {
    PlatMixerModelLine line;
    std::vector<PlatMixerModelLine> sources;
};

struct PlatMixerModel {
    uint32_t devices = 1;
    bool openFails = false;
    std::vector<PlatMixerModelDestination> destinations;  // of device 0
};

PlatMixerModel PlatDefaultMixerModel();
// Replaces the model (handles still open keep working on the new one).
void PlatSetMixerModel(const PlatMixerModel& model);
// Mixer handles open now (tests).
uint32_t PlatMixerOpenCount();

struct PlatMixer;

uint32_t PlatMixerDeviceCount();
PlatMixer* PlatMixerOpen(uint32_t device);  // null on failure
void PlatMixerClose(PlatMixer* mixer);
bool PlatMixerDestinationCount(PlatMixer* mixer, uint32_t* count);
bool PlatMixerGetDestination(PlatMixer* mixer, uint32_t destination, PlatMixerLine* line);
bool PlatMixerGetSource(PlatMixer* mixer, uint32_t destination, uint32_t source, PlatMixerLine* line);
// The first control of that type on the line.
bool PlatMixerFindControl(PlatMixer* mixer, uint32_t lineId, uint32_t controlType, PlatMixerControl* control);
// channels x items values, item-major as the wrapper lays them out. A channel count of 1
// reads the first channel and writes every channel.
bool PlatMixerGetValues(PlatMixer* mixer, uint32_t controlId, uint32_t channels, uint32_t items, uint32_t* values);
bool PlatMixerSetValues(PlatMixer* mixer, uint32_t controlId, uint32_t channels, uint32_t items,
                        const uint32_t* values);
