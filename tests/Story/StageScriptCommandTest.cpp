// The script commands: what each does, in which states, and the bounds they keep.
#include <gtest/gtest.h>

#include <cstdio>

#include "BattleUI/BattleEffects.h"
#include "Engine/Random.h"
#include "ScriptTestEnv.h"
#include "Story/DialogueBox.h"
#include "Story/ScriptActors.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CharacterTable.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

using scripttest::ScriptTest;

// Stage 1 is 17 x 20 tiles: the camera's range is 0..312 by 0..480.
TEST_F(ScriptTest, CameraJumpsWhenBothNumbersAreAbove100) {
    struct Case {
        const char* camera;
        int8_t state;
        double jumpX, jumpY;  // -1: no jump
        int32_t glideX, glideY;
        uint8_t speed;
    };
    const Case cases[] = {
        {"camera 105 103 2", SCRIPT_SETUP, 0, 0, 0, 0, 2},          // 5*56-300 and 3*48-200 are negative
        {"camera 100 150 1", SCRIPT_SETUP, -1, -1, 312, 480, 1},     // x 100: only the glide, to 5300
        {"camera 110 115 3", SCRIPT_SETUP, 260, 480, 260, 480, 3},   // 520 is lowered to the map's edge
        {"camera 110 115 3", SCRIPT_SKIP_TO_BATTLE, 260, 480, -1, -1, 3},  // a skip jumps, never glides
        {"camera 4 5 0", SCRIPT_BRANCH_A, -1, -1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + " in state " + std::to_string(c.state));
        StageScript& script = Start(std::string("load_map 1\n") + c.camera + "\n");
        Frame();
        StageMap& map = *gStageMap;
        map.cameraX = map.cameraY = 77;
        map.targetX = map.targetY = -1;
        map.speedOption = 9;
        gBattleCommand = BCMD_NONE;
        script.state = c.state;
        Frame();
        EXPECT_EQ(map.cameraX, c.jumpX < 0 ? 77 : c.jumpX);
        EXPECT_EQ(map.cameraY, c.jumpY < 0 ? 77 : c.jumpY);
        EXPECT_EQ(map.targetX, c.glideX);
        EXPECT_EQ(map.targetY, c.glideY);
        EXPECT_EQ(gBattleCommand, c.glideX < 0 ? BCMD_NONE : BCMD_CAMERA_GLIDE);
        EXPECT_EQ(map.speedOption, c.speed);  // stored in every state
    }
}

TEST_F(ScriptTest, CameraStaysOnTheMapBeforeAMapAndAcrossMapChanges) {
    // A jump before any map, then a jump to stage 1's far corner (312, 480) and a change to
    // stage 30, whose largest camera is (32, 0).
    Start("camera 150 150 0\nload_map 1\ncamera 117 120 0\nload_map 30\n");
    for (int frame = 0; frame < 6; ++frame) {
        Frame();
        const StageMap& map = *gStageMap;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_GE(map.cameraX, 0);
        EXPECT_GE(map.cameraY, 0);
        EXPECT_LE(map.cameraX, map.MaxCameraX());
        EXPECT_LE(map.cameraY, map.MaxCameraY());
        EXPECT_LE(map.targetX, map.MaxCameraX());
        EXPECT_LE(map.targetY, map.MaxCameraY());
    }
    EXPECT_EQ(gStageMap->pixelWidth, 672);
    EXPECT_EQ(gStageMap->cameraX, 32);
    EXPECT_EQ(gStageMap->cameraY, 0);
}

TEST_F(ScriptTest, SayShowsTheLineOnlyBelowState30) {
    struct Case {
        const char* say;
        int8_t state;
        bool shown;
        int32_t layout;
        uint8_t marker;
    };
    const Case cases[] = {
        {"say 0 40 3 2 \"a#\"", SCRIPT_RUN, true, 2, 0},  // stored as 40, then drawn in the bottom layout
        {"say 0 41 3 2 \"a#\"", SCRIPT_RUN, true, 2, 'c'},  // the route question, in layout 2
        {"say 0 41 3 2 \"a#\"", SCRIPT_BRANCH_B, false, 0, 'c'},  // the marker is set even when skipped
        {"say 0 2 200 0 \"a#\"", SCRIPT_RUN, false, 0, 0},         // no such speaker
        {"say 0 2 3 10 \"a#\"", SCRIPT_RUN, false, 0, 0},          // no such expression
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.say);
        StageScript& script = Start(std::string(c.say) + "\nsound 1\n");
        script.state = c.state;
        Frame();
        EXPECT_EQ(gDialogueBox->lineText != nullptr, c.shown);
        if (c.shown) {
            EXPECT_STREQ(gDialogueBox->lineText, "a#");
        }
        EXPECT_EQ(gDialogueBox->layout, c.layout);
        EXPECT_EQ(gDialogueBox->choiceMarker, c.marker);
        EXPECT_EQ(script.busy, c.shown ? 1 : 0);  // a shown line holds the script until it closes
        EXPECT_EQ(TraceHas("outside its table"), !c.shown && c.state < SCRIPT_BRANCH_A);
        if (c.shown) {
            Frame();
            EXPECT_EQ(script.busy, 1);
            gDialogueBox->choiceMarker = 0;  // the route question has tests of its own
            Frame(16, true);
            EXPECT_EQ(script.busy, 0);
        }
        Frame();
        EXPECT_EQ(script.buffer->pos, script.buffer->size);  // nothing holds the script
    }
}

TEST_F(ScriptTest, UnitsGoOnTheirTilesWithTheirSidesMark) {
    ASSERT_LT(RosterSlotOfType(120), 0);
    Start(
        "load_map 1\n"
        "add_party_unit 2 3 0 4\n"
        "add_enemy_unit 5 6 20 3 4 30 5 4 10 6 3 4 5 7 1 2 3 31 0\n"
        "add_ally_unit 7 8 30 2 2 0 0 4 8 8 4 4 4 9 0 0 0 12 13\n"
        "add_party_unit 17 3 1 4\n"     // column 17 is off the 17-column map
        "add_enemy_unit 1 20 20 3 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"  // row 20 too
        "add_party_unit 4 4 120 4\n"    // a type without a roster slot
        "add_ally_unit 4 5 145 4 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"   // type 145 has no shared sprite set
        "add_actor 40 1 3 2\n"
        "add_actor 1 1 146 2\n"
        "walk_actor 0 0 3 1 99 0\n"
        "add_actor 1 1 3 2\n");
    Frames(12);
    ASSERT_NE(gPartyUnitGroup->units.head->next, gPartyUnitGroup->units.head);
    const LPPLNODE member = gPartyUnitGroup->units.head->next;
    EXPECT_EQ(member->next, gPartyUnitGroup->units.head);
    EXPECT_EQ(member->col, 2);
    EXPECT_EQ(member->row, 3);
    EXPECT_EQ(member->facing, 4);
    EXPECT_EQ(gStageMap->mapGrid[3][2], 1 + OCCUPY_PARTY);

    const LPENNODE enemy = gEnemyUnitGroup->units.head->next;
    ASSERT_NE(enemy, gEnemyUnitGroup->units.head);
    EXPECT_EQ(enemy->next, gEnemyUnitGroup->units.head);
    EXPECT_EQ(enemy->type, 20);
    EXPECT_EQ(enemy->maxHp, 30);
    EXPECT_EQ(enemy->dropItem, 7);
    EXPECT_EQ(enemy->goalCol, 1);
    EXPECT_EQ(enemy->goalRow, 2);
    EXPECT_EQ(enemy->aiType, 3);
    EXPECT_EQ(enemy->skills[0], 31);
    EXPECT_EQ(enemy->skills[1], 84);  // skill 2 is 0
    EXPECT_EQ(gStageMap->mapGrid[6][5], 1 + OCCUPY_ENEMY);

    const LPPLNODE ally = gAllyUnitGroup->units.head->next;
    ASSERT_NE(ally, gAllyUnitGroup->units.head);
    EXPECT_EQ(ally->next, gAllyUnitGroup->units.head);
    EXPECT_EQ(ally->hp, 1);       // HP 0 becomes 1
    EXPECT_EQ(ally->aiType, 4);   // AI 0 becomes 4 for allies
    EXPECT_EQ(ally->skills[1], 13);
    EXPECT_EQ(gStageMap->mapGrid[8][7], 1 + OCCUPY_ALLY);

    // Only the last actor is on the map and in the table.
    ACTORNODE* actor = gScriptActors->actors.head->next;
    ASSERT_NE(actor, gScriptActors->actors.head);
    EXPECT_EQ(actor->next, gScriptActors->actors.head);
    EXPECT_EQ(actor->col, 1);
    EXPECT_EQ(actor->row, 1);

    const std::string trace = Trace();
    for (const char* error : {"code 2 at 88: tile (17, 3) lies off the map", "code 3 at 96: tile (1, 20) lies off the map",
                              "code 2 at 134: type 120 has no roster slot", "code 4 at 142: type 145 outside its table",
                              "code 7 at 180: tile (40, 1) lies off the map", "code 7 at 188: sprite 146 outside its table",
                              "code 8 at 196: tile (1, 99) lies off the map"})
        EXPECT_NE(trace.find(error), std::string::npos) << error << "\n" << trace;
}

TEST_F(ScriptTest, SoundSnowAndMusic) {
    StageScript& script = Start("snow 2\ncd_track 9\ncd_track 0\nsnow 1\n");
    Srand(5);
    Frame();
    Srand(5);
    for (int i = 0; i < 2; ++i) {
        const int32_t y = Rand() % 480;  // y is drawn first
        const int32_t x = Rand() % 640;
        for (int draw = 0; draw < 3; ++draw) Rand();  // the flake's cell and drift
        char line[64];
        std::snprintf(line, sizeof line, " effect %d %d %d 0\n", FX_SNOW, x, y);
        EXPECT_TRUE(TraceHas(line)) << line;
    }
    Frames(2);
    EXPECT_EQ(gCdTrack, 9);  // track 0 keeps the music
    EXPECT_EQ(gCdElapsed, 0u);
    script.state = SCRIPT_BRANCH_A;  // a skipped snow spawns nothing
    const auto effects = [this] {
        const std::string trace = Trace();
        int count = 0;
        for (std::size_t at = trace.find(" effect "); at != std::string::npos; at = trace.find(" effect ", at + 1)) ++count;
        return count;
    };
    const int before = effects();
    Frame();
    EXPECT_EQ(script.buffer->pos, script.buffer->size);
    EXPECT_EQ(effects(), before);
}

// Flakes never end, so the commands of a script, in play and in a seek, together spawn no more
// than one flake for each 5 x 5 cell of the view (128 x 96).
TEST_F(ScriptTest, SnowStopsAtAFlakeForEachCellOfTheView) {
    const auto flakes = [] {
        int count = 0;
        for (const EFFECTNODE* effect : gBattleEffects->effects) count += effect->kind == FX_SNOW ? 1 : 0;
        return count;
    };
    Start("snow 40\nsnow 12000\nsnow 65535\nsnow 3\n");
    const int expected[] = {40, 12040, 12288, 12288};
    for (int count : expected) {
        Frame();
        EXPECT_EQ(flakes(), count);
    }
    StartInput("");
    Start("snow 65535\nsnow 65535\nbattle 0\n", 1, 1);  // a loaded game's seek spawns them too
    EXPECT_EQ(flakes(), 12288);
}

}  // namespace
