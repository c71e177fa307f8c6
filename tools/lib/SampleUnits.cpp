// The sprite sets the sample stages' enemies and allied units load: their character sets (the
// escort 65 of stage 1, the ally 30 and the commander 26 of stage 2 among them), the special-attack
// sets any enemy can use (types 1, 2 and 5 draw sets 5, 9 and 22), the boss flames and the
// script actors' sets of the sample scripts.
#include "SampleData.h"
#include "StoryPictures.h"
#include "UnitSpriteWriter.h"

bool WriteSampleUnits(const std::filesystem::path& root) {
    bool ok = true;
    for (int type : {20, 21, 22, 23, 26, 30, 65}) ok = ok && WriteCharSprites(root, type);
    for (int sprite : {5, 9, 22}) ok = ok && WriteSkillSprites(root, sprite);
    ok = ok && WriteKvs(root / "Common/Spr/devil0.kvs", FlameSpriteSet(8));
    ok = ok && WriteKvs(root / "Common/Spr/devil1.kvs", FlameSpriteSet(3));
    ok = ok && WriteActorSprites(root, 0);
    return ok;
}
