// The sprite sets the sample stages' enemies and allied units load: their character sets (the
// escort 65 of stage 1, the ally 30 and the commander 26 of stage 2 among them), the special-attack
// sets any enemy can use (types 1, 2 and 5 draw sets 5, 9 and 22), the boss flames and the
// script actors' sets of the sample scripts; the spell sheets of the sample casters' spells and
// the party's special-attack and casting sets.
#include "SampleData.h"
#include "SpellSheetWriter.h"
#include "StoryPictures.h"
#include "UnitSpriteWriter.h"

bool WriteSampleUnits(const std::filesystem::path& root) {
    bool ok = true;
    for (int type : {6, 20, 21, 22, 23, 26, 30, 65}) ok = ok && WriteCharSprites(root, type);
    for (int sprite : {5, 9, 22}) ok = ok && WriteSkillSprites(root, sprite);
    // The archer (type 6) of stage 1 casts its first spells and the skeleton (type 21) spell 3.
    for (int spell : {3, 16, 17, 44, 48}) ok = ok && WriteSpellSheetsOf(root, spell, 12);
    for (int sprite : {15, 16, 23}) ok = ok && WriteSkillSprites(root, sprite, 12);
    ok = ok && WriteKvs(root / "Common/Spr/devil0.kvs", FlameSpriteSet(8));
    ok = ok && WriteKvs(root / "Common/Spr/devil1.kvs", FlameSpriteSet(3));
    ok = ok && WriteActorSprites(root, 0);
    return ok;
}
