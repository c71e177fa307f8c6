#pragma once
// The sample data tree: a game data folder in the game's own formats and layout
// (".\Common\...", ".\Tavrenix\..."), with generated content of the project's own.
#include <filesystem>

// Each writer adds its files under root; false on failure.
bool WriteSampleFonts(const std::filesystem::path& root);     // font sheets
bool WriteSamplePictures(const std::filesystem::path& root);  // menus, title and scene pictures
bool WriteSaveScreenPictures(const std::filesystem::path& root);  // the save/load screen's five
bool WriteSampleSounds(const std::filesystem::path& root);    // effects, voices, music tracks
bool WriteSampleStages(const std::filesystem::path& root);    // stage pictures and grids
bool WriteSampleScripts(const std::filesystem::path& root);   // stage scripts
bool WriteSampleUnits(const std::filesystem::path& root);     // unit, special-attack and boss sprite sets

bool WriteSampleData(const std::filesystem::path& root);
