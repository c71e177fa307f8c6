#include "SampleData.h"

bool WriteSamplePictures(const std::filesystem::path&) { return true; }
