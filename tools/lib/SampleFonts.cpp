#include "SampleData.h"

bool WriteSampleFonts(const std::filesystem::path&) { return true; }
