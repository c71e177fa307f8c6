// Turn phases: BattleMenu::AdvancePhase on a stage built by its stage script, with party,
// allied and enemy units placed by hand. The stage-end check runs its real rules: stage 10 has
// only the common ones, stage 21 is lost at turn 13, and an enemy stands unless a test says.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "Engine/Surface.h"
#include "Hardware/SoundManager.h"
#include "Stage/StageEnd.h"
#include "Stage/StageMap.h"
#include "Stage/TurnPhase.h"
#include "StageTestEnv.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"
#include "KvsWriter.h"
#include "WaveWriter.h"

namespace {

// Makes a default unit and hands it to the list through PushBack. The caller only borrows the
// returned pointer to fill in fields; no test deletes a unit itself.
template <typename Node>
Node* Append(OwningList<Node>& units) {
    auto* unit = new Node();
    units.PushBack(unit);
    return unit;
}

// Each test starts on turn 15 of stage 10 with one enemy standing and an empty party. A test adds
// units, sets gTurnPhase to the phase that is ending and calls AdvancePhase. Results are read from
// the globals, from the units and from the text trace kept by env.
class TurnPhaseTest : public testing::Test {
protected:
    void SetUp() override {
        // The script and sound files are written before the StageScript and SoundManager objects
        // are built.
        testsupport::WriteFile(env.root() / "Tavrenix/Script/script001.sct", std::string(4, '\0'));
        const WaveSpec waveSpec;
        ASSERT_TRUE(SaveWave(env.root() / "Common/sound/magic/s_heal.wav", waveSpec, WaveTone(waveSpec, 0.05, 440, 440, 0.5)));
        gStageScript = new StageScript(1, 0);
        // The test never creates a battle menu itself. It has to exist once the stage script is
        // built, and everything below goes through menu(), so a null pointer stops the test here.
        ASSERT_NE(gBattleMenu, nullptr);
        gStageScript->state = SCRIPT_BATTLE;
        gSoundManager = new SoundManager();
        // The map size bounds the camera. The camera test expects its far corner at this size less
        // a 640 by 480 view.
        gStageMap->pixelWidth = 30 * TILE_WIDTH;
        gStageMap->pixelHeight = 30 * TILE_HEIGHT;
        // The script was built with number 1, but the stage-end rules go by gStage, so it is set
        // separately. TearDown puts it back to 0 because the global outlives the test.
        gStage = 10;
        Append(gEnemyUnitGroup->units);  // the battle goes on while an enemy stands
        menu().turn = 15;
    }
    void TearDown() override {
        gStage = 0;
        delete gSoundManager;
        gSoundManager = nullptr;
        delete gStageScript;
        gStageScript = nullptr;
    }

    static BattleMenu& menu() { return *gBattleMenu; }
    // Places a member on a tile and sets the matching pixel position, which the effects and the
    // camera use. Tile (6, 6) gives x = 6 * 56 + 28 = 364 and y = 6 * 48 + 29 = 317.
    static PLNODE* AddMember(int32_t col, int32_t row) {
        PLNODE* unit = Append(gPartyUnitGroup->units);
        unit->col = col;
        unit->row = row;
        unit->x = col * TILE_WIDTH + 28;
        unit->y = row * TILE_HEIGHT + 29;
        return unit;
    }
    // Writes a picture below the test root and loads it back by a relative path, so the working
    // directory must be that root. Only the height matters to the caller: it decides how high the
    // regeneration number is placed.
    Surface* SpriteSetOfHeight(int32_t height) {
        EXPECT_TRUE(WriteKvs(env.root() / "Common/Char/ch001.kvs", KvsStrip('0', 40, height, 2)));
        return new Surface(".\\Common\\Char\\ch001.kvs", 1);
    }
    // The inspected and acting units that every phase change forgets.
    static void PointAtUnits(PLNODE* member, ENNODE* enemy) {
        menu().actingUnit = menu().hoveredAlly = menu().clickedAlly = member;
        menu().hoveredEnemy = menu().clickedEnemy = enemy;
        gPartyUnitGroup->selected = member;
        gAllyUnitGroup->current = member;
        gEnemyUnitGroup->current = enemy;
    }
    // Looks at the same eight pointers that PointAtUnits sets. A pointer added to one of the two
    // belongs in the other as well, or its reset goes untested.
    static bool PointersCleared() {
        return menu().actingUnit == nullptr && menu().hoveredAlly == nullptr && menu().clickedAlly == nullptr &&
               menu().hoveredEnemy == nullptr && menu().clickedEnemy == nullptr && gPartyUnitGroup->selected == nullptr &&
               gAllyUnitGroup->current == nullptr && gEnemyUnitGroup->current == nullptr;
    }

    // As a member, env is built before SetUp and destroyed after TearDown, so it is still there
    // while the script and sound manager are deleted.
    stagetest::StageEnv env;
};

TEST_F(TurnPhaseTest, PhasesCycleThroughTheBannersIntoANewTurn) {
    PLNODE* member = AddMember(5, 5);
    PLNODE* ally = Append(gAllyUnitGroup->units);
    ENNODE* enemy = Append(gEnemyUnitGroup->units);
    gTurnPhase = PHASE_PARTY;

    // Non-zero values are planted first, so that the zeros expected after the call prove a reset.
    gStageMap->showRange = 1;
    gStageMap->rangeType = 1;
    gBannerTime = 700;
    PointAtUnits(member, enemy);
    menu().AdvancePhase();
    EXPECT_EQ(gTurnPhase, PHASE_ALLY);
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    EXPECT_EQ(gStageMap->showRange, 0);
    EXPECT_EQ(gStageMap->rangeType, 0);
    EXPECT_EQ(gBannerTime, 0);
    EXPECT_TRUE(PointersCleared());

    ally->allyActed = 1;
    // The first phase change cleared the pointers, so they are set again to test this change on
    // its own.
    PointAtUnits(member, enemy);
    menu().AdvancePhase();
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY_BANNER);
    EXPECT_EQ(menu().menuState, MENU_PHASE_BANNER);
    EXPECT_EQ(ally->allyActed, 0);
    EXPECT_TRUE(PointersCleared());

    // A banner phase is left by the battle menu; ending it here changes nothing else.
    gBannerTime = 300;
    menu().AdvancePhase();
    EXPECT_EQ(gTurnPhase, PHASE_ENEMY_BANNER);
    EXPECT_EQ(gBannerTime, 0);

    gTurnPhase = PHASE_ENEMY;
    enemy->acted = 1;
    member->acted = 1;
    member->col = 7;  // moved this turn
    // The phase change raises the turn from 15 to 16, which equals this expiry, so the poison ends
    // at once.
    member->statusExpiry = 16;
    member->status = STATUS_POISON;
    menu().AdvancePhase();
    EXPECT_EQ(gTurnPhase, PHASE_PARTY_BANNER);
    EXPECT_EQ(menu().menuState, MENU_PHASE_BANNER);
    EXPECT_EQ(menu().turn, 16);
    EXPECT_EQ(enemy->acted, 0);
    EXPECT_EQ(member->acted, 0);
    EXPECT_EQ(member->undoCol, 7);
    EXPECT_EQ(member->status, STATUS_NONE) << "effects ending at the new turn expire";

    const std::string trace = env.Trace();
    const auto at = [&](const char* text) { return trace.find(text); };
    ASSERT_NE(at(" phase 1 15\n"), std::string::npos);
    EXPECT_LT(at(" phase 1 15\n"), at(" phase 3 15\n"));
    EXPECT_LT(at(" phase 3 15\n"), at(" phase 2 15\n"));
    EXPECT_LT(at(" phase 2 15\n"), at(" phase 4 16\n"));
    // A missing entry gives npos, the largest value, so the comparisons above would still pass if
    // only this last one were absent. Its turn is 16 because the count rises when the enemy phase
    // ends.
    EXPECT_NE(at(" phase 4 16\n"), std::string::npos);
}

TEST_F(TurnPhaseTest, StageEndFoundByTheFirstCheckStopsThePhaseChange) {
    PLNODE* member = AddMember(5, 5);
    gEnemyUnitGroup->units.Clear();  // every enemy down: the first check decides a victory
    for (uint8_t phase : {PHASE_PARTY, PHASE_ALLY, PHASE_ENEMY}) {
        // The pass before left the stage-sequence command and an idle menu behind. Both are set
        // back to other values, so that each phase has to produce the expected ones itself.
        gBattleCommand = BCMD_NONE;
        gTurnPhase = phase;
        gBannerTime = 700;
        menu().menuState = MENU_COMMAND;
        PointAtUnits(member, nullptr);
        gStageMap->showRange = 1;
        member->acted = 1;
        menu().AdvancePhase();
        EXPECT_EQ(gTurnPhase, PHASE_PARTY) << int(phase);
        EXPECT_EQ(menu().menuState, MENU_IDLE);
        EXPECT_EQ(menu().turn, 15);
        EXPECT_EQ(gBannerTime, 700);
        EXPECT_EQ(menu().actingUnit, member) << "nothing else is done";
        EXPECT_EQ(gStageMap->showRange, 0) << "the check hides the range";
        EXPECT_EQ(member->acted, 1);
        EXPECT_EQ(gBattleCommand, BCMD_STAGE_SEQUENCE);
        EXPECT_EQ(gEndCountdown, 2000);
    }
}

// The first check still sees turn 12 and lets the change go on; the second sees 13. The phase
// therefore stays PHASE_PARTY instead of becoming the banner, yet the member is refreshed and
// regenerates: 10 % of 95 is 9, so 10 HP become 19. The checkpoint at 13 also matches and sets the
// script running.
TEST_F(TurnPhaseTest, TurnRuleFiresAtTheSecondCheckAndTheNewTurnStillRuns) {
    // Stage 21 is lost at turn 13: turn 12's enemy phase ends and the second check decides.
    PLNODE* member = AddMember(5, 5);
    member->items[2] = 217;  // regenerates 10 % of HP and MP
    member->maxHp = 95;
    member->hp = 10;
    member->acted = 1;
    gStage = 21;
    menu().turn = 12;
    gStageScript->checkpointTurn = 13;
    gTurnPhase = PHASE_ENEMY;
    menu().AdvancePhase();
    EXPECT_TRUE(env.TraceHas(" stage-end defeat 30\n"));
    EXPECT_EQ(gStageEndKind, 9);
    EXPECT_EQ(menu().turn, 13);
    EXPECT_EQ(gTurnPhase, PHASE_PARTY) << "as the deciding check left it";
    EXPECT_EQ(menu().menuState, MENU_IDLE);
    EXPECT_EQ(member->acted, 0);
    EXPECT_EQ(member->hp, 19);
    EXPECT_EQ(gStageScript->state, SCRIPT_RUN);
}

TEST_F(TurnPhaseTest, WornItemsRegenerateThePartyOnly) {
    // 10 % of 95 HP is 9; the number rides h - 14 = 16 pixels higher on a 30-pixel sprite.
    PLNODE* healer = AddMember(2, 3);
    healer->items[2] = 217;  // HP 10, MP 10
    healer->maxHp = 95;
    healer->hp = 50;
    healer->maxMp = 47;
    healer->mp = 47;  // full: the sparkle and the sound still come
    healer->x = 100.7;
    healer->y = 200.2;
    healer->sprites = SpriteSetOfHeight(30);
    PLNODE* plain = AddMember(4, 4);
    plain->maxHp = 80;
    plain->hp = 20;
    PLNODE* full = AddMember(6, 6);
    // The two items add up to one number: 5 % and 5 % of 100 HP show as 10, even though HP is
    // already at its maximum.
    full->items[2] = full->items[3] = 27;  // HP 5 twice
    full->maxHp = 100;
    full->hp = 100;
    // This ally wears the healer's item and lacks HP, so only its group can keep it from
    // regenerating.
    PLNODE* ally = Append(gAllyUnitGroup->units);
    ally->items[2] = 217;
    ally->maxHp = 95;
    ally->hp = 10;

    gTurnPhase = PHASE_ENEMY;
    menu().AdvancePhase();
    EXPECT_EQ(healer->hp, 59);
    EXPECT_EQ(healer->mp, 47);
    EXPECT_EQ(plain->hp, 20);
    EXPECT_EQ(full->hp, 100);
    EXPECT_EQ(ally->hp, 10) << "allied units do not regenerate";

    const std::string trace = env.Trace();
    // The last value packs height and amount: 16 * 100000 + 20000 + 9 = 1620009. The position is
    // cut to whole pixels, 100.7 to 100. With no sprites the height is 0 - 14, giving -1400000 +
    // 20000 + 10 = -1379990 below.
    EXPECT_NE(trace.find(" effect 42 100 200 1620009\n"), std::string::npos) << trace;
    // The MP number carries no height: 10000 plus 10 % of 47, cut to 4.
    EXPECT_NE(trace.find(" effect 42 100 200 10004\n"), std::string::npos);
    // No sprite set: the number is placed as for a frame of height 0.
    EXPECT_NE(trace.find(" effect 42 364 317 -1379990\n"), std::string::npos);
    size_t sounds = 0;
    for (size_t at = trace.find(" sound 42\n"); at != std::string::npos; at = trace.find(" sound 42\n", at + 1)) ++sounds;
    // One sound for each effect: HP and MP for the healer, HP for the full member, none for the
    // plain member or the ally.
    EXPECT_EQ(sounds, 3u);
}

TEST_F(TurnPhaseTest, CheckpointTurnHandsTheStageBackToTheScript) {
    // Someone must be in the party, because an empty one loses at the first check while the script
    // is in SCRIPT_BATTLE.
    AddMember(1, 1);
    // The checkpoint is compared with the new turn: 15 becomes 16, so 16 matches, while 17 and 0
    // do not.
    for (auto [checkpoint, turn, state] : {std::tuple{16, 15, SCRIPT_RUN}, {17, 15, SCRIPT_BATTLE}, {0, 15, SCRIPT_BATTLE}}) {
        gStageScript->state = SCRIPT_BATTLE;
        gStageScript->checkpointTurn = checkpoint;
        menu().turn = turn;
        gTurnPhase = PHASE_ENEMY;
        menu().AdvancePhase();
        EXPECT_EQ(gStageScript->state, state) << checkpoint;
        EXPECT_EQ(menu().menuState, MENU_PHASE_BANNER) << "the banner stays set";
    }
}

// The camera is the member's position less half the view, 320 and 240, held inside the map. 1000
// gives 680; 100 would give -220 and stops at 0; 1650 would give 1330 and stops at 1680 - 640 =
// 1040.
TEST_F(TurnPhaseTest, NewTurnCentresTheCameraOnTheFirstMember) {
    struct Case {
        double x, y, cameraX, cameraY;
    } cases[] = {
        {1000, 700, 680, 460},
        {100, 50, 0, 0},
        {1650, 1400, 30 * TILE_WIDTH - 640, 30 * TILE_HEIGHT - 480},
    };
    PLNODE* first = AddMember(0, 0);
    AddMember(3, 3);  // only the first member of the list counts
    for (const Case& c : cases) {
        first->x = c.x;
        first->y = c.y;
        gTurnPhase = PHASE_ENEMY;
        menu().AdvancePhase();
        EXPECT_DOUBLE_EQ(gStageMap->cameraX, c.cameraX) << c.x;
        EXPECT_DOUBLE_EQ(gStageMap->cameraY, c.cameraY) << c.y;
    }
}

TEST_F(TurnPhaseTest, EmptyPartyLeavesTheCameraWhereItIs) {
    gStageScript->state = SCRIPT_RUN;  // in the battle an empty party has lost at the first check
    // Values that are neither 0 nor a map edge, so a camera reset or clamped by mistake would
    // show.
    gStageMap->cameraX = 123;
    gStageMap->cameraY = 45;
    gTurnPhase = PHASE_ENEMY;
    menu().AdvancePhase();
    EXPECT_EQ(gTurnPhase, PHASE_PARTY_BANNER);
    EXPECT_EQ(menu().turn, 16);
    EXPECT_DOUBLE_EQ(gStageMap->cameraX, 123);
    EXPECT_DOUBLE_EQ(gStageMap->cameraY, 45);
}

}  // namespace
