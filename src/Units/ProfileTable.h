#pragma once
// The four Johab texts of each roster slot that a placed party member carries in its record.
constexpr int PROFILE_ROWS = 15;

struct ProfileRecord {
    const char* name;
    const char* className;
    const char* race;
    const char* profile;  // "^" breaks lines
};

extern const ProfileRecord ProfileTable[PROFILE_ROWS];
