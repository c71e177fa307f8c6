/*
 * Declares two constant tables of fixed size, each row pairing a 32-bit mixer type code with its
 * text.
 */
#pragma once
// The tables behind LineTypeName and ControlTypeName.
#include <cstdint>

#include "Hardware/MixerBase.h"

struct MixerTypeName {
    uint32_t type;
    const char* name;
};

constexpr int LINE_TYPE_NAME_COUNT = 20;
constexpr int CONTROL_TYPE_NAME_COUNT = 30;
extern const MixerTypeName LineTypeNames[LINE_TYPE_NAME_COUNT];
extern const MixerTypeName ControlTypeNames[CONTROL_TYPE_NAME_COUNT];
