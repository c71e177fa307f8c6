// Unit records as a save file carries them, then a combat between them. The input is
//   selector, parameter, frames, then records: a tag (0 party member, 1 allied unit, 2 enemy,
//   by its value mod 3) followed by the record's file form (904 or 336 bytes), up to eight.
// Each record goes through the record codec and its validation against the stage's map, as a
// save load does, and the groups restore the valid ones onto sample stage 1. The selector's low
// three bits pick the combat between the first units restored: a weapon attack party on enemy,
// ally on enemy, enemy on the player's side, enemy on enemy, player's side on player's side, a
// party special attack, an enemy special attack, or a spell's strike; its next two bits the
// difficulty. The frames byte picks the phase (bits 0-1), whether the player holds the button
// (bit 2), whether a script then adds a late party member (bit 3) and how many stage frames
// the groups run (bits 4-7).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "BattleUI/BattleEffects.h"
#include "BattleUI/BattleMenu.h"
#include "BattleUI/BattleNotices.h"
#include "BattleUI/BattleUiReset.h"
#include "BattleUI/CharInfoScreen.h"
#include "BattleUI/MagicEffects.h"
#include "Engine/Display.h"
#include "Engine/FrameClock.h"
#include "Engine/GameState.h"
#include "Engine/InputState.h"
#include "Engine/Random.h"
#include "FuzzFile.h"
#include "FuzzTree.h"
#include "Platform/Settings.h"
#include "SampleData.h"
#include "Stage/BattleCommand.h"
#include "Stage/DrawQueue.h"
#include "Stage/StageMap.h"
#include "Stage/StageReset.h"
#include "Stage/StageScene.h"
#include "Stage/StageView.h"
#include "Stage/TurnPhase.h"
#include "StageTree.h"
#include "UnitSpriteWriter.h"
#include "Story/DialogueBox.h"
#include "Story/SaveState.h"
#include "Story/StageScript.h"
#include "Story/TitleMenu.h"
#include "Units/AllyUnitGroup.h"
#include "Units/AttackResolution.h"
#include "Units/CharacterTable.h"
#include "Units/CombatAccess.h"
#include "Units/CombatModifiers.h"
#include "Units/EnemyUnitGroup.h"
#include "Units/MagicTable.h"
#include "Units/PartyData.h"
#include "Units/PartyUnitGroup.h"
#include "Units/RecordCodec.h"
#include "Units/UnitBusy.h"

namespace {

constexpr int kStage = 1;  // the sample tree's stage 1, 17 x 20 tiles
constexpr std::size_t kMaxRecords = 8;

enum Combat : uint8_t {
    COMBAT_PARTY_ON_ENEMY,
    COMBAT_ALLY_ON_ENEMY,
    COMBAT_ENEMY_ON_PLAYER,
    COMBAT_ENEMY_ON_ENEMY,
    COMBAT_PLAYER_ON_PLAYER,
    COMBAT_PARTY_SKILL,
    COMBAT_ENEMY_SKILL,
    COMBAT_SPELL,
};

enum RecordTag : uint8_t { TAG_PARTY, TAG_ALLY, TAG_ENEMY };

std::filesystem::path gTree;

// Every unit restored reads its character set, which dominates an input's time: the run gives
// every type a set of the character layout's frame count and height (what the rules and the
// drawing read of it) but two pixels wide.
bool WriteSlimCharacterSets() {
    bool ok = true;
    for (int type = 0; type < CACHED_CHARACTER_TYPES && ok; ++type) {
        KvsSpriteSet set = KvsStrip('1', 2, kCharFrameHeight, kCharFrameCount, 1, kCharFrameHeight - 2);
        std::fill(set.pixels.begin(), set.pixels.end(), CharBodyColour565(type));
        char name[32];
        std::snprintf(name, sizeof name, "ch%03d.kvs", type);
        ok = WriteKvs(gTree / "Common/Char" / name, set);
    }
    return ok;
}

// The game reads its files relative to the working folder: the process works in a data tree of
// its own (FuzzTree.h), with the sample stages and either the sample scripts or slim sprites.
void MakeTree(bool scripts) {
    gTree = MakeFuzzTree("units");
    bool ok = WriteStageSceneFiles(gTree) && WriteSampleStages(gTree) && WriteSampleUnits(gTree);
    if (scripts) {
        ok = ok && WriteSampleScripts(gTree);
    } else {
        ok = ok && WriteSlimCharacterSets();
    }
    if (!ok) {
        std::fprintf(stderr, "UnitRecordFuzz: the sample tree could not be written\n");
        std::exit(1);
    }
}

void StartHeadless() {
    setenv("TAVRENIX_HEADLESS", "1", 1);
    unsetenv("TAVRENIX_TRACE");
    PlatReloadSettings();
    if (InitDisplay(640, 480, 16) != 1) {
        std::fprintf(stderr, "UnitRecordFuzz: no headless display\n");
        std::exit(1);
    }
}

void ResetBattleGlobals() {
    ResetStageGlobals();
    gBattleCommand = BCMD_NONE;
    gZoomState = ZOOM_OFF;
    gSpellSnapshotPending = 0;
    gTurnPhase = PHASE_PARTY;
    gStage = kStage;
    gAltCostume = 0;
    gDifficulty = 2;
    gLastHitValue = 1.0;
    gMouseLeft = gMouseRight = gMouseLeftPrev = gMouseRightPrev = 0;
    gGold = gGoldBackup = 0;
    gCorpseCount = gCorpseLoadCount = 0;
    gLevelUpX = gLevelUpY = 0;
    InitPartyRoster();
}

// ---- seeds: the sample stages' units, from their scripts, through the record codec ----

std::vector<uint8_t> Tagged(RecordTag tag, std::span<const uint8_t> record) {
    std::vector<uint8_t> out{tag};
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

struct SampleRecords {
    std::vector<std::vector<uint8_t>> party, allies, enemies;
};

// Runs the stage's script to its armed battle, a click closing each dialogue line, and takes
// its units as a save would.
void GatherStageRecords(int32_t stage, SampleRecords& out) {
    ResetBattleGlobals();
    gStage = stage;
    gNextStage = stage + 1;
    gFrameDelta = 16;
    gStageScript = new StageScript(stage, 0);
    for (int frame = 0; frame < 2000 && !(gStageScript->state == SCRIPT_PRE_BATTLE && gStageScript->battleReady != 0);
         ++frame) {
        gMouseLeftPrev = gMouseLeft;
        gMouseLeft = gDialogueBox != nullptr && gDialogueBox->active != 0 && frame % 8 == 0 ? 1 : 0;
        gStageScript->Frame();
    }
    gMouseLeft = gMouseLeftPrev = 0;
    const SaveData save = GatherSave();
    for (const PLNODE& unit : save.party) out.party.push_back(Tagged(TAG_PARTY, EncodeUnitRecord(unit)));
    for (const PLNODE& unit : save.allies) out.allies.push_back(Tagged(TAG_ALLY, EncodeUnitRecord(unit)));
    for (const ENNODE& unit : save.enemies) out.enemies.push_back(Tagged(TAG_ENEMY, EncodeEnemyRecord(unit)));
    delete gStageScript;
    gStageScript = nullptr;
}

std::vector<uint8_t> Seed(uint8_t selector, uint8_t parameter, uint8_t frames,
                          const std::vector<const std::vector<uint8_t>*>& records) {
    std::vector<uint8_t> out{selector, parameter, frames};
    for (const std::vector<uint8_t>* record : records) out.insert(out.end(), record->begin(), record->end());
    return out;
}

void WriteSeeds() {
    MakeTree(true);
    std::filesystem::current_path(gTree);
    StartHeadless();
    SampleRecords r;
    GatherStageRecords(1, r);
    GatherStageRecords(2, r);
    if (r.party.size() < 2 || r.allies.empty() || r.enemies.size() < 2) {
        std::fprintf(stderr, "UnitRecordFuzz: the sample stages gave too few units\n");
        std::exit(1);
    }
    const auto* p0 = &r.party[0];
    const auto* p1 = &r.party[1];
    const auto* a0 = &r.allies[0];
    const auto* e0 = &r.enemies[0];
    const auto* e1 = &r.enemies[1];
    // Selector: combat in bits 0-2, difficulty - 1 in bits 3-4. Frames: phase in bits 0-1, the
    // held button 4, the late member 8, the count in the high four bits.
    WriteFuzzSeed("party-on-enemy", Seed(COMBAT_PARTY_ON_ENEMY | 1 << 3, 0, 0x20, {p0, e0}));
    WriteFuzzSeed("ally-on-enemy", Seed(COMBAT_ALLY_ON_ENEMY | 2 << 3, 2, 0x21, {a0, e0, p0}));
    WriteFuzzSeed("enemy-on-party", Seed(COMBAT_ENEMY_ON_PLAYER | 3 << 3, 1, 0x42, {e1, p0, a0}));
    WriteFuzzSeed("enemy-on-enemy", Seed(COMBAT_ENEMY_ON_ENEMY | 1 << 3, 0, 0x32, {e0, e1, p1}));
    WriteFuzzSeed("party-on-party", Seed(COMBAT_PLAYER_ON_PLAYER, 1, 0x10, {p0, p1, e0}));
    WriteFuzzSeed("party-skill", Seed(COMBAT_PARTY_SKILL | 1 << 3, 62, 0x20, {p1, e1}));
    WriteFuzzSeed("enemy-skill", Seed(COMBAT_ENEMY_SKILL | 2 << 3, 3, 0x22, {e0, p0}));
    WriteFuzzSeed("spell-on-enemy", Seed(COMBAT_SPELL | 1 << 3, 16, 0x10, {p0, e0, e1}));
    WriteFuzzSeed("spell-on-party", Seed(COMBAT_SPELL | 1 << 3, 3 | 0x80, 0x12, {e0, p0}));
    WriteFuzzSeed("bars-held", Seed(COMBAT_ENEMY_ON_PLAYER | 1 << 3, 0, 0x86, {e0, a0, p0}));
    WriteFuzzSeed("late-member", Seed(COMBAT_PARTY_ON_ENEMY | 1 << 3, 1, 0x28, {p0, e1}));
    std::vector<const std::vector<uint8_t>*> everyone;
    for (const auto* group : {&r.party, &r.allies, &r.enemies})
        for (const auto& record : *group)
            if (everyone.size() < kMaxRecords) everyone.push_back(&record);
    WriteFuzzSeed("whole-stages", Seed(COMBAT_ENEMY_ON_PLAYER | 1 << 3, 0, 0xF2, everyone));
    ShutdownDisplay();
}

// ---- the fuzzing run: one stage map for the whole run, fresh groups and battle per input ----

std::vector<int8_t> gMapCells;  // the stage's grid as loaded, without units

void SaveMapCells() {
    const StageMap& map = *gStageMap;
    for (int32_t r = 0; r < map.rows; ++r)
        for (int32_t c = 0; c < map.cols; ++c) gMapCells.push_back(map.mapGrid[r][c]);
}

void RestoreMapCells() {
    StageMap& map = *gStageMap;
    std::size_t i = 0;
    for (int32_t r = 0; r < map.rows; ++r) {
        for (int32_t c = 0; c < map.cols; ++c) {
            map.mapGrid[r][c] = gMapCells[i++];
            map.directionTable[r][c] = 0;
            map.usedSpTable[r][c] = 0;
        }
    }
}

// The battle menu and the battle effects load many pictures: they are built once, and each input
// starts them where a new stage's would start.
void ResetBattleMenu(BattleMenu& menu) {
    menu.cursorShape = CURSOR_ARROW;
    menu.turn = 1;
    menu.cursorX = 300;
    menu.cursorY = 240;
    menu.holdTime = 0;
    menu.noticeKind = 0;
    menu.noticeTime = 0;
    menu.actingUnit = nullptr;
    menu.hoveredAlly = menu.clickedAlly = nullptr;
    menu.hoveredEnemy = menu.clickedEnemy = nullptr;
    menu.destRect = menu.sourceRect = {};
    menu.Reset();
}

void ResetBattleEffects(BattleEffects& effects) {
    effects.RemoveAll();
    effects.ClearCorpses();
    effects.itemEffectPending = 0;
    effects.castState = CAST_IDLE;
}

void BuildBattle() {
    CreateDrawQueue();
    ResetBattleMenu(*gBattleMenu);
    ResetBattleEffects(*gBattleEffects);
    gPartyUnitGroup = new PartyUnitGroup();
    gEnemyUnitGroup = new EnemyUnitGroup();
    gAllyUnitGroup = new AllyUnitGroup();
    gMagicEffects = new MagicEffects();
}

template <class T>
void Drop(T*& pointer) {
    delete pointer;
    pointer = nullptr;
}

// Enemies first, as the stage tests take a battle down; each pointer is cleared as its object
// goes, so the later teardowns find only what still exists.
void TearDownBattle() {
    Drop(gEnemyUnitGroup);
    Drop(gAllyUnitGroup);
    Drop(gPartyUnitGroup);
    Drop(gMagicEffects);
    gBattleEffects->RemoveAll();
    DestroyDrawQueue();  // the effects' draws queued for a next frame
}

struct Restored {
    std::vector<LPPLNODE> party, allies;
    std::vector<LPENNODE> enemies;
};

// The records of the input, decoded, checked against the map and restored as a save load does.
Restored RestoreRecords(std::span<const uint8_t> bytes) {
    Restored out;
    const MapBounds bounds = CurrentMapBounds();
    std::size_t at = 0;
    for (std::size_t n = 0; n < kMaxRecords && at < bytes.size(); ++n) {
        const auto tag = static_cast<RecordTag>(bytes[at++] % 3);
        const std::size_t size = tag == TAG_ENEMY ? ENNODE_FILE_SIZE : PLNODE_FILE_SIZE;
        if (bytes.size() - at < size) break;
        const std::span<const uint8_t> record = bytes.subspan(at, size);
        at += size;
        if (tag == TAG_ENEMY) {
            ENNODE unit;
            if (!DecodeEnemyRecord(record, unit) || !IsValidEnemyRecord(unit, bounds)) continue;
            if (gEnemyUnitGroup->RestoreUnit(unit)) out.enemies.push_back(gEnemyUnitGroup->units.First());
        } else {
            PLNODE unit;
            if (!DecodeUnitRecord(record, unit)) continue;
            if (tag == TAG_PARTY) {
                if (!IsValidPartyRecord(unit, bounds)) continue;
                if (LPPLNODE member = gPartyUnitGroup->RestoreUnit(unit)) out.party.push_back(member);
            } else {
                if (!IsValidAllyRecord(unit, bounds)) continue;
                if (gAllyUnitGroup->RestoreUnit(unit)) out.allies.push_back(gAllyUnitGroup->units.First());
            }
        }
    }
    return out;
}

// The unit that attacks or is struck: the n-th restored one, or null.
template <class Node>
Node* Pick(const std::vector<Node*>& units, std::size_t n) {
    return n < units.size() ? units[n] : nullptr;
}

LPPLNODE PlayerSide(const Restored& r, std::size_t n) {
    if (n < r.party.size()) return r.party[n];
    return Pick(r.allies, n - r.party.size());
}

int8_t WeaponKind(uint8_t parameter) {
    static const int8_t kinds[] = {ATTACK_ORDERED, ATTACK_COUNTER, ATTACK_COMPUTER};
    return kinds[parameter % 3];
}

// Every swing of a weapon attack that the set-up decided, as the unit updates run them.
template <class Att, class Def>
void Swing(Att* a, Def* d, int8_t kind, int32_t (*prepare)(Att*, Def*, int8_t),
           int32_t (*resolve)(Att*, Def*, int8_t)) {
    if (a == nullptr || d == nullptr) return;
    prepare(a, d, kind);
    for (int swing = 0; swing < 3 && combat::SwingIndex(*a) <= combat::SwingCount(*a); ++swing) {
        resolve(a, d, kind);
        ++combat::SwingIndex(*a);
    }
}

void RunCombat(uint8_t combat, uint8_t parameter, const Restored& r) {
    const int8_t kind = WeaponKind(parameter);
    switch (combat) {
    case COMBAT_PARTY_ON_ENEMY:
        Swing(PlayerSide(r, 0), Pick(r.enemies, 0), kind, PrepareAttackPlEn, ResolveAttackPlEn);
        break;
    case COMBAT_ALLY_ON_ENEMY:
        Swing(Pick(r.allies, 0), Pick(r.enemies, 0), kind, PrepareAttackPlEn, ResolveAttackPlEn);
        break;
    case COMBAT_ENEMY_ON_PLAYER:
        Swing(Pick(r.enemies, 0), PlayerSide(r, 0), kind, PrepareAttackEnPl, ResolveAttackEnPl);
        break;
    case COMBAT_ENEMY_ON_ENEMY:
        Swing(Pick(r.enemies, 0), Pick(r.enemies, 1), kind, PrepareAttackEnEn, ResolveAttackEnEn);
        break;
    case COMBAT_PLAYER_ON_PLAYER:
        Swing(PlayerSide(r, 0), PlayerSide(r, 1), kind, PrepareAttackPlPl, ResolveAttackPlPl);
        break;
    case COMBAT_PARTY_SKILL: {
        // The special attack chosen, previewed and then landed.
        gPartyUnitGroup->skillCommand = parameter;
        LPPLNODE a = PlayerSide(r, 0);
        LPENNODE d = Pick(r.enemies, 0);
        ResolveAttackPlEn(a, d, ATTACK_SKILL_PREVIEW);
        ResolveAttackPlEn(a, d, ATTACK_SKILL);
        break;
    }
    case COMBAT_ENEMY_SKILL: {
        // The current skill's strength, previewed and landed; other kinds are a boss's area attack.
        LPENNODE a = Pick(r.enemies, 0);
        LPPLNODE d = PlayerSide(r, 0);
        gEnemyUnitGroup->current = a;
        gEnemyUnitGroup->skillId = parameter % 96;
        ResolveSkillEnPl(a, d, ATTACK_SKILL_PREVIEW);
        ResolveSkillEnPl(a, d, parameter & 0x80 ? ATTACK_SKILL : 2);
        gEnemyUnitGroup->current = nullptr;
        break;
    }
    case COMBAT_SPELL: {
        // The strike of the spell on one unit when its sprite ends: the high bit makes an enemy
        // the caster, the spell's kind decides whom it strikes.
        gMagicEffects->spellId = static_cast<int8_t>(parameter & 0x7F);
        const MagicRecord* spell = FindMagic(gMagicEffects->spellId);
        const bool support = spell != nullptr && spell->kind != MAGIC_ATTACK;
        if (parameter & 0x80) {
            gEnemyUnitGroup->current = Pick(r.enemies, 0);
            if (support) {
                ResolveSpell(nullptr, Pick(r.enemies, 1), SPELL_ENEMY_SUPPORT);
            } else {
                ResolveSpell(PlayerSide(r, 0), nullptr, SPELL_ENEMY_ATTACK);
            }
        } else {
            // A party member casts in the party's phase, an allied unit in the allies' phase.
            gPartyUnitGroup->selected = Pick(r.party, 0);
            gAllyUnitGroup->current = Pick(r.allies, 0);
            if (r.party.empty()) gTurnPhase = PHASE_ALLY;
            if (support) {
                ResolveSpell(PlayerSide(r, 1), nullptr, SPELL_PLAYER_SUPPORT);
            } else {
                ResolveSpell(nullptr, Pick(r.enemies, 0), SPELL_PLAYER_ATTACK);
            }
        }
        gPartyUnitGroup->selected = nullptr;
        gAllyUnitGroup->current = nullptr;
        gEnemyUnitGroup->current = nullptr;
        gTurnPhase = PHASE_PARTY;
        // The turn's end: poison and the expiry of what the records brought along.
        for (LPPLNODE u : r.party) PoisonTickPl(u);
        for (LPENNODE u : r.enemies) PoisonTickEn(u);
        ExpireTurnEffects(gBattleMenu->turn);
        break;
    }
    default: break;
    }
}

// A script's add_party_unit after the restore: one of the members who rejoin on stage 90 at the
// hero's level, on a tile of the map, wearing the roster's equipment.
void AddLateMember(uint8_t parameter) {
    static const int32_t kLateTypes[] = {1, 4, 5};
    gStage = 90;
    gPartyUnitGroup->AddUnit(parameter % 11, parameter / 11 % 10, kLateTypes[parameter % 3], 1 + parameter % 4);
    gStage = kStage;
}

// The camera over the first unit restored, as the stage's camera would show it.
void LookAt(const Restored& r) {
    double x = 0, y = 0;
    if (LPPLNODE u = PlayerSide(r, 0)) {
        x = u->x;
        y = u->y;
    } else if (LPENNODE e = Pick(r.enemies, 0)) {
        x = e->x;
        y = e->y;
    }
    gStageMap->cameraX = x - CANVAS_WIDTH / 2;
    gStageMap->cameraY = y - CANVAS_HEIGHT / 2;
    gStageMap->ClampCamera();
}

// Stage frames of the three groups as the stage frame runs them, the drawing included; with
// `hold` the player holds the button down, which shows every unit's bars.
void RunFrames(int frames, bool hold) {
    StageMap& map = *gStageMap;
    for (int i = 0; i < frames; ++i) {
        gFrameDelta = 40;
        if (hold) gBattleMenu->holdTime = 1000;
        gBattleCommand = gBattleMenu->HandleInput();
        map.UpdateCamera(gBattleCommand);
        if (gBattleCommand != BCMD_CAMERA_GLIDE) {
            gPartyUnitGroup->Update();
            gAllyUnitGroup->Update();
            gEnemyUnitGroup->Update();
        }
        gMagicEffects->Update();
        gBattleEffects->Update();
        gUnitBusy = 0;
        gBattleEffects->DrawCorpses();
        gPartyUnitGroup->Draw();
        gAllyUnitGroup->Draw();
        gEnemyUnitGroup->Draw();
        gMagicEffects->Draw();
        FlushDrawQueue();
        gBattleEffects->Draw();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeedsWhenAsked(WriteSeeds);
    MakeTree(false);
    EnterFuzzTree(argc, argv);
    StartHeadless();
    ResetBattleGlobals();
    gStageMap = new StageMap();
    gStageMap->LoadStage(kStage);
    gCharInfoScreen = new CharInfoScreen();
    gBattleMenu = new BattleMenu();
    gBattleEffects = new BattleEffects();
    SaveMapCells();
    std::atexit([] {
        Drop(gBattleEffects);
        Drop(gBattleMenu);
        Drop(gCharInfoScreen);
        Drop(gStageMap);
        ShutdownDisplay();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t selector = data[0];
    const uint8_t parameter = data[1];
    const uint8_t frames = data[2];

    ResetBattleGlobals();
    RestoreMapCells();
    gDifficulty = (selector >> 3 & 3) + 1;
    Srand(selector >> 5 | parameter << 3);
    BuildBattle();
    const Restored restored = RestoreRecords(std::span<const uint8_t>(data + 3, size - 3));

    if (frames & 8) AddLateMember(parameter);
    RunCombat(selector & 7, parameter, restored);
    static const TurnPhaseId kPhases[] = {PHASE_PARTY, PHASE_ALLY, PHASE_ENEMY, PHASE_PARTY_BANNER};
    gTurnPhase = kPhases[frames & 3];
    LookAt(restored);
    RunFrames(frames >> 4, (frames & 4) != 0);

    TearDownBattle();
    return 0;
}
