#include "SampleData.h"
#include "StageTree.h"

// Stages 1 to 7 of a new game's road (5 has no battle and is never played) have back-maps;
// stage 30 has none.
bool WriteSampleStages(const std::filesystem::path& root) {
    return WriteStageSceneFiles(root) && WriteStageFiles(root, 1) && WriteStageFiles(root, 2) &&
           WriteStageFiles(root, 3) && WriteStageFiles(root, 4) && WriteStageFiles(root, 6) &&
           WriteStageFiles(root, 7) && WriteStageFiles(root, 30);
}
