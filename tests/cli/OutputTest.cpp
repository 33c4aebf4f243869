#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ExitCode.h"
#include "cli/Json.h"
#include "cli/OutputFormat.h"

namespace vorn::cli {
namespace {

TEST(CombinedExitCode, SaysWhetherEveryUnitSucceededAndWhyNotWhenTheyAgree) {
    struct Case {
        std::vector<ExitCode> units;
        ExitCode combined;
    };
    const std::vector<Case> cases{
        {{ExitCode::Success}, ExitCode::Success},
        {{ExitCode::Success, ExitCode::Success}, ExitCode::Success},
        {{ExitCode::NoAnswer}, ExitCode::NoAnswer},
        {{ExitCode::Success, ExitCode::NoDevice}, ExitCode::NoDevice},
        {{ExitCode::NoDevice, ExitCode::Success, ExitCode::NoDevice}, ExitCode::NoDevice},
        {{ExitCode::NoDevice, ExitCode::NoAnswer}, ExitCode::Mixed},
        {{ExitCode::NoDevice, ExitCode::NoAnswer, ExitCode::NoDevice}, ExitCode::Mixed},
        {{ExitCode::Success, ExitCode::TransferFailed, ExitCode::Refused}, ExitCode::Mixed},
        // A compare that found differences on some units and matched on the others.
        {{ExitCode::Differs}, ExitCode::Differs},
        {{ExitCode::Success, ExitCode::Differs, ExitCode::Success}, ExitCode::Differs},
        {{ExitCode::Differs, ExitCode::Differs}, ExitCode::Differs},
        {{ExitCode::Differs, ExitCode::NoAnswer}, ExitCode::Mixed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombinedExitCode(c.units), c.combined)
            << "units " << c.units.size() << ", first " << Status(c.units.front());
    }
}

TEST(ExitCodes, AreDistinctAndNamedButADifferenceExitsAsDiffDoes) {
    std::vector<int> seen;
    std::vector<std::string_view> names;
    for (const ExitCode code : AllExitCodes) {
        // A difference shares 1 with the mixed failures; every other code has its own status.
        if (code != ExitCode::Differs) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), Status(code)), 0) << Status(code);
            seen.push_back(Status(code));
        }
        EXPECT_EQ(std::count(names.begin(), names.end(), ExitCodeName(code)), 0)
            << ExitCodeName(code);
        names.push_back(ExitCodeName(code));
        EXPECT_FALSE(ExitCodeName(code).empty());
        EXPECT_FALSE(ExitCodeMeaning(code).empty());
        EXPECT_EQ(Completed(code), code == ExitCode::Success || code == ExitCode::Differs)
            << ExitCodeName(code);
    }
    EXPECT_EQ(Status(ExitCode::Success), 0);
    EXPECT_EQ(Status(ExitCode::Differs), 1);
    EXPECT_EQ(Status(ExitCode::Mixed), 1);
    EXPECT_EQ(Status(ExitCode::Usage), 2);
    EXPECT_EQ(Status(ExitCode::Interrupted), 130);
}

TEST(Json, WritesOneLineWithMembersInOrderAndStringsEscaped) {
    Json object = Json::Object();
    object.Add("text", "a \"quoted\" back\\slash\nnext\ttab\x01")
        .Add("korean", "진행하시겠습니까?")
        .Add("number", -12)
        .Add("big", static_cast<std::int64_t>(4294967295LL))
        .Add("yes", true)
        .Add("none", Json())
        .Add("list", Json::Array({Json(1), Json("two"), Json::Array()}))
        .Add("inner", Json::Object().Add("k", "v"));
    EXPECT_EQ(object.Text(),
              "{\"text\":\"a \\\"quoted\\\" back\\\\slash\\nnext\\ttab\\u0001\","
              "\"korean\":\"진행하시겠습니까?\",\"number\":-12,\"big\":4294967295,\"yes\":true,"
              "\"none\":null,\"list\":[1,\"two\",[]],\"inner\":{\"k\":\"v\"}}");
}

TEST(Json, MergeAddsTheOtherObjectsMembersAfterItsOwn) {
    Json object = Json::Object();
    object.Add("a", 1).Merge(Json::Object().Add("b", 2).Add("c", 3));
    EXPECT_EQ(object.Text(), "{\"a\":1,\"b\":2,\"c\":3}");
}

TEST(OutputFormat, TextLeadsEveryLineWithTheDeviceAndMarksAFailure) {
    const OutputFormat text(false);
    UnitEvent event{"compare", "first\n  second", Json::Object()};
    EXPECT_EQ(text.EventLines("/dev/ttyUSB0", event),
              (std::vector<std::string>{"/dev/ttyUSB0: first", "/dev/ttyUSB0:   second"}));
    EXPECT_EQ(text.ResultLine("/dev/ttyUSB0", "identify", {ExitCode::Success, "unit type 1"}),
              "/dev/ttyUSB0: unit type 1");
    EXPECT_EQ(text.ResultLine("/dev/ttyUSB1", "identify",
                              {ExitCode::NoAnswer, "No answer\nfrom the unit"}),
              "/dev/ttyUSB1: FAILED (4, no answer): No answer from the unit");
    // A difference is the compare's answer, not a failure.
    EXPECT_EQ(
        text.ResultLine("/dev/ttyUSB0", "compare-config", {ExitCode::Differs, "1 setting differs"}),
        "/dev/ttyUSB0: 1 setting differs");
}

TEST(OutputFormat, JsonIsOneObjectPerLineWithTheCommonMembersFirst) {
    const OutputFormat json(true);
    UnitEvent event{"counts", "CN1 5", Json::Object().Add("counts", Json::Array({Json(5)}))};
    EXPECT_EQ(json.EventLines("/dev/ttyUSB0", event),
              (std::vector<std::string>{
                  "{\"device\":\"/dev/ttyUSB0\",\"event\":\"counts\",\"counts\":[5]}"}));
    UnitResult result{ExitCode::Refused, "Configuration file error! (1025 bytes) a.dat",
                      Json::Object().Add("file", "a.dat")};
    EXPECT_EQ(json.ResultLine("/dev/ttyUSB0", "download-config", result),
              "{\"device\":\"/dev/ttyUSB0\",\"event\":\"result\",\"operation\":\"download-config\","
              "\"ok\":false,\"exit\":5,\"status\":\"refused\","
              "\"message\":\"Configuration file error! (1025 bytes) a.dat\",\"file\":\"a.dat\"}");
    EXPECT_EQ(json.ResultLine("/dev/ttyUSB0", "compare-config",
                              {ExitCode::Differs, "2 settings differ", Json::Object()}),
              "{\"device\":\"/dev/ttyUSB0\",\"event\":\"result\",\"operation\":\"compare-config\","
              "\"ok\":true,\"exit\":1,\"status\":\"differs\",\"message\":\"2 settings differ\"}");
}

}  // namespace
}  // namespace vorn::cli
