#include "SampleData.h"
#include "StageTree.h"

// Stage 1 and 2 have back-maps; stage 30 has none.
bool WriteSampleStages(const std::filesystem::path& root) {
    return WriteStageSceneFiles(root) && WriteStageFiles(root, 1) && WriteStageFiles(root, 2) &&
           WriteStageFiles(root, 30);
}
