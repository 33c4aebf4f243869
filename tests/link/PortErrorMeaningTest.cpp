#include <gtest/gtest.h>

#include "link/PortErrorMeaning.h"

namespace vorn {
namespace {

struct MeaningCase {
    PortError error;
    bool deviceNodePresent;
    PortErrorMeaning meaning;
};

class PortErrorMeanings : public ::testing::TestWithParam<MeaningCase> {};

TEST_P(PortErrorMeanings, TellAGoneDeviceFromAPassingLineError) {
    EXPECT_EQ(MeaningOf(GetParam().error, GetParam().deviceNodePresent), GetParam().meaning);
}

// "ReadWithNode": the error, and whether the device node was still there.
std::string CaseName(const ::testing::TestParamInfo<MeaningCase>& test) {
    std::string name;
    switch (test.param.error) {
        case PortError::Resource:
            name = "Resource";
            break;
        case PortError::NotFound:
            name = "NotFound";
            break;
        case PortError::Read:
            name = "Read";
            break;
        case PortError::Write:
            name = "Write";
            break;
        case PortError::Other:
            name = "Other";
            break;
    }
    return name + (test.param.deviceNodePresent ? "WithNode" : "WithoutNode");
}

constexpr auto Gone = PortErrorMeaning::DeviceGone;
constexpr auto Transient = PortErrorMeaning::Transient;

INSTANTIATE_TEST_SUITE_P(
    Table, PortErrorMeanings,
    ::testing::Values(
        // The device stopped being usable: gone, whether its node is still there or not.
        MeaningCase{PortError::Resource, true, Gone}, MeaningCase{PortError::Resource, false, Gone},
        MeaningCase{PortError::NotFound, true, Gone}, MeaningCase{PortError::NotFound, false, Gone},
        // A failed read or write: gone only with the device node.
        MeaningCase{PortError::Read, false, Gone}, MeaningCase{PortError::Read, true, Transient},
        MeaningCase{PortError::Write, false, Gone}, MeaningCase{PortError::Write, true, Transient},
        // Framing, parity, a timeout: the line, not the device.
        MeaningCase{PortError::Other, true, Transient},
        MeaningCase{PortError::Other, false, Transient}),
    CaseName);

}  // namespace
}  // namespace vorn
