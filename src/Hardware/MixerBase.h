/*
 * Describes mixer lines and controls and declares the class that holds one opened control. A
 * caller runs Init with a destination, source and control type, fetches the buffer with GetValues,
 * then reads the device with GetControlDetails and writes changes with SetControlDetails. The line
 * and control records are copies of what the device reported, while the buffer is what the get and
 * set calls work on.
 */
#pragma once
// One control of one line of the sound card's mixer: the CD player's volume of the CD line.
#include <cstdint>

struct PlatMixer;
struct PlatWindow;

// Line component types.
enum MixerLineType : uint32_t {
    MIXLINE_DST_UNDEFINED = 0x0000,
    MIXLINE_DST_DIGITAL,
    MIXLINE_DST_LINE,
    MIXLINE_DST_MONITOR,
    MIXLINE_DST_SPEAKERS,
    MIXLINE_DST_HEADPHONES,
    MIXLINE_DST_TELEPHONE,
    MIXLINE_DST_WAVEIN,
    MIXLINE_DST_VOICEIN,
    // Counting on from 0x1000 keeps source types apart from destination types and makes
    // MIXLINE_SRC_COMPACTDISC 0x1005.
    MIXLINE_SRC_UNDEFINED = 0x1000,
    MIXLINE_SRC_DIGITAL,
    MIXLINE_SRC_LINE,
    MIXLINE_SRC_MICROPHONE,
    MIXLINE_SRC_SYNTHESIZER,
    MIXLINE_SRC_COMPACTDISC,
    MIXLINE_SRC_TELEPHONE,
    MIXLINE_SRC_PCSPEAKER,
    MIXLINE_SRC_WAVEOUT,
    MIXLINE_SRC_AUXILIARY,
    MIXLINE_SRC_ANALOG,
    MIXLINE_NO_SOURCE = 0x100B,  // Init: the control is on the destination line itself
};

// Control types: class | units | number.
constexpr uint32_t MIXCTL_UNITS_MASK = 0x00FF0000;
// InitMXDetails rejects custom units; it takes the five kinds below as 4-byte values.
constexpr uint32_t MIXCTL_UNITS_CUSTOM = 0x00000000;
constexpr uint32_t MIXCTL_UNITS_BOOLEAN = 0x00010000;
constexpr uint32_t MIXCTL_UNITS_SIGNED = 0x00020000;
constexpr uint32_t MIXCTL_UNITS_UNSIGNED = 0x00030000;
constexpr uint32_t MIXCTL_UNITS_DECIBELS = 0x00040000;
constexpr uint32_t MIXCTL_UNITS_PERCENT = 0x00050000;

// MIXCTL_MUTE, 0x20010002, splits into class 0x20000000, units 0x00010000 (boolean) and number 2.
enum MixerControlType : uint32_t {
    MIXCTL_CUSTOM = 0x00000000,
    MIXCTL_BOOLEANMETER = 0x10010000,
    MIXCTL_SIGNEDMETER = 0x10020000,
    MIXCTL_PEAKMETER = 0x10020001,
    MIXCTL_UNSIGNEDMETER = 0x10030000,
    MIXCTL_BOOLEAN = 0x20010000,
    MIXCTL_ONOFF = 0x20010001,
    MIXCTL_MUTE = 0x20010002,
    MIXCTL_MONO = 0x20010003,
    MIXCTL_LOUDNESS = 0x20010004,
    MIXCTL_STEREOENH = 0x20010005,
    MIXCTL_BUTTON = 0x21010000,
    MIXCTL_DECIBELS = 0x30040000,
    MIXCTL_SIGNED = 0x30020000,
    MIXCTL_UNSIGNED = 0x30030000,
    MIXCTL_PERCENT = 0x30050000,
    MIXCTL_SLIDER = 0x40020000,
    MIXCTL_PAN = 0x40020001,
    MIXCTL_QSOUNDPAN = 0x40020002,
    MIXCTL_FADER = 0x50030000,
    MIXCTL_VOLUME = 0x50030001,
    MIXCTL_BASS = 0x50030002,
    MIXCTL_TREBLE = 0x50030003,
    MIXCTL_EQUALIZER = 0x50030004,
    MIXCTL_SINGLESELECT = 0x70010000,
    MIXCTL_MUX = 0x70010001,
    MIXCTL_MULTIPLESELECT = 0x71010000,
    MIXCTL_MIXER = 0x71010001,
    MIXCTL_MICROTIME = 0x60030000,
    MIXCTL_MILLITIME = 0x61030000,
};

// Control flags.
constexpr uint32_t MIXCTL_F_UNIFORM = 0x1;
// Only with this flag does the control's items field multiply the number of values; otherwise one
// item per channel is used.
constexpr uint32_t MIXCTL_F_MULTIPLE = 0x2;

struct MixerLineInfo {
    uint32_t destination = 0;
    uint32_t source = 0;
    uint32_t lineId = 0;
    uint32_t componentType = 0;
    uint32_t channels = 0;
    // On a destination line, the number of source lines FindSourceLine walks.
    uint32_t connections = 0;
    uint32_t controls = 0;
    char name[64] = {};
};

struct MixerControlInfo {
    uint32_t controlId = 0;
    uint32_t controlType = 0;
    uint32_t flags = 0;
    uint32_t items = 0;
    char name[64] = {};
};

struct MixerControlDetails {
    uint32_t structSize = 24;
    uint32_t controlId = 0;
    uint32_t channels = 0;
    uint32_t items = 0;
    uint32_t valueSize = 4;
    // The same buffer as CMixerBase::values, through which it is freed; Close clears both.
    uint32_t* values = nullptr;
};

class CMixerBase {
public:
    CMixerBase();
    virtual ~CMixerBase();

    // Returns 1 on success, else 0. The window is not used.
    int Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType, PlatWindow* window);
    int32_t FindDestLine(MixerLineInfo* line, uint32_t componentType);
    // Expects line to hold the destination found by FindDestLine and overwrites it with source
    // lines. Returns the source index or -1.
    int32_t FindSourceLine(MixerLineInfo* line, uint32_t componentType);
    int InitMXDetails();
    bool GetControlDetails();
    bool SetControlDetails();
    // Null until Init succeeds and again after Close; a later Init allocates a new buffer, so
    // fetch the pointer again.
    uint32_t* GetValues() { return values; }
    void Close();

    PlatMixer* hMixer = nullptr;
    MixerControlInfo control;
    uint32_t lineChannels = 0;
    MixerControlDetails details;
    uint32_t* values = nullptr;
};

const char* LineTypeName(uint32_t componentType);
const char* ControlTypeName(uint32_t controlType);
// Where the mixer's failure texts go: nowhere, unless a test sets the hook.
void MixerTrace(const char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));
extern void (*gMixerTraceHook)(const char* title, const char* text);
