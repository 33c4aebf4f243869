#pragma once

#include <optional>
#include <string>

#include "config/ChannelModel.h"

// The texts by which the channel panel shows a connector's settings.
namespace vorn {

// Which user input the two "User Input" home texts name.
enum class HomeInput { Input1, Input2 };

struct CheckText {
    std::string text;
    bool checked = false;
    bool operator==(const CheckText&) const = default;
};

// Caption of 1030: analog for CN1 and CN2 in the scale pitch presentation, else by signal type;
// empty for signal type 2.
std::string TypeText(const ChannelModel& model, int connector);
// Caption of 1031: "numerator / denominator".
std::string RatioText(const ConnectorRecord& record);
// Caption of 1034: "minimum ~ maximum".
std::string WindowText(const ConnectorRecord& record);
// Caption of 1036: "Width : w, Delay : d".
std::string PulseText(const ConnectorRecord& record);
// Caption of 1066 for home method 0..3; nullopt (caption unchanged) for any other value.
std::optional<std::string> HomeText(int homeMethod, HomeInput input);
// Check box 1048.
CheckText CompensationCheckText(const ConnectorRecord& record);
// Check box 1040.
CheckText WindowRangeCheckText(const ConnectorRecord& record);

// What a unit identity response puts on field 1054 and its label 1055.
std::string PitchFieldText(const ChannelModel& model);
std::string PitchLabelText(const ChannelModel& model);

}  // namespace vorn
