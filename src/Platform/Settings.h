#pragma once
// The environment settings of the platform layer, read once on first use (see Headless.h).
#include <cstdint>
#include <optional>
#include <set>
#include <string>

enum class PlatFormatChoice { Rgb565, Rgb555, Bgr565 };

struct PlatSettings {
    bool headless = false;
    bool windowed = false;                // TAVRENIX_WINDOWED=1
    PlatFormatChoice pixelFormat = PlatFormatChoice::Rgb565;
    std::optional<uint32_t> frames;       // TAVRENIX_FRAMES
    std::string inputPath;                // TAVRENIX_INPUT
    std::string dumpDir;                  // TAVRENIX_DUMP
    std::set<uint32_t> dumpFrames;        // TAVRENIX_DUMP_FRAMES; empty = every frame
    std::optional<uint32_t> seed;         // TAVRENIX_SEED
    std::string tracePath;                // TAVRENIX_TRACE
};

const PlatSettings& PlatGetSettings();

// Reads the environment again and starts over: frame counter, scripted input, trace file,
// virtual clock, key and mouse state. For tests that change settings within one process.
void PlatReloadSettings();
