/*
 * Creates the root folder, then runs the sample writers in turn; the first failure skips the rest
 * and removes nothing already written.
 */
#include "SampleData.h"

#include "MovieWriter.h"

bool WriteSampleData(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) return false;
    return WriteSampleFonts(root) && WriteSamplePictures(root) && WriteSampleSounds(root) &&
           WriteSampleStages(root) && WriteSampleScripts(root) && WriteSampleUnits(root) &&
           WriteOpeningMovie(root);
}
