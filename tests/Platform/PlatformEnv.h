/*
 * Clears the listed variables and TAVRENIX_REGISTRY before applying the given ones, so nothing
 * inherited from the shell reaches a test; the destructor leaves them unset and does not bring
 * back earlier values.
 */
#pragma once
// Sets the layer's environment settings for one test and reloads them; restores on exit.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "Platform/Settings.h"

class PlatformEnv {
public:
    PlatformEnv(std::initializer_list<std::pair<std::string, std::string>> settings = {}) {
        for (const char* name : kNames) unsetenv(name);
        unsetenv("TAVRENIX_REGISTRY");
        for (const auto& [k, v] : settings) setenv(k.c_str(), v.c_str(), 1);
        // The reload comes last, since it has to see the finished environment.
        PlatReloadSettings();
    }
    ~PlatformEnv() {
        for (const char* name : kNames) unsetenv(name);
        unsetenv("TAVRENIX_REGISTRY");
        PlatReloadSettings();
    }
    PlatformEnv(const PlatformEnv&) = delete;
    PlatformEnv& operator=(const PlatformEnv&) = delete;

private:
    static constexpr const char* kNames[] = {
        "TAVRENIX_HEADLESS", "TAVRENIX_WINDOWED", "TAVRENIX_PIXEL_FORMAT", "TAVRENIX_FRAMES",
        "TAVRENIX_INPUT",    "TAVRENIX_DUMP",     "TAVRENIX_DUMP_FRAMES",  "TAVRENIX_SEED",
        "TAVRENIX_TRACE"};
};
