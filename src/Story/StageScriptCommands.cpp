// The twelve script commands. Each reads all its operands in every state and acts only while
// the state is below 30, so that the skipping states pass over whole blocks; the camera jump,
// the speed option, the choice marker and the CD track act in every state.
#include <algorithm>

#include "BattleUI/BattleEffects.h"
#include "Engine/Random.h"
#include "Hardware/CdPlayer.h"
#include "Hardware/SoundManager.h"
#include "Stage/ByteGrid.h"
#include "Stage/StageMap.h"
#include "Stage/StageSequence.h"
#include "Stage/StageView.h"
#include "Story/DialogueBox.h"
#include "Story/ScriptActors.h"
#include "Story/StageScript.h"
#include "Units/AllyUnitGroup.h"
#include "Units/CharacterTable.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/PartyUnitGroup.h"

namespace {

constexpr int32_t kActorSprites = 146;  // sprite ids 0 to 145
constexpr int32_t kExpressions = 10;
// Flakes live until the stage ends, so each snow command adds to those before it: at most one
// flake for every 5 x 5 cell of the view, however many commands a script holds.
constexpr int32_t kMaxSnowFlakes = (640 / 5) * (480 / 5);

int32_t SnowFlakes() {
    int32_t flakes = 0;
    for (const EFFECTNODE* effect : gBattleEffects->effects)
        if (effect->kind == FX_SNOW) ++flakes;
    return flakes;
}

// The operands of an enemy or allied unit, in file order.
struct UnitOperands {
    int32_t col, row, type, facing;
    int32_t v[15];  // level, HP, MP, movement, five statistics, drop item, goal column and row, AI, two skills
};

UnitOperands ReadUnit(ScriptBuffer* buffer) {
    UnitOperands u{};
    u.col = buffer->ReadU16();
    u.row = buffer->ReadU16();
    u.type = buffer->ReadU8();
    u.facing = buffer->ReadU8();
    for (int32_t& value : u.v) value = buffer->ReadU16();
    return u;
}

// Enemies and allies take the same operands.
template <class Group>
void AddUnitOf(Group* group, const UnitOperands& u) {
    group->AddUnit(u.col, u.row, u.type, u.facing, u.v[0], u.v[1], u.v[2], u.v[3], u.v[4], u.v[5], u.v[6], u.v[7],
                   u.v[8], u.v[9], u.v[10], u.v[11], u.v[12], u.v[13], u.v[14]);
}

// A tile on the loaded grids: no command writes or reads a grid outside it.
bool TileOnMap(int32_t col, int32_t row) {
    return gStageMap != nullptr && gStageMap->HasStage() && col >= 0 && row >= 0 &&
           col < GridCols(gStageMap->mapGrid) && row < GridRows(gStageMap->mapGrid) && gStageMap->InMap(col, row);
}

}  // namespace

bool StageScript::AcceptTile(uint16_t code, int32_t col, int32_t row) {
    if (TileOnMap(col, row)) return true;
    ScriptDiagnostic("%s: code %u at %u: tile (%d, %d) lies off the map", buffer->name.c_str(), code, tokenStart_, col,
                     row);
    return false;
}

bool StageScript::AcceptIndex(uint16_t code, const char* what, int32_t value, int32_t limit) {
    if (value >= 0 && value < limit) return true;
    ScriptDiagnostic("%s: code %u at %u: %s %d outside its table", buffer->name.c_str(), code, tokenStart_, what, value);
    return false;
}

void StageScript::CmdLoadMap(ScriptBuffer* buffer) {
    const int32_t map = buffer->ReadU16();
    if (state == SCRIPT_NEXT_SCENE) {
        gStageMap->LoadStage(map);
        state = SCRIPT_RUN;
        RunBlock();
        FinishBlock();
    } else if (state < SCRIPT_BRANCH_A) {
        gStageMap->LoadStage(map);
    }
}

void StageScript::CmdAddPartyUnit(ScriptBuffer* buffer) {
    const int32_t col = buffer->ReadU16();
    const int32_t row = buffer->ReadU16();
    const int32_t type = buffer->ReadU8();
    const int32_t facing = buffer->ReadU8();
    if (state >= SCRIPT_BRANCH_A) return;
    if (!AcceptTile(CMD_ADD_PARTY_UNIT, col, row)) return;
    if (RosterSlotOfType(type) < 0) {
        ScriptDiagnostic("%s: code 2 at %u: type %d has no roster slot", buffer->name.c_str(), tokenStart_, type);
        return;
    }
    gPartyUnitGroup->AddUnit(col, row, type, facing);
}

void StageScript::CmdAddEnemyUnit(ScriptBuffer* buffer) {
    const UnitOperands u = ReadUnit(buffer);
    if (state >= SCRIPT_BRANCH_A) return;
    // Enemies and allies share the sprite sets of types 0 to 144.
    if (!AcceptTile(CMD_ADD_ENEMY_UNIT, u.col, u.row) ||
        !AcceptIndex(CMD_ADD_ENEMY_UNIT, "type", u.type, CACHED_CHARACTER_TYPES))
        return;
    AddUnitOf(gEnemyUnitGroup, u);
}

void StageScript::CmdAddAllyUnit(ScriptBuffer* buffer) {
    const UnitOperands u = ReadUnit(buffer);
    if (state >= SCRIPT_BRANCH_A) return;
    if (!AcceptTile(CMD_ADD_ALLY_UNIT, u.col, u.row) ||
        !AcceptIndex(CMD_ADD_ALLY_UNIT, "type", u.type, CACHED_CHARACTER_TYPES))
        return;
    AddUnitOf(gAllyUnitGroup, u);
}

void StageScript::CmdMoveCamera(ScriptBuffer* buffer) {
    int32_t x = buffer->ReadU16();
    int32_t y = buffer->ReadU16();
    const uint8_t speed = buffer->ReadU8();
    StageMap& map = *gStageMap;
    if (x > 100 && y > 100) {
        // Both above 100: the camera jumps there, in every state, then glides to the same point.
        x -= 100;
        y -= 100;
        map.cameraX = x * 56 - 300;
        map.cameraY = y * 48 - 200;
        map.ClampCamera();
    }
    map.speedOption = speed;
    if (state < SCRIPT_BRANCH_A) SetCameraTarget(x * 56 - 300, y * 48 - 200);
}

void StageScript::CmdSay(ScriptBuffer* buffer) {
    const int32_t voice = buffer->ReadU16();
    int32_t layout = buffer->ReadU8();
    const int32_t speaker = buffer->ReadU8();
    const int32_t expression = buffer->ReadU8();
    const char* text = buffer->ReadString();
    if (layout > 40) {
        gDialogueBox->choiceMarker = 'c';  // the route question, whether or not it is shown
        layout = 2;
    }
    if (state >= SCRIPT_BRANCH_A) return;
    if (!AcceptIndex(CMD_SAY, "speaker", speaker, CHARACTER_TYPES) ||
        !AcceptIndex(CMD_SAY, "expression", expression, kExpressions)) {
        busy = 0;  // no line opens, so none will close
        return;
    }
    gDialogueBox->Say(voice, layout, speaker, expression, text);
}

void StageScript::CmdAddActor(ScriptBuffer* buffer) {
    const int32_t col = buffer->ReadU16();
    const int32_t row = buffer->ReadU16();
    const int32_t sprite = buffer->ReadU8();
    const int32_t facing = buffer->ReadU8();
    if (state >= SCRIPT_BRANCH_A) return;
    if (!AcceptTile(CMD_ADD_ACTOR, col, row) || !AcceptIndex(CMD_ADD_ACTOR, "sprite", sprite, kActorSprites)) return;
    gScriptActors->Add(col, row, sprite, facing);
}

void StageScript::CmdWalkActor(ScriptBuffer* buffer) {
    const int32_t col = buffer->ReadU16();
    const int32_t row = buffer->ReadU16();
    const int32_t sprite = buffer->ReadU8();
    const int32_t targetCol = buffer->ReadU16();
    const int32_t targetRow = buffer->ReadU16();
    const int32_t facing = buffer->ReadU8();
    if (state >= SCRIPT_BRANCH_A) return;
    // The path is traced back from the target through the stage's direction table.
    if (!AcceptTile(CMD_WALK_ACTOR, targetCol, targetRow) ||
        !AcceptIndex(CMD_WALK_ACTOR, "sprite", sprite, kActorSprites))
        return;
    gScriptActors->Walk(col, row, sprite, targetCol, targetRow, facing);
}

void StageScript::CmdAnimateActor(ScriptBuffer* buffer) {
    const int32_t col = buffer->ReadU16();
    const int32_t row = buffer->ReadU16();
    const int32_t sprite = buffer->ReadU8();
    const int32_t mode = buffer->ReadU8();
    const int32_t parameter = buffer->ReadU8();
    if (state >= SCRIPT_BRANCH_A) return;
    if (!AcceptIndex(CMD_ANIMATE_ACTOR, "sprite", sprite, kActorSprites)) return;
    gScriptActors->SetAnim(col, row, sprite, mode, parameter);
}

void StageScript::CmdPlaySound(ScriptBuffer* buffer) {
    const int8_t effect = static_cast<int8_t>(buffer->ReadU8());  // signed: 128 to 255 play nothing
    if (state >= SCRIPT_BRANCH_A || gSoundManager == nullptr) return;
    gSoundManager->Play(effect);
}

void StageScript::CmdStartSnow(ScriptBuffer* buffer) {
    const int32_t count = std::min<int32_t>(buffer->ReadU16(), kMaxSnowFlakes);
    if (state >= SCRIPT_BRANCH_A) return;
    const int32_t room = kMaxSnowFlakes - SnowFlakes();
    for (int32_t i = 0; i < std::min(count, room); ++i) {
        const int32_t y = Rand() % 480;  // y is drawn first
        const int32_t x = Rand() % 640;
        gBattleEffects->SpawnEffect(x, y, 0, FX_SNOW);
    }
}

void StageScript::CmdPlayCdTrack(ScriptBuffer* buffer) {
    const int32_t track = buffer->ReadU16();
    if (track == 0) return;  // keeps the current music
    gCdTrack = static_cast<uint8_t>(track);
    if (gCdPlayer != nullptr) gCdPlayer->PlayTrack(static_cast<uint32_t>(track));
    gCdElapsed = 0;
}
