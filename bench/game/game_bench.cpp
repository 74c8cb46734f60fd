// Game balance and number text: the short text of 64-bit values against plain digits
// of the same values, the growth functions, and the designer's full tables.

#include "app/balance/balance_tool.h"
#include "game/core/game_play_manager.h"
#include "game/progress/number_handler.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace brakmoor {
namespace {

constexpr std::array<int64_t, 8> kShownValues = {7, 999, 1500, 12345, 1250000, 15000000512, 100000000000000000,
                                                 9223372036854775807};

// The floor: decimal digits of the same values into a string.
void BM_PlainDigits(benchmark::State& state) {
    for (auto _ : state) {
        for (int64_t value : kShownValues) {
            char text[24];
            const char* end = std::to_chars(text, text + sizeof text, value).ptr;
            std::string digits(text, static_cast<size_t>(end - text));
            benchmark::DoNotOptimize(digits);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kShownValues.size()));
}
BENCHMARK(BM_PlainDigits);

void BM_GetStringInt64(benchmark::State& state) {
    for (auto _ : state) {
        for (int64_t value : kShownValues) {
            std::string text = NumberHandler::GetString(value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kShownValues.size()));
}
BENCHMARK(BM_GetStringInt64);

void BM_ValueForLevel(benchmark::State& state) {
    const auto level = static_cast<int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(GamePlayManager::ValueForLevel(300, level));
}
BENCHMARK(BM_ValueForLevel)->Arg(1)->Arg(24)->Arg(50)->Arg(2000000000);

void BM_BalanceTables(benchmark::State& state) {
    for (auto _ : state) {
        std::string out;
        std::string error;
        BalanceTool::Run({"levels"}, out, error);
        BalanceTool::Run({"upgrades"}, out, error);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BalanceTables)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brakmoor
