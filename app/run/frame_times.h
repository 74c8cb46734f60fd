#pragma once
// Frame times kept as a histogram of 10-microsecond bins, so a run of any length costs
// the same memory and a frame is added without allocating; percentiles are read from
// the bins (to the bin's upper edge). Times past the last bin count at its edge.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brakmoor {

class FrameTimes {
public:
    static constexpr double kBinMs = 0.01;
    static constexpr int kBins = 50000;  // up to 500 ms

    FrameTimes() : bins_(kBins, 0) {}

    void Add(double ms) {
        const double bin = ms / kBinMs;
        const int index = bin <= 0 ? 0 : bin >= kBins - 1 ? kBins - 1 : static_cast<int>(bin);
        ++bins_[static_cast<std::size_t>(index)];
        ++count_;
    }
    int64_t count() const { return count_; }
    // The time below which the share p (0..1) of the frames lie; 0 with no frames.
    double Percentile(double p) const {
        if (count_ == 0) return 0;
        const auto wanted = static_cast<int64_t>(p * static_cast<double>(count_ - 1)) + 1;
        int64_t seen = 0;
        for (int i = 0; i < kBins; ++i) {
            seen += bins_[static_cast<std::size_t>(i)];
            if (seen >= wanted) return (i + 1) * kBinMs;
        }
        return kBins * kBinMs;
    }

private:
    std::vector<int64_t> bins_;
    int64_t count_ = 0;
};

}  // namespace brakmoor
