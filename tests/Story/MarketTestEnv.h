#pragma once
// The market's tests: a scene test with an empty party inventory, bag and purse, and the
// market opened at a stage and deleted after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "SceneTestEnv.h"
#include "Story/Market.h"

namespace markettest {

class MarketSceneTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (auto& row : PartyInventory) std::fill(std::begin(row), std::end(row), 0);
        std::fill(std::begin(ItemBag), std::end(ItemBag), 0);
        gGold = 0;
    }
    void TearDown() override {
        delete gMarket;
        gMarket = nullptr;
        SceneTest::TearDown();
    }
    Market& Open(int32_t stage = 7) {
        delete gMarket;
        gMarket = new Market(stage);
        return *gMarket;
    }
};

}  // namespace markettest
