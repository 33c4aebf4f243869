/*
 * Builds display texts from the model without changing it. The configuration compare calls several
 * of these functions for both of its models and compares the strings, so two values that give the
 * same text count there as the same setting.
 */
#include "config/StatusTexts.h"

namespace vorn {

std::string TypeText(const ChannelModel& model, int connector) {
    const ConnectorRecord& record = model.connector(connector);
    const char* direction = record.reverse ? "Reverse Dir." : "Normal Dir.";
    // CN1 and CN2 carry the analog encoder in the scale pitch presentation.
    if ((connector == 1 || connector == 2) && !model.resolutionPresentation()) {
        // The signal type plays no part in this text; only the direction can change it.
        return std::string("Type : Analog, ") + direction;
    }
    switch (record.signalType) {
        case 0:
            return std::string("Type : TTL A/B, ") + direction;
        case 1:
            return std::string("Type : TTL U/D, ") + direction;
        case 3:
            return std::string("Type : TTL P/D, ") + direction;
        default:
            // Signal type 2 lands here, and the direction is dropped along with the type.
            return {};
    }
}

std::string RatioText(const ConnectorRecord& record) {
    return std::to_string(record.numerator) + " / " + std::to_string(record.denominator);
}

std::string WindowText(const ConnectorRecord& record) {
    return std::to_string(record.windowMinimum) + " ~ " + std::to_string(record.windowMaximum);
}

std::string PulseText(const ConnectorRecord& record) {
    return "Width : " + std::to_string(record.pulseWidth) +
           ", Delay : " + std::to_string(record.pulseDelay);
}

std::optional<std::string> HomeText(int homeMethod, HomeInput input) {
    // Only methods 2 and 3 name the input: method 2 with Input1 gives "User Input1 Rise & First Z
    // phase".
    const char* user = input == HomeInput::Input1 ? "User Input1" : "User Input2";
    switch (homeMethod) {
        case 0:
            return "Every Z phase";
        case 1:
            return "First Z phase";
        case 2:
            return std::string(user) + " Rise & First Z phase";
        case 3:
            return std::string(user) + " Fall & First Z phase";
        default:
            return std::nullopt;
    }
}

CheckText CompensationCheckText(const ConnectorRecord& record) {
    if (record.compensationOn) return {"Compensation (Enabled)", true};
    return {"Compensation (Disabled)", false};
}

CheckText WindowRangeCheckText(const ConnectorRecord& record) {
    if (record.windowRangeOn) return {"Window Range (Enabled)", true};
    return {"Window Range (Disabled)", false};
}

std::string PitchFieldText(const ChannelModel& model) {
    // Chosen by the same test as the label below, so number and unit agree: 100 nm or 20 um.
    // RecomputeResolution uses that test too when it reads the field back.
    return model.resolutionPresentation() ? "100" : "20";
}

std::string PitchLabelText(const ChannelModel& model) {
    return model.resolutionPresentation() ? "Resolution (nm)" : "Scale pitch (um)";
}

}  // namespace vorn
