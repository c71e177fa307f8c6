#include "SampleData.h"

bool WriteSampleScripts(const std::filesystem::path&) { return true; }
