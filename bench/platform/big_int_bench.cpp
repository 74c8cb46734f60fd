// BigInt as the number text uses it: a 64-bit value divided by its band and written out.
#include "engine/core/big_int.h"

#include <benchmark/benchmark.h>

namespace brakmoor {
namespace {

void BM_BigIntDivModAndText(benchmark::State& state) {
    const BigInt divisor = *BigInt::PowerOfTen(15);
    int64_t value = 1234567890123456789;
    for (auto _ : state) {
        const BigInt number(value);
        auto result = number.DivMod(divisor);
        benchmark::DoNotOptimize(result->quotient.ToString());
        value += 7;
    }
}
BENCHMARK(BM_BigIntDivModAndText);

}  // namespace
}  // namespace brakmoor
