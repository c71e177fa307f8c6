// The three range fills on a 30x30 open map (the largest stage) with budget 30 from the
// centre: the set-ups on a cleared table, the depth-first replay that a fill over an
// existing table runs, a plain breadth-first fill of the same tiles as the floor, and the
// clearing of the direction table alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Display.h"
#include "Platform/Settings.h"
#include "Stage/ByteGrid.h"
#include "Stage/StageMap.h"
#include "StageTree.h"

namespace {

constexpr int32_t kSize = 30;
constexpr int32_t kBudget = 30;
constexpr int32_t kCentre = kSize / 2;

struct Scene {
    Scene() {
        setenv("TAVRENIX_HEADLESS", "1", 1);
        PlatReloadSettings();
        InitDisplay(640, 480, 16);
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavrenix-range-bench";
        WriteStageSceneFiles(dir);
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        map = std::make_unique<StageMap>();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);

        map->cols = map->rows = kSize;
        map->mapGrid = AllocGrid(kSize, kSize);
        map->directionTable = AllocGrid(kSize, kSize);
        map->usedSpTable = AllocGrid(kSize, kSize);
        for (int32_t r = 0; r < kSize; ++r)
            for (int32_t c = 0; c < kSize; ++c) map->mapGrid[r][c] = 1;
    }
    std::unique_ptr<StageMap> map;
};

StageMap& TheMap() {
    static Scene scene;
    return *scene.map;
}

void BM_ClearDirectionTable(benchmark::State& state) {
    StageMap& map = TheMap();
    for (auto _ : state) {
        map.ClearDirectionTable();
        benchmark::DoNotOptimize(map.directionTable[kCentre][kCentre]);
    }
}
BENCHMARK(BM_ClearDirectionTable);

void BM_InitMoveTile(benchmark::State& state) {
    StageMap& map = TheMap();
    for (auto _ : state) {
        map.ClearDirectionTable();
        map.InitMoveTile(kCentre, kCentre, kBudget);
        benchmark::DoNotOptimize(map.directionTable[0][0]);
    }
}
BENCHMARK(BM_InitMoveTile);

void BM_InitRangeTile(benchmark::State& state) {
    StageMap& map = TheMap();
    for (auto _ : state) {
        map.ClearDirectionTable();
        map.InitRangeTile(kCentre, kCentre, kBudget);
        benchmark::DoNotOptimize(map.directionTable[0][0]);
    }
}
BENCHMARK(BM_InitRangeTile);

void BM_InitReachTile(benchmark::State& state) {
    StageMap& map = TheMap();
    for (auto _ : state) {
        map.ClearDirectionTable();
        map.InitReachTile(kCentre, kCentre, kBudget);
        benchmark::DoNotOptimize(map.directionTable[0][0]);
    }
}
BENCHMARK(BM_InitReachTile);

// A fill that starts from a cost already spent replays the depth-first relaxations.
void BM_FloodUniformReplay(benchmark::State& state) {
    StageMap& map = TheMap();
    for (auto _ : state) {
        map.ClearDirectionTable();
        map.directionTable[kCentre][kCentre] = DIR_START;
        map.FloodUniform(kCentre, kCentre, kBudget, 1);
        benchmark::DoNotOptimize(map.directionTable[0][0]);
    }
}
BENCHMARK(BM_FloodUniformReplay)->Unit(benchmark::kMillisecond);

// The reference: a breadth-first fill with a queue reaches the same tiles at the same costs
// (uniform cost), each tile once.
void BM_BreadthFirstReference(benchmark::State& state) {
    StageMap& map = TheMap();
    std::vector<int32_t> queue(kSize * kSize);
    for (auto _ : state) {
        map.ClearDirectionTable();
        map.directionTable[kCentre][kCentre] = DIR_START;
        map.usedSpTable[kCentre][kCentre] = 0;
        size_t head = 0, tail = 0;
        queue[tail++] = kCentre * kSize + kCentre;
        while (head < tail) {
            const int32_t at = queue[head++];
            const int32_t r = at / kSize, c = at % kSize;
            const int32_t used = map.usedSpTable[r][c];
            if (used >= kBudget) continue;
            const int32_t next[4][3] = {{c, r - 1, DIR_UP}, {c, r + 1, DIR_DOWN}, {c - 1, r, DIR_LEFT}, {c + 1, r, DIR_RIGHT}};
            for (const auto& n : next) {
                if (!map.InMap(n[0], n[1]) || map.directionTable[n[1]][n[0]] != 0) continue;
                map.directionTable[n[1]][n[0]] = static_cast<int8_t>(n[2]);
                map.usedSpTable[n[1]][n[0]] = static_cast<int8_t>(used + 1);
                queue[tail++] = n[1] * kSize + n[0];
            }
        }
        benchmark::DoNotOptimize(map.directionTable[0][0]);
    }
}
BENCHMARK(BM_BreadthFirstReference);

}  // namespace
