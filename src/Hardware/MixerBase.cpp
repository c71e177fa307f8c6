/*
 * Opens mixer device 0, finds one control on one audio line and moves its values between the
 * device and a buffer. Init goes from the destination line to an optional source line to the
 * control, then InitMXDetails sizes and allocates the buffer; failures after the open release both
 * handle and buffer through Close. From then on GetControlDetails refreshes the buffer from the
 * device and SetControlDetails writes it back, so a caller edits the buffer in between.
 */
#include "Hardware/MixerBase.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Hardware/MixerTypeNames.h"
#include "Platform/AudioMixer.h"

// Types and flags pass to and from the Plat calls without conversion, so the two sets of numbers
// must agree.
static_assert(MIXLINE_DST_SPEAKERS == PLAT_MIXER_DST_SPEAKERS);
static_assert(MIXLINE_SRC_COMPACTDISC == PLAT_MIXER_SRC_COMPACTDISC);
static_assert(MIXCTL_VOLUME == PLAT_MIXER_CT_VOLUME);
static_assert(MIXCTL_F_UNIFORM == PLAT_MIXER_CONTROL_UNIFORM && MIXCTL_F_MULTIPLE == PLAT_MIXER_CONTROL_MULTIPLE);

void (*gMixerTraceHook)(const char* title, const char* text) = nullptr;

void MixerTrace(const char* title, const char* format, ...) {
    if (!gMixerTraceHook) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    gMixerTraceHook(title, text);
}

namespace {

// Cuts the name to 63 characters plus the terminator.
void CopyName(char (&to)[64], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

// A negative source asks for the destination line itself. On failure line keeps its earlier
// contents, since it is filled only after the read succeeds.
bool ReadLine(PlatMixer* mixer, uint32_t destination, int32_t source, MixerLineInfo* line) {
    PlatMixerLine l;
    bool ok = source < 0 ? PlatMixerGetDestination(mixer, destination, &l)
                         : PlatMixerGetSource(mixer, destination, uint32_t(source), &l);
    if (!ok) return false;
    line->destination = l.destination;
    line->source = l.source;
    line->lineId = l.lineId;
    line->componentType = l.componentType;
    line->channels = l.channels;
    line->connections = l.connections;
    line->controls = l.controls;
    CopyName(line->name, l.name);
    return true;
}

}  // namespace

CMixerBase::CMixerBase() = default;

CMixerBase::~CMixerBase() { Close(); }

int CMixerBase::Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType, PlatWindow*) {
    if (PlatMixerDeviceCount() == 0) {
        MixerTrace("CMixerBase::Init", "No mixer device present");
        return 0;
    }
    // Init may be run again: the handle and buffer of an earlier run are released first.
    Close();
    hMixer = PlatMixerOpen(0);
    if (!hMixer) {
        MixerTrace("CMixerBase::Init", "Could not open mixer device");
        return 0;
    }
    MixerLineInfo line;
    if (FindDestLine(&line, destinationType) < 0) {
        MixerTrace("CMixerBase::Init", "Warning: the destination line \n%s\nwas not found.",
                   LineTypeName(destinationType));
        Close();
        return 0;
    }
    if (sourceType != MIXLINE_NO_SOURCE) {
        char destinationName[64];
        // FindSourceLine overwrites line, so the destination's name is saved here for the failure
        // text.
        std::memcpy(destinationName, line.name, sizeof destinationName);
        if (FindSourceLine(&line, sourceType) < 0) {
            MixerTrace("CMixerBase::Init",
                       "Warning: the source line \n%s\n not found.\n\n(Associated to Destination line \n%s)",
                       LineTypeName(sourceType), destinationName);
            Close();
            return 0;
        }
    }
    // From here line is the source line if one was asked for, else the destination; its channel
    // count sizes the buffer.
    lineChannels = line.channels;
    if (line.controls == 0) {
        MixerTrace("CMixerBase::Init", "No controls available for this audio line: %s", line.name);
        Close();
        return 0;
    }
    PlatMixerControl found;
    if (!PlatMixerFindControl(hMixer, line.lineId, controlType, &found)) {
        MixerTrace("CMixerBase::Init",
                   "Could not find specified mixer control. Associated Windows control will be disabled.\n"
                   "Control type: %s,\n\nDest line type: %s,\nSrc  line type: %s\n",
                   ControlTypeName(controlType), LineTypeName(destinationType), LineTypeName(sourceType));
        Close();
        return 0;
    }
    control.controlId = found.controlId;
    control.controlType = found.controlType;
    control.flags = found.flags;
    control.items = found.items;
    CopyName(control.name, found.name);
    return InitMXDetails();
}

int32_t CMixerBase::FindDestLine(MixerLineInfo* line, uint32_t componentType) {
    uint32_t count = 0;
    if (!PlatMixerDestinationCount(hMixer, &count)) return -1;
    for (uint32_t d = 0; d < count; ++d) {
        if (!ReadLine(hMixer, d, -1, line)) return -1;
        if (line->componentType == componentType) return int32_t(d);
    }
    return -1;
}

int32_t CMixerBase::FindSourceLine(MixerLineInfo* line, uint32_t componentType) {
    // ReadLine replaces these fields with those of the source line it reads, so the loop needs
    // copies taken from the destination.
    uint32_t destination = line->destination, connections = line->connections;
    for (uint32_t s = 0; s < connections; ++s) {
        if (!ReadLine(hMixer, destination, int32_t(s), line)) return -1;
        if (line->componentType == componentType) return int32_t(s);
    }
    return -1;
}

int CMixerBase::InitMXDetails() {
    details.structSize = 24;
    details.controlId = control.controlId;
    details.items = control.items;
    // A uniform control has one value for the whole line, so a stereo line then counts as one
    // channel.
    details.channels = control.flags & MIXCTL_F_UNIFORM ? 1 : lineChannels;
    // MIXCTL_VOLUME is 0x50030001; the mask leaves 0x00030000, the unsigned units, which are
    // accepted. Custom units fall to the default.
    switch (control.controlType & MIXCTL_UNITS_MASK) {
    case MIXCTL_UNITS_BOOLEAN:
    case MIXCTL_UNITS_SIGNED:
    case MIXCTL_UNITS_UNSIGNED:
    case MIXCTL_UNITS_DECIBELS:
    case MIXCTL_UNITS_PERCENT:
        details.valueSize = 4;
        break;
    default:
        MixerTrace("CMixerBase::InitMXDetails", "Control uses unknown units.");
        Close();
        return 0;
    }
    uint32_t items = control.flags & MIXCTL_F_MULTIPLE ? control.items : 1;
    std::free(values);
    values = nullptr;
    // A stereo control that is neither uniform nor multiple takes 2 * 1 = 2 values, 8 bytes; with
    // 4 multiple items it takes 8 values. A count of 0 ends in the error branch below.
    size_t count = size_t(details.channels) * items;
    values = count ? static_cast<uint32_t*>(std::calloc(count, 4)) : nullptr;
    if (!values) {
        MixerTrace("CMixerBase::InitMXDetails", "Memory allocation error.");
        Close();
        return 0;
    }
    details.values = values;
    return 1;
}

bool CMixerBase::GetControlDetails() {
    if (!hMixer || !values) return false;
    // Must follow the same item rule as InitMXDetails, or the call would run past the buffer.
    uint32_t items = control.flags & MIXCTL_F_MULTIPLE ? control.items : 1;
    return PlatMixerGetValues(hMixer, details.controlId, details.channels, items, values);
}

bool CMixerBase::SetControlDetails() {
    if (!hMixer || !values) return false;
    uint32_t items = control.flags & MIXCTL_F_MULTIPLE ? control.items : 1;
    return PlatMixerSetValues(hMixer, details.controlId, details.channels, items, values);
}

// Can be called repeatedly, as each pointer is cleared after its release; a pointer obtained from
// GetValues is invalid afterwards.
void CMixerBase::Close() {
    if (hMixer) PlatMixerClose(hMixer);
    hMixer = nullptr;
    std::free(values);
    values = nullptr;
    details.values = nullptr;
}

const char* LineTypeName(uint32_t componentType) {
    // Init's marker for a control on the destination line, answered before the table is searched.
    if (componentType == MIXLINE_NO_SOURCE) return "No source line";
    for (const MixerTypeName& entry : LineTypeNames)
        if (entry.type == componentType) return entry.name;
    return "---- UNKNOWN LINE TYPE ----";
}

const char* ControlTypeName(uint32_t controlType) {
    for (const MixerTypeName& entry : ControlTypeNames)
        if (entry.type == controlType) return entry.name;
    return "---- UNKNOWN CONTROL TYPE ----";
}
