// The stage scripts of the sample tree, one for each sample stage: stages 1, 2, 7 and 30 set up
// the map, the units, the camera and a line of dialogue, run the battle until the stage ends
// and have its two outcome blocks; stages 3, 4 and 6 are short scenes on the road, without a
// battle, that hand the campaign on when their lines are over.
#include <cstdio>
#include <string>

#include "SampleData.h"
#include "ScriptAssembler.h"

namespace {

// Stage 1 (17 x 20 tiles): three party members and an escort against three enemies, an actor
// who walks off. The escort (type 65) walks the road east over the bridge to its goal at its end.
// The skeleton above the first member stands within its walk and reach in the first phase,
// its back to the party (a blow from behind never misses). The archer (type 6) in the west
// knows spells; the wolf in the south-east casts spell 3.
constexpr const char* kStage1 = R"(# stage 1
load_map 1
cd_track 4
add_party_unit 3 10 0 4
add_party_unit 3 12 1 4
add_party_unit 0 9 6 4
add_ally_unit 1 11 65 4  2 40 0 3  6 6 3 3 4  0 16 11 4 0 0
add_enemy_unit 3 7 23 1  1 20 0 3  8 4 3 3 4  0 0 0 1 0 0
add_enemy_unit 12 10 20 3  1 30 0 4  10 6 3 4 5  0 0 0 1 0 0
add_enemy_unit 13 12 21 3  1 26 30 4  9 5 3 4 6  1 0 0 3 3 0
add_actor 5 11 0 4
camera 103 110 2
wait_actors
say 0 2 0 0 "적이 다가온다.^모두 준비해라!#"
walk_actor 5 11 0 8 11 5
wait 500
pre_battle
battle 0
branch_a
say 0 2 0 1 "우리가 이겼다!#"
run
end
branch_b
say 0 2 1 1 "다음에는 지지 않겠어.#"
run
end
)";

// Stage 2 (12 x 20 tiles): a party member and an ally against an enemy and its commander
// (type 26, whose fall wins the stage); the battle hands the stage back at turn 3 for a line,
// then runs to its end.
constexpr const char* kStage2 = R"(# stage 2
load_map 2
cd_track 5
add_party_unit 2 4 0 2
add_ally_unit 4 4 30 2  2 40 10 4  8 8 4 4 4  0 0 0 4 0 0
add_enemy_unit 6 15 22 1  2 35 5 4  11 7 3 3 5  2 0 0 1 0 0
add_enemy_unit 8 17 26 1  3 50 5 3  12 8 3 3 4  3 0 0 1 0 0
camera 2 3 3
say 0 2 0 2 "이 길을 지나야 한다.#"
pre_battle
battle 3
say 0 2 0 0 "조금만 더 버텨라!#"
battle 0
branch_a
say 0 2 0 1 "길이 열렸다.#"
run
end
branch_b
say 0 2 0 3 "물러서자.#"
run
end
)";

// Stage 30 (12 x 10 tiles, no back-map): snow, a sound and a short wait before the battle.
constexpr const char* kStage30 = R"(# stage 30
load_map 30
cd_track 6
snow 40
add_party_unit 1 5 0 4
add_enemy_unit 9 5 23 3  3 50 10 3  12 9 4 5 4  0 0 0 1 0 0
camera 101 101 1
sound 36
say 0 2 0 0 "눈이 내린다.#"
wait 300
pre_battle
battle 0
branch_a
say 0 2 0 1 "눈 속의 싸움이 끝났다.#"
run
end
branch_b
say 0 2 0 3 "너무 춥다...#"
run
end
)";

// Stages 3, 4 and 6: the party on the road, a line, a pause, and on to the next stage.
constexpr const char* kStage3 = R"(# stage 3
load_map 3
cd_track 5
add_party_unit 4 7 0 4
add_party_unit 4 9 1 4
say 0 2 0 0 "강을 건너면 숲이다.#"
wait 400
end
)";

constexpr const char* kStage4 = R"(# stage 4
load_map 4
cd_track 6
add_party_unit 6 10 0 2
add_party_unit 7 10 2 2
say 0 2 0 2 "숲속은 조용하다.#"
wait 400
end
)";

constexpr const char* kStage6 = R"(# stage 6
load_map 6
cd_track 4
add_party_unit 3 5 0 4
add_party_unit 3 6 3 4
say 0 2 0 0 "마을이 보인다.#"
wait 400
end
)";

// Stage 7 (23 x 20 tiles): the first stage after a market; two members against three enemies.
constexpr const char* kStage7 = R"(# stage 7
load_map 7
cd_track 5
add_party_unit 4 9 0 4
add_party_unit 4 11 1 4
add_enemy_unit 16 9 20 3  3 40 0 4  12 7 3 4 5  2 0 0 1 0 0
add_enemy_unit 17 11 21 3  3 36 0 4  11 6 3 4 6  1 0 0 1 0 0
add_enemy_unit 18 10 22 3  4 44 5 4  13 8 3 3 5  0 0 0 1 0 0
say 0 2 0 0 "장비를 갖추었으니 싸우자!#"
pre_battle
battle 0
branch_a
say 0 2 0 1 "마을을 지켰다.#"
run
end
branch_b
say 0 2 0 3 "다시 준비하자.#"
run
end
)";

bool Write(const std::filesystem::path& root, const char* file, const char* text) {
    std::string error;
    if (WriteScriptFile(root / "Tavrenix" / "Script" / file, text, &error)) return true;
    std::fprintf(stderr, "%s: %s\n", file, error.c_str());
    return false;
}

}  // namespace

bool WriteSampleScripts(const std::filesystem::path& root) {
    return Write(root, "script001.sct", kStage1) && Write(root, "script002.sct", kStage2) &&
           Write(root, "script003.sct", kStage3) && Write(root, "script004.sct", kStage4) &&
           Write(root, "script006.sct", kStage6) && Write(root, "script007.sct", kStage7) &&
           Write(root, "script030.sct", kStage30);
}
