// The mixer model (see AudioMixer.h). Only the game's thread calls it.
#include "Platform/AudioMixer.h"

#include <algorithm>

#include "Platform/Audio.h"

namespace {

// Models a sound card's mixer as global data: a replaceable tree of lines and controls, plus one
// flat list holding the values of those controls. Calls that look up or fill in a line read the
// tree by destination and source. Value requests come in by control id, are checked against the
// layout, and then reach either the stored values or, for a bound control, the CD-line gain. The
// default model is built on the first device count or open if none was set before, so a caller
// starts with one of those.
struct ControlState {
    uint32_t destination = 0;
    int32_t source = -1;  // -1: the destination line itself
    uint32_t index = 0;   // in its line's control list
    std::vector<uint32_t> values;
};

// Stays true once any model is in place, so the default cannot overwrite one set earlier.
bool gModelSet = false;
PlatMixerModel gModel;
// Each entry holds indices into gModel, so the two must be replaced together. Id 0 is left free to
// mean no control.
std::vector<ControlState> gControls;  // control id - 1
uint32_t gOpenCount = 0;

// Packs both indices into one number: source 2 of destination 1 gives 0x10002, and destination 1
// itself gives 0x1FFFF.
uint32_t LineId(uint32_t destination, int32_t source) {
    return destination << 16 | (source < 0 ? 0xFFFFu : uint32_t(source));
}

// The pointer leads into gModel and is good only until the model is replaced.
const PlatMixerModelLine* FindLine(uint32_t destination, int32_t source) {
    if (destination >= gModel.destinations.size()) return nullptr;
    const auto& d = gModel.destinations[destination];
    if (source < 0) return &d.line;
    return uint32_t(source) < d.sources.size() ? &d.sources[size_t(source)] : nullptr;
}

// A plain control, or a multiple one with no items, still counts as one item, so its storage is
// never empty.
uint32_t ItemCount(const PlatMixerModelControl& c) {
    return (c.flags & PLAT_MIXER_CONTROL_MULTIPLE) && c.items > 0 ? c.items : 1;
}

void AddControls(uint32_t destination, int32_t source, const PlatMixerModelLine& line) {
    for (uint32_t i = 0; i < line.controls.size(); ++i) {
        ControlState state;
        state.destination = destination;
        state.source = source;
        state.index = i;
        // Sized by the line's channels, not by a later request: a stereo line with 3 items gets 6
        // zeros. A line with 0 channels is stored as having one.
        state.values.assign(size_t(std::max(line.channels, 1u)) * ItemCount(line.controls[i]), 0);
        gControls.push_back(std::move(state));
    }
}

void EnsureModel() {
    if (!gModelSet) PlatSetMixerModel(PlatDefaultMixerModel());
}

}  // namespace

struct PlatMixer {
    bool open = true;
};

// Control ids follow from the order of this tree: the speakers' volume becomes 1 and the CD volume
// 2. The speakers' volume keeps its own stored values and does not touch any gain.
PlatMixerModel PlatDefaultMixerModel() {
    PlatMixerModel model;
    PlatMixerModelDestination speakers;
    speakers.line.componentType = PLAT_MIXER_DST_SPEAKERS;
    speakers.line.name = "Speakers";
    speakers.line.controls.push_back(PlatMixerModelControl{});
    PlatMixerModelLine cd;
    cd.componentType = PLAT_MIXER_SRC_COMPACTDISC;
    cd.name = "CD Audio";
    PlatMixerModelControl volume;
    volume.binding = PlatMixerBinding::CdLineGain;
    cd.controls.push_back(volume);
    speakers.sources.push_back(cd);
    model.destinations.push_back(speakers);
    return model;
}

// Ids are dealt out in order, each destination's own controls before those of its sources. Ids and
// values from the previous model do not carry over.
void PlatSetMixerModel(const PlatMixerModel& model) {
    gModelSet = true;
    gModel = model;
    gControls.clear();
    for (uint32_t d = 0; d < gModel.destinations.size(); ++d) {
        AddControls(d, -1, gModel.destinations[d].line);
        for (uint32_t s = 0; s < gModel.destinations[d].sources.size(); ++s)
            AddControls(d, int32_t(s), gModel.destinations[d].sources[s]);
    }
}

uint32_t PlatMixerOpenCount() { return gOpenCount; }

uint32_t PlatMixerDeviceCount() {
    EnsureModel();
    return gModel.devices;
}

PlatMixer* PlatMixerOpen(uint32_t device) {
    EnsureModel();
    // A refused open leaves the count as it was, so only a successful one needs a close.
    if (device >= gModel.devices || gModel.openFails) return nullptr;
    ++gOpenCount;
    return new PlatMixer;
}

void PlatMixerClose(PlatMixer* mixer) {
    if (!mixer) return;
    --gOpenCount;
    delete mixer;
}

bool PlatMixerDestinationCount(PlatMixer* mixer, uint32_t* count) {
    if (!mixer || !count) return false;
    // Only device 0 has lines; the others (if a model names them) are empty.
    *count = uint32_t(gModel.destinations.size());
    return true;
}

// A destination reports source 0, just as its first source does; lineId and connections tell the
// two apart.
static void FillLine(uint32_t destination, int32_t source, const PlatMixerModelLine& m, PlatMixerLine* line) {
    line->destination = destination;
    line->source = source < 0 ? 0 : uint32_t(source);
    line->lineId = LineId(destination, source);
    line->componentType = m.componentType;
    line->channels = m.channels;
    line->connections = source < 0 ? uint32_t(gModel.destinations[destination].sources.size()) : 0;
    line->controls = uint32_t(m.controls.size());
    line->name = m.name;
}

bool PlatMixerGetDestination(PlatMixer* mixer, uint32_t destination, PlatMixerLine* line) {
    const PlatMixerModelLine* m = mixer && line ? FindLine(destination, -1) : nullptr;
    if (!m) return false;
    FillLine(destination, -1, *m, line);
    return true;
}

bool PlatMixerGetSource(PlatMixer* mixer, uint32_t destination, uint32_t source, PlatMixerLine* line) {
    const PlatMixerModelLine* m = mixer && line ? FindLine(destination, int32_t(source)) : nullptr;
    if (!m) return false;
    FillLine(destination, int32_t(source), *m, line);
    return true;
}

bool PlatMixerFindControl(PlatMixer* mixer, uint32_t lineId, uint32_t controlType, PlatMixerControl* control) {
    if (!mixer || !control) return false;
    for (uint32_t id = 1; id <= gControls.size(); ++id) {
        const ControlState& state = gControls[id - 1];
        if (LineId(state.destination, state.source) != lineId) continue;
        // The lookup cannot fail here, since the entries were built from this same model.
        const PlatMixerModelControl& m = FindLine(state.destination, state.source)->controls[state.index];
        if (m.controlType != controlType) continue;
        control->controlId = id;
        control->controlType = m.controlType;
        control->flags = m.flags;
        // A plain control reports 0 items, yet a value request for it must pass 1, as ItemCount
        // gives.
        control->items = m.flags & PLAT_MIXER_CONTROL_MULTIPLE ? m.items : 0;
        control->name = m.name;
        return true;
    }
    return false;
}

namespace {

// The control and its line's channel count, when the request fits its layout.
ControlState* CheckRequest(PlatMixer* mixer, uint32_t controlId, uint32_t channels, uint32_t items,
                           const void* values, uint32_t* lineChannels) {
    if (!mixer || !values || controlId == 0 || controlId > gControls.size()) return nullptr;
    ControlState& state = gControls[controlId - 1];
    const PlatMixerModelLine* line = FindLine(state.destination, state.source);
    // The same minimum of one channel as in AddControls, so the indices computed from it stay
    // inside the stored values.
    uint32_t lc = std::max(line->channels, 1u);
    // Either one channel or all of them: a stereo line takes 1 or 2 and refuses 3.
    if (channels != 1 && channels != lc) return nullptr;
    if (items != ItemCount(line->controls[state.index])) return nullptr;
    *lineChannels = lc;
    return &state;
}

PlatMixerBinding BindingOf(const ControlState& state) {
    return FindLine(state.destination, state.source)->controls[state.index].binding;
}

}  // namespace

bool PlatMixerGetValues(PlatMixer* mixer, uint32_t controlId, uint32_t channels, uint32_t items, uint32_t* values) {
    uint32_t lc = 0;
    ControlState* state = CheckRequest(mixer, controlId, channels, items, values, &lc);
    if (!state) return false;
    // Read from the gain at each call, so a change made directly through Audio.h shows here too.
    if (BindingOf(*state) == PlatMixerBinding::CdLineGain) {
        uint32_t left = 0, right = 0;
        PlatGetCdLineVolume(&left, &right);
        values[0] = left;
        if (channels > 1) values[1] = right;
        for (uint32_t c = 2; c < channels; ++c) values[c] = right;
        return true;
    }
    // The two strides differ: reading 3 items with one channel from a stereo line takes stored
    // values 0, 2 and 4.
    for (uint32_t i = 0; i < items; ++i)
        for (uint32_t c = 0; c < channels; ++c) values[i * channels + c] = state->values[i * lc + c];
    return true;
}

bool PlatMixerSetValues(PlatMixer* mixer, uint32_t controlId, uint32_t channels, uint32_t items,
                        const uint32_t* values) {
    uint32_t lc = 0;
    ControlState* state = CheckRequest(mixer, controlId, channels, items, values, &lc);
    if (!state) return false;
    if (BindingOf(*state) == PlatMixerBinding::CdLineGain) {
        // Larger values are cut to the top of the gain's range instead of being refused.
        uint32_t left = std::min<uint32_t>(values[0], 0xFFFF);
        uint32_t right = channels > 1 ? std::min<uint32_t>(values[1], 0xFFFF) : left;
        PlatSetCdLineVolume(left, right);
        return true;
    }
    // With one channel, each item's value is spread over the line: 5, 9 on a stereo control of 2
    // items is stored as 5, 5, 9, 9.
    for (uint32_t i = 0; i < items; ++i)
        for (uint32_t c = 0; c < lc; ++c) state->values[i * lc + c] = values[i * channels + (channels == 1 ? 0 : c)];
    return true;
}
