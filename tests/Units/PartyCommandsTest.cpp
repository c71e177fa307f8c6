// The party's attack and item commands: the clicked tile, the spear's nearer enemy, the facing
// toward the tile, cancelling, and every consumable's effect with its sparkle's follow-up.
#include <iterator>

#include "BattleUI/BattleEffects.h"
#include "PartyUpdateTestEnv.h"
#include "Units/CombatAccess.h"
#include "Units/ItemTable.h"
#include "Units/PartyChoice.h"
#include "Units/PartyData.h"

namespace {

using partytest::kSpear;
using partytest::kWolf;
using partytest::PartyUpdateTest;

// Each test puts units on a small stage, leaves a member in the state it has after a menu command,
// sets the mouse by hand and then runs the pick. Most call PickAttackTarget or UseItem directly;
// some go through Frame, so that the whole party update is exercised. Both picks need the choosing
// action, the marked tiles and a press at the cursor, so ChooseAttack or ChooseItem comes before
// the call. A result of 1 means the click was taken or the choice is still open, and 0 means it
// was cancelled; action and acted tell the first two apart. The mouse state, stage map and effect
// list are globals that keep their values between calls within a test.
class PartyCommandsTest : public partytest::PartyBattleTest {
protected:
    // The member as the battle menu leaves it after its attack command.
    void ChooseAttack(LPPLNODE u) {
        // The marks are laid from the member's present tile and type, so the member must already
        // stand where it will attack from.
        gStageMap->InitAttackTile(u->col, u->row, u->type, 1, 0);
        u->action = ACTION_CHOOSE_TARGET;
        // A cancel turns the member back to savedFacing, so it is stored before anything can turn
        // the member toward the cursor.
        u->savedFacing = u->facing;
        // Starts at 0 so that a later 1 proves that the pick gave the input back.
        group->inputReady = 0;
    }
    // ... and after its item command, with the bag index chosen.
    void ChooseItem(LPPLNODE u, int32_t bagIndex) {
        // The item reaches the member's own tile and its direct neighbours; the tests use both.
        gStageMap->InitAdjacentTile(u->col, u->row, 1);
        u->action = ACTION_CHOOSE_ITEM_TARGET;
        // The index is stored unchecked, which lets a test hand UseItem an index outside the bag.
        u->chosenBagItem = bagIndex;
        u->savedFacing = u->facing;
        group->inputReady = 0;
    }
    // The sparkle the item command spawned last, or null.
    static const EFFECTNODE* LastSparkle() {
        // Sparkles of earlier items can still be in the list, so the walk has to stop at the first
        // match to get the latest one.
        for (const EFFECTNODE* n : gBattleEffects->effects)
            if (n->kind == FX_SPARKLE) return n;  // newest first
        return nullptr;
    }
};

// The same click on (7, 5) is judged twice: with the tile between empty it takes the enemy two
// tiles away, and with an enemy on (6, 5) it takes that one, although the cursor never moved.
TEST_F(PartyCommandsTest, ASpearTakesTheNearerOfTwoEnemiesInLine) {
    const LPPLNODE u = Add(kSpear, 5, 5, 2);
    const LPENNODE far = Enemy(7, 5);
    ChooseAttack(u);
    PointAtTile(7, 5);
    LeftClick();
    EXPECT_EQ(group->PickAttackTarget(u, ACTION_ATTACK), 1);
    EXPECT_EQ(group->enemyTarget, far);  // nothing between them

    // Cleared so that the second check can't pass on the first pick's target. The click is not
    // repeated: the button state still counts as a fresh press, because no frame has run since.
    group->enemyTarget = nullptr;
    const LPENNODE near = Enemy(6, 5);
    ChooseAttack(u);
    EXPECT_EQ(group->PickAttackTarget(u, ACTION_ATTACK), 1);
    EXPECT_EQ(group->enemyTarget, near);
    EXPECT_EQ(u->action, ACTION_ATTACK);
    EXPECT_EQ(u->facing, DIR_RIGHT);
    // Both facings change, so a later restore from savedFacing keeps the direction of the attack.
    EXPECT_EQ(u->savedFacing, DIR_RIGHT);
    EXPECT_EQ(u->acted, 1);
    EXPECT_EQ(u->frame, 0);
    EXPECT_EQ(group->inputReady, 1);
    EXPECT_EQ(gStageMap->showRange, 0);
}

// The slope is the row distance over the column distance. The change from sideways to up or down
// lies between 5/6 = 0.833 and 6/7 = 0.857, not at the diagonal, so (7, 6) faces down while (6, 5)
// faces right. A column distance of 0 must be handled without dividing by it.
TEST_F(PartyCommandsTest, TheMemberFacesTheClickedTileBySlope) {
    const LPPLNODE u = Add(0, 8, 8, 3);
    struct Case {
        int dc, dr;
        uint8_t facing;
    };
    const Case cases[] = {
        {3, 3, DIR_DOWN},   {-3, -3, DIR_UP},  {7, 6, DIR_DOWN},  {7, -6, DIR_UP},  // slopes 1.0, 0.857
        {6, 5, DIR_RIGHT},  {-6, 5, DIR_LEFT}, {-6, -5, DIR_LEFT},                   // 0.833
        {0, 2, DIR_DOWN},   {0, -2, DIR_UP},   {1, 0, DIR_RIGHT}, {-1, 0, DIR_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dc << " " << c.dr);
        const LPENNODE e = Enemy(8 + c.dc, 8 + c.dr);
        // The enemies stand up to seven columns away, so the one tile under test is marked by
        // hand. Clearing first removes the mark of the previous case.
        gStageMap->ClearDirectionTable();
        gStageMap->directionTable[e->row][e->col] = DIR_MARK;
        // The pick before this one left the member in ACTION_ATTACK, and it has to be choosing
        // again.
        u->action = ACTION_CHOOSE_TARGET;
        PointAtTile(e->col, e->row);
        LeftClick();
        ASSERT_EQ(group->PickAttackTarget(u, ACTION_ATTACK), 1);
        EXPECT_EQ(u->facing, c.facing);
        EXPECT_EQ(group->enemyTarget, e);
        // The occupancy is taken off while the enemy's col and row can still be read, so the next
        // case finds the tile free.
        MarkOccupied(e->col, e->row, -OCCUPY_ENEMY);
        gEnemyUnitGroup->DismissUnit(e);
    }
}

TEST_F(PartyCommandsTest, InvalidClicksKeepChoosingAndACancelRestoresTheMember) {
    const LPPLNODE u = Add(0, 5, 5, 1);
    Enemy(8, 5);  // not highlighted
    Add(1, 4, 5);  // highlighted, but a party member
    ChooseAttack(u);
    u->facing = DIR_RIGHT;  // as the drawing turned it
    // Three ways to miss: an enemy outside the marks, a marked tile held by the member's own side,
    // and a tile with nobody on it. Each returns 1 and leaves the choice open.
    for (const TilePos t : {TilePos{8, 5}, TilePos{4, 5}, TilePos{6, 5}}) {
        SCOPED_TRACE(t.col);
        PointAtTile(t.col, t.row);
        LeftClick();
        EXPECT_EQ(group->PickAttackTarget(u, ACTION_ATTACK), 1);
        EXPECT_EQ(u->action, ACTION_CHOOSE_TARGET);
        EXPECT_EQ(group->enemyTarget, nullptr);
    }
    // The loop's last left press is still set, so it is released to test the right click alone.
    gMouseLeft = 0;
    RightClick();
    // Set by hand, so the 0 below can only come from the cancel.
    gStageMap->showRange = 1;
    EXPECT_EQ(group->PickAttackTarget(u, ACTION_ATTACK), 0);
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(u->facing, DIR_UP);
    EXPECT_EQ(u->acted, 0);
    EXPECT_EQ(group->inputReady, 1);
    EXPECT_EQ(gStageMap->showRange, 0);
    EXPECT_EQ(gMouseRightPrev, 1u);  // the press is used up
}

// The same two outcomes, seen through the update: a cancel leads back to the command menu, and a
// valid click sets the attack up within that same frame.
TEST_F(PartyCommandsTest, TheUpdateSetsTheAttackUpOrReopensTheMenuOnACancel) {
    const LPPLNODE u = Add(0, 5, 5, 4);
    const LPENNODE e = Enemy(6, 5);
    ChooseAttack(u);
    // Put at 0 so that the 1 below shows the cancel switching the preview back on.
    gStageMap->previewAtCursor = 0;
    RightClick();
    Frame();
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(gBattleMenu->menuState, MENU_COMMAND);
    EXPECT_EQ(gStageMap->previewAtCursor, 1);
    // A frame with the button up separates the cancel from the next choice.
    gMouseRight = 0;
    Frame();

    ChooseAttack(u);
    // Zeroed so that a count of 1 or more must come from the set-up made in this frame.
    u->hitCount = 0;
    PointAtTile(6, 5);
    LeftClick();
    Frame();
    EXPECT_EQ(u->action, ACTION_ATTACK);
    EXPECT_EQ(group->enemyTarget, e);
    EXPECT_GE(u->hitCount, 1);  // set up by the attack's set-up
}

// The left press is weighed before the right one, so the target or receiver is taken and the
// cancel is ignored. The item half reuses both presses and only moves the cursor; the bag going
// from 2 to 1 shows a single use.
TEST_F(PartyCommandsTest, ALeftAndARightClickInOneFrameTakeTheChoice) {
    const LPPLNODE u = Add(0, 5, 5, 4);
    const LPENNODE e = Enemy(6, 5);
    ChooseAttack(u);
    PointAtTile(6, 5);
    LeftClick();
    RightClick();
    EXPECT_EQ(group->PickAttackTarget(u, ACTION_ATTACK), 1);
    EXPECT_EQ(group->enemyTarget, e);

    Add(1, 5, 6);
    group->bag[0] = 2;
    ChooseItem(u, 0);
    PointAtTile(5, 6);
    EXPECT_EQ(group->UseItem(u, ACTION_ITEM_USED), 1);
    EXPECT_EQ(u->action, ACTION_ITEM_USED);
    EXPECT_EQ(group->bag[0], 1);
}

TEST_F(PartyCommandsTest, EveryConsumableAppliesItsFirstPairWithItsFollowUp) {
    const LPPLNODE u = Add(0, 5, 5, 2);
    const LPPLNODE r = Add(1, 5, 6);  // the receiver, below the member
    const int32_t h = combat::SpriteHeight(*r);
    // The MP follow-up contains the sprite height, so the height is pinned first: (48 - 14) *
    // 100000 = 3400000.
    ASSERT_EQ(h, 48);
    for (int id = 0; id < BAG_ITEMS; ++id) {
        const int32_t code = ItemTable[id].pairs[0].code;
        const int32_t v = ItemTable[id].pairs[0].value;
        SCOPED_TRACE(testing::Message() << "item " << id << " code " << code);
        PLNODE before = *r;
        // HP and MP start low enough to show a gain and a cap, poison tells the cures apart, and
        // ACTION_HIT shows which effect resets the action.
        r->hp = 10;
        r->maxHp = 100;
        r->mp = 5;
        r->maxMp = 60;
        r->status = STATUS_POISON;
        r->action = ACTION_HIT;
        // Taken anew for each item, because the raised level and stats of earlier items stay on
        // the receiver.
        before = *r;
        group->bag[id] = 3;
        ChooseItem(u, id);
        PointAtTile(5, 6);
        LeftClick();
        // Cleared so that the 1 below belongs to this item and not to the one before.
        gBattleEffects->itemEffectPending = 0;
        ASSERT_EQ(group->UseItem(u, ACTION_ITEM_USED), 1);
        EXPECT_EQ(u->facing, DIR_DOWN);
        EXPECT_EQ(gBattleEffects->itemEffectPending, 1);
        EXPECT_EQ(group->bag[id], 2);
        const EFFECTNODE* sparkle = LastSparkle();
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->x, r->x);
        EXPECT_EQ(sparkle->y, r->y);

        int32_t followUp = 0;
        switch (code) {
        case 1:
            EXPECT_EQ(r->hp, std::min(10 + v, 100));
            // The follow-up packs the kind and the amount in one number: an HP gain of 50 gives
            // 10050.
            followUp = 10000 + v;
            break;
        case 2:
            EXPECT_EQ(r->mp, std::min(5 + v, 60));
            // As for HP with base 20000, plus the height part: an MP gain of 30 gives 3400000 +
            // 20000 + 30 = 3420030.
            followUp = 20000 + v + (h - 14) * 100000;
            break;
        case 3:
            EXPECT_EQ(r->hp, 100);
            EXPECT_EQ(r->mp, 60);
            followUp = 53;
            break;
        case 4: case 5: case 6: case 7:
            // The receiver is poisoned, so code 4 clears the status and codes 5 to 7 have to leave
            // it.
            EXPECT_EQ(r->status, code == 4 ? STATUS_NONE : STATUS_POISON);  // cures only its own status
            followUp = 53;
            break;
        case 8:
            EXPECT_EQ(r->status, STATUS_NONE);
            EXPECT_EQ(r->action, ACTION_IDLE);
            followUp = 53;
            break;
        case 9:
            EXPECT_EQ(r->maxHp, 100 + v);
            // Only the maximum rises; current HP stays at 10 and is not filled up.
            EXPECT_EQ(r->hp, 10);
            followUp = 46;
            break;
        case 10:
            EXPECT_EQ(r->maxMp, 60 + v);
            followUp = 45;
            break;
        case 11:
            EXPECT_EQ(r->level, before.level + 1);
            followUp = 43;
            break;
        case 13: EXPECT_EQ(r->movement, before.movement + v); followUp = 47; break;
        case 14: EXPECT_EQ(r->attack, before.attack + v); followUp = 51; break;
        case 15: EXPECT_EQ(r->defence, before.defence + v); followUp = 44; break;
        case 16: EXPECT_EQ(r->intelligence, before.intelligence + v); followUp = 50; break;
        case 17: EXPECT_EQ(r->magicResistance, before.magicResistance + v); followUp = 49; break;
        case 18: EXPECT_EQ(r->agility, before.agility + v); followUp = 48; break;
        // An item whose code has no case fails here instead of passing unchecked.
        default: ADD_FAILURE() << "a consumable of an unexpected code";
        }
        EXPECT_EQ(sparkle->value, followUp);
        if (code != 8) {
            EXPECT_EQ(r->action, ACTION_HIT);
        }
        r->action = ACTION_IDLE;
    }
}

TEST_F(PartyCommandsTest, TheLastOfAKindLowersTheKindsAndTheUseEndsAtTheNextUpdate) {
    const LPPLNODE u = Add(0, 5, 5, 3);
    u->hp = 10;
    std::fill(std::begin(group->bag), std::end(group->bag), 0);
    group->bag[0] = 1;
    group->bag[3] = 2;
    // Matches the two non-zero counts above. Using up index 0 must take it to 1, while index 3
    // stays counted.
    group->bagKinds = 2;
    ChooseItem(u, 0);
    PointAtTile(5, 5);  // its own tile: it keeps its facing
    LeftClick();
    Frame();
    EXPECT_EQ(u->facing, DIR_LEFT);
    EXPECT_EQ(u->action, ACTION_ITEM_USED);
    EXPECT_EQ(u->hp, 40);  // 10 + 50, at most its 40
    EXPECT_EQ(group->bag[0], 0);
    EXPECT_EQ(group->bagKinds, 1);
    // The first frame applied the item; the second, with the button released, closes the use.
    gMouseLeft = 0;
    Frame();
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(u->acted, 1);
    EXPECT_TRUE(Decided("victory"));  // the closing steps check the stage: no enemy is on the map

    // A count already at 0 (a damaged state) never goes below it, nor the kinds again.
    ChooseItem(u, 0);
    LeftClick();
    EXPECT_EQ(group->UseItem(u, ACTION_ITEM_USED), 1);
    EXPECT_EQ(group->bag[0], 0);
    EXPECT_EQ(group->bagKinds, 1);
}

TEST_F(PartyCommandsTest, CureAllOnItselfEndsTheUseAtOnce) {
    const LPPLNODE u = Add(0, 5, 5);
    u->status = STATUS_POISON;
    group->bag[8] = 1;
    ChooseItem(u, 8);
    PointAtTile(5, 5);
    LeftClick();
    ASSERT_EQ(group->UseItem(u, ACTION_ITEM_USED), 1);
    // This effect sets its receiver to ACTION_IDLE, and here the receiver is the user, so
    // ACTION_ITEM_USED does not last until the next update. The turn is still spent.
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(u->acted, 1);
    EXPECT_EQ(u->status, STATUS_NONE);
}

TEST_F(PartyCommandsTest, AClickWithoutAReceiverOrWithABadBagIndexIsIgnored) {
    const LPPLNODE u = Add(0, 5, 5);
    group->bag[0] = 1;
    struct Case {
        const char* what;
        TilePos tile;
        int32_t index;
    };
    // (5, 6) is marked as held by the player's side, but nobody stands there.
    gStageMap->mapGrid[6][5] = 1 + OCCUPY_PARTY;
    // The first case has a good index but no unit to receive the item, the other two a good
    // receiver but an index outside the bag. All must be refused before the bag, the turn or the
    // effects change.
    for (const Case& c : {Case{"no unit on the tile", {5, 6}, 0}, Case{"index -1", {5, 5}, -1},
                          Case{"index 20", {5, 5}, 20}}) {
        SCOPED_TRACE(c.what);
        ChooseItem(u, c.index);
        PointAtTile(c.tile.col, c.tile.row);
        LeftClick();
        EXPECT_EQ(group->UseItem(u, ACTION_ITEM_USED), 1);
        EXPECT_EQ(u->action, ACTION_CHOOSE_ITEM_TARGET);
        EXPECT_EQ(u->acted, 0);
        EXPECT_EQ(group->bag[0], 1);
        EXPECT_EQ(LastSparkle(), nullptr);
    }
    // Puts the plain ground value back, since no unit's removal would take this mark off.
    gStageMap->mapGrid[6][5] = 1;
}

}  // namespace
