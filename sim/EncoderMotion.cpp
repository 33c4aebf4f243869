/*
 * Computes the counts afresh from the time the caller passes in, so nothing has to advance the
 * axis between calls. A sine gives the raw position, the offset from the last Clear turns it into
 * CN1's count, and each output scales CN1's travel since its own base. SetRatios and Clear move
 * those bases.
 */
#include "EncoderMotion.h"

#include <cmath>
#include <numbers>

namespace vorn::sim {

EncoderMotion::EncoderMotion(bool cn2CarriesPosition) : m_cn2CarriesPosition(cn2CarriesPosition) {}

std::int64_t EncoderMotion::Axis(std::int64_t nowUs) const {
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(nowUs % kPeriodUs) /
                         static_cast<double>(kPeriodUs);
    return std::llround(kAmplitude * std::sin(phase));
}

std::int32_t EncoderMotion::Cn1(std::int64_t nowUs) const {
    return static_cast<std::int32_t>(Axis(nowUs) - m_cn1Offset);
}

std::int64_t EncoderMotion::OutputCount(const Output& output, std::int64_t cn1) const {
    // A zero denominator divides nothing: the output stands still.
    if (output.ratio.denominator == 0) return output.base;
    // Multiplying before dividing keeps the fraction: 7 counts at 1000 / 7 give 1000. The division
    // truncates toward zero, so 3 counts at 1 / 4 give 0.
    return output.base + (cn1 - output.cn1Base) * output.ratio.numerator / output.ratio.denominator;
}

std::array<std::int32_t, 4> EncoderMotion::Counts(std::int64_t nowUs) const {
    const std::int64_t cn1 = Axis(nowUs) - m_cn1Offset;
    std::array<std::int32_t, 4> counts{static_cast<std::int32_t>(cn1)};
    for (std::size_t k = 0; k < m_outputs.size(); ++k)
        counts[k + 1] = static_cast<std::int32_t>(OutputCount(m_outputs[k], cn1));
    if (!m_cn2CarriesPosition) counts[1] = 0;
    return counts;
}

void EncoderMotion::SetRatios(const std::array<Ratio, 3>& ratios, std::int64_t nowUs) {
    const std::int64_t cn1 = Axis(nowUs) - m_cn1Offset;
    for (std::size_t k = 0; k < m_outputs.size(); ++k) {
        // The base must be taken while the old ratio and cn1Base still stand, or the output would
        // jump.
        m_outputs[k].base = OutputCount(m_outputs[k], cn1);
        m_outputs[k].cn1Base = cn1;
        m_outputs[k].ratio = ratios[k];
    }
}

void EncoderMotion::Clear(std::int64_t nowUs) {
    m_cn1Offset = Axis(nowUs);
    for (auto& output : m_outputs) {
        output.base = 0;
        output.cn1Base = 0;
    }
}

}  // namespace vorn::sim
