#include "SampleData.h"

bool WriteSampleStages(const std::filesystem::path&) { return true; }
