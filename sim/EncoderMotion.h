#pragma once

#include <array>
#include <cstdint>

namespace vorn::sim {

// The four position counts of the unit. CN1 sees an axis moving smoothly back and forth;
// CN2..CN4 are outputs that count CN1's motion through their numerator / denominator.
class EncoderMotion {
  public:
    static constexpr double kAmplitude = 20000.0;          // counts either side of the start
    static constexpr std::int64_t kPeriodUs = 16'000'000;  // one back-and-forth

    struct Ratio {
        std::int32_t numerator = 1;
        std::int32_t denominator = 1;
    };

    explicit EncoderMotion(bool cn2CarriesPosition);

    std::int32_t Cn1(std::int64_t nowUs) const;
    // The counts of CN1..CN4, wrapping at 32 bits as the unit's counters do.
    std::array<std::int32_t, 4> Counts(std::int64_t nowUs) const;

    // New ratios for CN2..CN4; each output goes on from the count it has now.
    void SetRatios(const std::array<Ratio, 3>& ratios, std::int64_t nowUs);
    void Clear(std::int64_t nowUs);

  private:
    struct Output {
        Ratio ratio;
        std::int64_t base = 0;     // the output's count when its ratio was set
        std::int64_t cn1Base = 0;  // CN1's count at that moment
    };

    std::int64_t Axis(std::int64_t nowUs) const;
    std::int64_t OutputCount(const Output& output, std::int64_t cn1) const;

    bool m_cn2CarriesPosition;
    std::int64_t m_cn1Offset = 0;
    std::array<Output, 3> m_outputs{};
};

}  // namespace vorn::sim
