/*
 * Keeps dependent values of the channel model in step: a raw word is stored together with the
 * fields decoded from it, and typed text becomes the resolution in nanometres. The unit type and
 * interpolation codes must already be in the model when that text is read, because they choose the
 * calculation.
 */
#include "config/ChannelModelOps.h"

#include <optional>

#include "config/CompensationWord.h"
#include "config/ConnectorByte.h"
#include "config/InterpolationTable.h"
#include "wire/LeadingNumber.h"

namespace vorn {

void ClearModel(ChannelModel& model) {
    model.connectors = {};
    model.unitTypeCode = 0;
    model.interpolationCode = 0;
    model.minimumEdgeCode = 0;
    model.resolution = 0.0f;
    model.scalePitch = 0.0f;
    model.connectorFlags = 0;
    model.osVersion = 0;
    model.ipVersion = 0;
    model.parameterBlock.fill(0);
    model.typeByteCell = 0;
    // The zero word does not derive to zeros: it gives factor 1 and distance 8192.
    model.derived = {DeriveCompensation(0), DeriveCompensation(0)};
}

CompensationDerived DeriveCompensation(int compensationWord) {
    static constexpr int kDistance[4] = {0x2000, 0x4000, 0x8000, 0x20000};
    CompensationDerived derived;
    // Word 0x28 holds interpolation code 1 and distance code 1, so the factor is 2 and the
    // distance 16384. Both codes are masked to 0..3, which keeps the table index in range.
    derived.interpolationFactor = 1 << compensation_word::InterpolationCode(compensationWord);
    derived.distance = kDistance[compensation_word::DistanceCode(compensationWord)];
    return derived;
}

void SetCompensationWord(ChannelModel& model, int connector, int compensationWord) {
    if (connector != 1 && connector != 2) return;
    model.connector(connector).compensationWord = compensationWord;
    model.derived[static_cast<std::size_t>(connector - 1)] = DeriveCompensation(compensationWord);
}

void ApplyConnectorFlags(ChannelModel& model, std::uint32_t word, bool compensationOfAll) {
    model.connectorFlags = word;
    for (int k = 1; k <= 4; ++k) {
        using namespace connector_byte;
        const std::uint32_t byte = Of(word, k);
        ConnectorRecord& record = model.connector(k);
        record.onFlag = static_cast<int>(byte & OnFlag);
        record.reverse = (byte & Reverse) != 0;
        record.signalType = SignalTypeOf(byte);
        if (IsOutput(k)) record.windowRangeOn = (byte & WindowRangeOn) != 0;
        if (k <= 2 || compensationOfAll) record.compensationOn = (byte & CompensationOn) != 0;
    }
}

void RecomputeResolution(ChannelModel& model, std::string_view fieldText) {
    const std::optional<double> number = ReadLeadingNumber<double>(fieldText);
    if (model.resolutionPresentation()) {
        if (number) model.resolution = static_cast<float>(*number);
        return;
    }
    if (number) model.scalePitch = static_cast<float>(*number);
    const int divisor = InterpolationDivisor(model.interpolationCode);
    // Without a divisor the new pitch is kept but the resolution stays as it was.
    if (divisor == 0) return;
    // A pitch of 20 um with code 2 gives 20 * 1000 / 200 = 100 nm.
    model.resolution = static_cast<float>(static_cast<double>(model.scalePitch) * 1000.0 / divisor);
}

}  // namespace vorn
