#pragma once
// A stage map with hand-made grids for the range and path tests: the terrain is drawn as
// rows of characters, the direction table read back the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Stage/ByteGrid.h"
#include "Stage/StageMap.h"
#include "StageTestEnv.h"

namespace stagetest {

class RangeMapTest : public testing::Test {
protected:
    // '0'..'9' terrain (0 a wall); 'E', 'P', 'A' a cost-1 tile with an enemy, a party member
    // or an allied unit on it; '-' a byte of 253 from a damaged map file (-3).
    void Load(const std::vector<std::string>& rows) {
        FreeGrid(map.mapGrid);
        FreeGrid(map.directionTable);
        FreeGrid(map.usedSpTable);
        map.rows = static_cast<int32_t>(rows.size());
        map.cols = static_cast<int32_t>(rows.at(0).size());
        map.mapGrid = AllocGrid(map.cols, map.rows);
        map.directionTable = AllocGrid(map.cols, map.rows);
        map.usedSpTable = AllocGrid(map.cols, map.rows);
        map.pixelWidth = map.cols * TILE_WIDTH;
        map.pixelHeight = map.rows * TILE_HEIGHT;
        for (int32_t r = 0; r < map.rows; ++r) {
            for (int32_t c = 0; c < map.cols; ++c) {
                const char ch = rows[r].at(c);
                int8_t cell = 1;
                if (ch >= '0' && ch <= '9') cell = static_cast<int8_t>(ch - '0');
                else if (ch == 'E') cell = 1 + OCCUPY_ENEMY;
                else if (ch == 'P') cell = 1 + OCCUPY_PARTY;
                else if (ch == 'A') cell = 1 + OCCUPY_ALLY;
                else if (ch == '-') cell = -3;
                map.mapGrid[r][c] = cell;
            }
        }
    }
    void Open(int32_t cols, int32_t rows) { Load(std::vector<std::string>(rows, std::string(cols, '1'))); }

    int Dir(int32_t c, int32_t r) const { return map.directionTable[r][c]; }
    int Used(int32_t c, int32_t r) const { return map.usedSpTable[r][c]; }

    // '.' unreached, 'U' 'D' 'L' 'R' the step that entered, 'S' the start, 'x' a DIR_MARK
    // cell, '?' anything else.
    std::vector<std::string> Directions() const {
        std::vector<std::string> out;
        for (int32_t r = 0; r < map.rows; ++r) {
            std::string line;
            for (int32_t c = 0; c < map.cols; ++c) {
                switch (Dir(c, r)) {
                case DIR_NONE: line += '.'; break;
                case DIR_UP: line += 'U'; break;
                case DIR_DOWN: line += 'D'; break;
                case DIR_LEFT: line += 'L'; break;
                case DIR_RIGHT: line += 'R'; break;
                case DIR_START: line += 'S'; break;
                case DIR_MARK: line += 'x'; break;
                default: line += '?'; break;
                }
            }
            out.push_back(line);
        }
        return out;
    }
    int Reached() const {
        int n = 0;
        for (int32_t r = 0; r < map.rows; ++r)
            for (int32_t c = 0; c < map.cols; ++c) n += Dir(c, r) != 0;
        return n;
    }

    StageEnv env;
    StageMap map;
};

}  // namespace stagetest
