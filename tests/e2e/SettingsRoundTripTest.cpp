#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "LinePacing.h"
#include "Operator.h"
#include "SimProcess.h"
#include "TestFrames.h"
#include "ToolOnSim.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/ParamDlgIds.h"
#include "app/qt/AppAssembly.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"
#include "wire/Codes.h"

// The setting commands of the channel panel, one or two of each kind and on both unit types,
// entered by the operator on the assembled tool and written to vorn-sim: the register writes
// arrive in order and paced, the unit echoes each one, and the echo (not the entry) brings the
// panel's caption, check box or combo up to date. Every other combination of connector and
// setting is checked at window level, through the fakes (tests/app).
namespace vorn {
namespace {

using namespace std::chrono_literals;
using namespace main_ids;
using test::Click;
using test::EventLoop;
using test::kPatience;
using test::RunUntilLog;
using test::SimLog;

using test::kLoadedTitle;

struct Write {
    std::uint16_t address;
    std::uint32_t value;
};

std::uint32_t U32(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

void TypeInto(QtControls& dialog, int id, const char* text) {
    test::Type(dialog.widget(id), QString::fromUtf8(text));
}

void SetParameter(QtControls& dialog) {
    Click(dialog.widget(param_ids::BtnSetParameter));
}

// One setting command: where the operator goes, what is entered, what the unit must receive and
// what the panel shows once the unit has answered.
struct Setting {
    std::string name{};
    int connector{};  // the button that selects the connector (CN1..CN4, LOGO), or the combo
    std::string connectorItem{};  // with the combo: the connector's item, e.g. "CN02"
    int button{};                 // the setting button or check box pressed
    // The Parameter Setup it opens (its left label) and what is entered; none when empty.
    std::string entryLabel{};
    test::Entry fill{};
    std::vector<Write> writes{};
    bool together = true;  // queued by one handler, so nothing goes out between them
    int shows = 0;         // the control that follows the echo; 0: none
    std::string before{};  // its text until the echo arrives; empty: changed at once
    std::string after{};   // its text once the unit has answered
    std::optional<bool> checked{};
    // More to look at once the unit has answered.
    std::function<void()> verify{};
};

class SettingsRoundTrip : public test::ToolOnSim {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ToolOnSim::SetUp());
        ASSERT_NO_FATAL_FAILURE(StartAndLoad());
        ASSERT_EQ(Controls().title(), kLoadedTitle);
        ASSERT_TRUE(m_tool->Logic().Connected());
    }

    void TearDown() override {
        if (!m_tool) return;
        ExpectPacedLine();
        EXPECT_TRUE(m_tool->Logic().Connected());
        EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
    }

    // The register writes the unit received from frame `from` on, with their frame numbers.
    static std::vector<std::size_t> WritesFrom(const SimLog& log, std::size_t from) {
        std::vector<std::size_t> at;
        for (std::size_t i = from; i < log.received.size(); ++i) {
            if (!log.received[i].bytes.empty() &&
                log.received[i].bytes.front() == cmd::RegisterWrite)
                at.push_back(i);
        }
        return at;
    }
    // Whether the unit has echoed `echoes` register writes since response `from` and then answered
    // three more idle polls. The tool cuts one received frame per tick, so an echo the unit sent
    // may still wait in its receive ring for a tick or two; three polls later (each on its own
    // poll-timer tick, with the monitor timer's ticks between them) it has been dispatched.
    static bool EchoedAndCaughtUp(const SimLog& log, std::size_t from, std::size_t echoes) {
        std::size_t i = from;
        for (std::size_t seen = 0; seen < echoes; ++i) {
            if (i >= log.sent.size()) return false;
            seen += log.sent[i].code == rsp::RegisterValue;
        }
        std::size_t reports = 0;
        for (; i < log.sent.size(); ++i) reports += log.sent[i].code == rsp::PositionReport;
        return reports >= 3;
    }

    // CN2 has no button on units of the resolution presentation; the full panel's combo selects
    // it there.
    void Select(const Setting& s) {
        if (s.connector == ComboConnector) {
            ASSERT_NO_FATAL_FAILURE(Click(Control(BtnLogo)));
            ASSERT_NO_FATAL_FAILURE(
                test::Choose(Control(ComboConnector), QString::fromStdString(s.connectorItem)));
        } else {
            ASSERT_NO_FATAL_FAILURE(Click(Control(s.connector)));
        }
    }

    void Run(const Setting& s) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(Select(s));
        if (s.shows != 0 && !s.before.empty()) {
            ASSERT_EQ(Text(s.shows), s.before);
        }
        const SimLog start = m_sim->ReadLog();
        const std::size_t from = start.received.size();
        const std::size_t sentFrom = start.sent.size();

        std::string label;
        if (s.fill) {
            ExpectEntry([&](QtControls& dialog) {
                label = dialog.text(param_ids::LabelLeft);
                s.fill(dialog);
            });
        }
        // Returns once a modal Parameter Setup has closed.
        ASSERT_NO_FATAL_FAILURE(Click(Control(s.button)));
        if (s.fill) {
            ASSERT_FALSE(m_answerer->Pending())
                << "no Parameter Setup opened; " << m_answerer->Describe();
            EXPECT_EQ(label, s.entryLabel);
        }
        // The entry is applied and queued; nothing can have come back yet.
        QCoreApplication::processEvents();
        if (s.shows != 0 && !s.before.empty()) {
            EXPECT_EQ(Text(s.shows), s.before) << "changed before the unit answered";
        }

        ASSERT_TRUE(RunUntilLog(
            *m_sim,
            [&](const SimLog& log) { return WritesFrom(log, from).size() >= s.writes.size(); },
            kPatience))
            << s.writes.size() << " register writes did not arrive\n"
            << test::DescribeFrames(m_sim->ReadLog(), from);
        {
            const SimLog log = m_sim->ReadLog();
            const std::vector<std::size_t> at = WritesFrom(log, from);
            for (std::size_t k = 0; k < s.writes.size(); ++k) {
                EXPECT_EQ(log.received[at[k]].bytes,
                          test::WriteFrame(s.writes[k].address, s.writes[k].value))
                    << "write " << k << "\n"
                    << test::DescribeFrames(log, from);
                if (s.together) {
                    EXPECT_EQ(at[k], at[0] + k) << test::DescribeFrames(log, from);
                }
            }
        }
        ASSERT_TRUE(RunUntilLog(
            *m_sim,
            [&](const SimLog& log) { return EchoedAndCaughtUp(log, sentFrom, s.writes.size()); },
            kPatience))
            << "the unit did not echo the writes, or stopped answering polls\n"
            << test::LogTail(*m_sim);

        if (s.shows != 0) {
            ASSERT_TRUE(EventLoop::RunUntil([&] { return Text(s.shows) == s.after; }, kPatience))
                << "control " << s.shows << " shows \"" << Text(s.shows) << "\", expected \""
                << s.after << "\"\n"
                << test::LogTail(*m_sim);
            if (s.checked) {
                EXPECT_EQ(Controls().checked(s.shows), *s.checked);
            }
            // The panel redrawn from the model, which the unit's echo has set.
            ASSERT_NO_FATAL_FAILURE(Click(Control(s.connector == BtnCn3 ? BtnCn4 : BtnCn3)));
            ASSERT_NO_FATAL_FAILURE(Select(s));
            EXPECT_EQ(Text(s.shows), s.after) << "after selecting the connector again";
            if (s.checked) {
                EXPECT_EQ(Controls().checked(s.shows), *s.checked);
            }
        }
        if (s.verify) {
            ASSERT_NO_FATAL_FAILURE(s.verify());
        }
        EXPECT_EQ(WritesFrom(m_sim->ReadLog(), from).size(), s.writes.size())
            << test::DescribeFrames(m_sim->ReadLog(), from);
    }

    void RunAll(const std::vector<Setting>& settings) {
        for (const Setting& s : settings) {
            ASSERT_NO_FATAL_FAILURE(Run(s));
        }
    }
};

using namespace param_ids;

// Entries of the Parameter Setup.
test::Entry Numbers(const char* left, const char* right) {
    return [=](QtControls& d) {
        TypeInto(d, EditLeft, left);
        TypeInto(d, EditRight, right);
        SetParameter(d);
    };
}
test::Entry RatioNow(const char* numerator, const char* denominator, const char* offset) {
    return [=](QtControls& d) {
        TypeInto(d, EditLeft, numerator);
        TypeInto(d, EditRight, denominator);
        TypeInto(d, EditDivisionOffset, offset);
        EXPECT_EQ(d.text(ComboUpdateMode), "Update Now");
        SetParameter(d);
    };
}
// An empty signal type leaves the box as it opened (it is disabled for analog inputs).
test::Entry TypeEntry(const char* signalType, const char* direction, bool signalTypeEnabled) {
    return [=](QtControls& d) {
        EXPECT_EQ(d.enabled(ComboSignalType), signalTypeEnabled);
        if (*signalType) test::Choose(d.widget(ComboSignalType), QString::fromUtf8(signalType));
        test::Choose(d.widget(ComboDirection), QString::fromUtf8(direction));
        SetParameter(d);
    };
}
test::Entry HomeEntry(const char* method) {
    return [=](QtControls& d) {
        test::Choose(d.widget(ComboHomeMethod), QString::fromUtf8(method));
        SetParameter(d);
    };
}
test::Entry CompensationEntry(const char* frequency, const char* interpolation,
                              const char* distance) {
    return [=](QtControls& d) {
        test::Choose(d.widget(ComboFrequency), QString::fromUtf8(frequency));
        test::Choose(d.widget(ComboCompInterp), QString::fromUtf8(interpolation));
        test::Choose(d.widget(ComboDistance), QString::fromUtf8(distance));
        SetParameter(d);
    };
}

TEST_F(SettingsRoundTrip, SignalTypeAndDirectionFollowTheUnitsEchoOfTheFlags) {
    // vorn-sim's connector flags start as 0x120D1523 (CN1 0x23, CN2 0x15, CN3 0x0D, CN4 0x12).
    // In the scale pitch presentation CN1 is analog: only its direction is chosen. The direction
    // box's "Do not Reverse" sets bit 1, which the type text calls "Reverse Dir.".
    const std::vector<Setting> settings{
        {.name = "CN1 analog, reverse bit cleared",
         .connector = BtnCn1,
         .button = BtnType,
         .entryLabel = "CN1 Signal Type.",
         .fill = TypeEntry("", "Reverse", false),
         .writes = {{0x8000, 0x120D1521}},
         .shows = BtnType,
         .before = "Type : Analog, Reverse Dir.",
         .after = "Type : Analog, Normal Dir."},
        {.name = "CN3 TTL U/D, reverse bit set",
         .connector = BtnCn3,
         .button = BtnType,
         .entryLabel = "CN3 Signal Type.",
         .fill = TypeEntry("1.TTL U/D", "Do not Reverse", true),
         .writes = {{0x8000, 0x12071521}},
         .shows = BtnType,
         .before = "Type : TTL P/D, Normal Dir.",
         .after = "Type : TTL U/D, Reverse Dir."},
    };
    ASSERT_NO_FATAL_FAILURE(RunAll(settings));
    // CN4 stays off, the others on, as the unit's flags say.
    EXPECT_NE(Controls().picture(PicStateCn4).find("cn4_off"), std::string::npos)
        << Controls().picture(PicStateCn4);
    EXPECT_NE(Controls().picture(PicStateCn3).find("cn3_on"), std::string::npos)
        << Controls().picture(PicStateCn3);
}

TEST_F(SettingsRoundTrip, RatioWindowAndPulseOfTheOutputsFollowTheUnitsEchoes) {
    const std::vector<Setting> settings{
        {.name = "CN2 ratio, update now",
         .connector = BtnCn2,
         .button = BtnRatio,
         .entryLabel = "CN2 Numerator",
         .fill = RatioNow("250", "9", "-4"),
         .writes = {{0x8044, 250}, {0x8040, 9}, {0x8050, U32(-4)}, {addr::UpdateNow, 0}},
         .shows = BtnRatio,
         .before = "1000 / 7",
         .after = "250 / 9"},
        {.name = "CN3 window, the widest",
         .connector = BtnCn3,
         .button = BtnWindow,
         .entryLabel = "CN3 Window Min.",
         .fill = Numbers("-2147483647", "2147483647"),
         .writes = {{0x8078, U32(-2147483647)}, {0x807C, 2147483647u}},
         .shows = BtnWindow,
         .before = "0 ~ 10000",
         .after = "-2147483647 ~ 2147483647"},
        {.name = "CN4 pulse shape, widest and longest",
         .connector = BtnCn4,
         .button = BtnPulse,
         .entryLabel = "CN4 Pulse Width.",
         .fill = Numbers("16777215", "255"),
         .writes = {{0x80B4, 0xFFFFFFFF}},
         .shows = BtnPulse,
         .before = "Width : 50, Delay : 10",
         .after = "Width : 16777215, Delay : 255"},
    };
    ASSERT_NO_FATAL_FAILURE(RunAll(settings));
}

TEST_F(SettingsRoundTrip, HomeMethodAndPulsesPerRevolutionOfCn1ReachTheUnit) {
    const auto rotary = [this](int k, std::int32_t count, std::int32_t negative,
                               std::int32_t minusOne, std::int32_t half) {
        const ConnectorRecord& r = m_tool->Logic().Model().connector(k);
        EXPECT_EQ(r.pulsesPerRevolution, count) << "CN" << k;
        EXPECT_EQ(r.negativePulsesPerRevolution, negative) << "CN" << k;
        EXPECT_EQ(r.pulsesPerRevolutionMinusOne, minusOne) << "CN" << k;
        EXPECT_EQ(r.halfPulsesPerRevolution, half) << "CN" << k;
    };
    const std::vector<Setting> settings{
        {.name = "CN1 home method",
         .connector = BtnCn1,
         .button = BtnHome,
         .entryLabel = "CN1 Ext. Home Method",
         .fill = HomeEntry("3.User Input1 Fall & First Z Phase"),
         .writes = {{0x8010, 0x0103}, {addr::UpdateNow, 0}},
         .shows = BtnHome,
         .before = "User Input1 Rise & First Z phase",
         .after = "User Input1 Fall & First Z phase"},
        {.name = "CN1 pulses per revolution",
         .connector = BtnCn1,
         .button = BtnPulsesPerRev,
         .entryLabel = "CN1 Pulse per revolution",
         .fill =
             [](QtControls& d) {
                 EXPECT_EQ(d.text(EditLeft), "3600");
                 TypeInto(d, EditLeft, "3601");
                 SetParameter(d);
             },
         .writes = {{0x8030, 3601}, {0x8034, U32(-3601)}, {0x8038, 3600}, {0x803C, 1800}},
         .verify =
             [&] {
                 rotary(1, 3601, -3601, 3600, 1800);
                 // A reopened entry shows the count the unit echoed, and in hex.
                 std::string left, right;
                 ExpectEntry([&](QtControls& d) {
                     left = d.text(EditLeft);
                     right = d.text(LabelRight);
                     Click(d.widget(BtnCancel));
                 });
                 ASSERT_NO_FATAL_FAILURE(Click(Control(BtnPulsesPerRev)));
                 ASSERT_FALSE(m_answerer->Pending());
                 EXPECT_EQ(left, "3601");
                 EXPECT_EQ(right, "e11");
             }},
    };
    ASSERT_NO_FATAL_FAILURE(RunAll(settings));
    // The other input's rotary group keeps the unit's factory values.
    rotary(2, 2000, -2000, 1999, 1000);
}

TEST_F(SettingsRoundTrip, CompensationAndWindowRangeCheckBoxesWriteTheFlagsTheUnitEchoes) {
    const std::vector<Setting> settings{
        {.name = "CN1 compensation off",
         .connector = BtnCn1,
         .button = CheckCompensation,
         .writes = {{0x8000, 0x120D1503}},
         .shows = CheckCompensation,
         .after = "Compensation (Disabled)",
         .checked = false},
        // Enabling opens the compensation entry for the connector.
        {.name = "CN1 compensation on, then its word",
         .connector = BtnCn1,
         .button = CheckCompensation,
         .entryLabel = "CN1 Comp. Interpolation",
         .fill =
             [](QtControls& d) {
                 // CN1's factory word 0x004A.
                 EXPECT_EQ(d.text(ComboFrequency), "2. 7.5MHz");
                 EXPECT_EQ(d.text(ComboCompInterp), "1. x2");
                 EXPECT_EQ(d.text(ComboDistance), "2. 2^15");
                 CompensationEntry("3. 6MHz", "2. x4", "1. 2^14")(d);
             },
         .writes = {{0x8000, 0x120D1523}, {0x800C, 0x003D0033}},
         .together = false,
         .shows = CheckCompensation,
         .after = "Compensation (Enabled)",
         .checked = true},
        {.name = "CN2 window range off",
         .connector = BtnCn2,
         .button = CheckWindowRange,
         .writes = {{0x8000, 0x120D0523}},
         .shows = CheckWindowRange,
         .after = "Window Range (Disabled)",
         .checked = false},
    };
    ASSERT_NO_FATAL_FAILURE(RunAll(settings));
    EXPECT_EQ(m_tool->Logic().Model().connectorFlags, 0x120D0523u);
}

TEST_F(SettingsRoundTrip, SetConfigWritesTheCombosCodesAndTheUnitReportsThemOnTheNextLoad) {
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnLogo)));
    ASSERT_EQ(Selected(ComboInterpolation), "x800");
    ASSERT_EQ(Selected(ComboMinEdge), "c. 181ns");
    // The combos only set the codes; nothing is sent until "Set Config.".
    const std::size_t before = m_sim->ReadLog().received.size();
    ASSERT_NO_FATAL_FAILURE(test::Choose(Control(ComboInterpolation), QStringLiteral("x125")));
    ASSERT_NO_FATAL_FAILURE(test::Choose(Control(ComboMinEdge), QStringLiteral("f. 1.4us")));
    EventLoop::RunFor(300ms);
    EXPECT_TRUE(WritesFrom(m_sim->ReadLog(), before).empty())
        << test::DescribeFrames(m_sim->ReadLog(), before);

    // x125 is code 5, f. 1.4us code 5 in bits 3-5, the constant bits 0x340, unit type 1 << 15.
    const Setting setConfig{.name = "Set Config.",
                            .connector = BtnLogo,
                            .button = BtnSetConfig,
                            .writes = {{0x8004, 0x836D}}};
    ASSERT_NO_FATAL_FAILURE(Run(setConfig));
    EXPECT_EQ(Selected(ComboInterpolation), "x125");
    EXPECT_EQ(Selected(ComboMinEdge), "f. 1.4us");

    // Connecting again reads the unit identity, which carries the codes the unit now runs with.
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad());
    EXPECT_EQ(Selected(ComboInterpolation), "x125");
    EXPECT_EQ(Selected(ComboMinEdge), "f. 1.4us");
    EXPECT_EQ(m_tool->Logic().Model().interpolationCode, 5);
    EXPECT_EQ(m_tool->Logic().Model().minimumEdgeCode, 40);
}

// A unit of the resolution presentation: CN1 and CN2 are TTL inputs, and CN2 has no button of
// its own (what its panel refuses is checked at window level).
class SettingsRoundTripResolution : public SettingsRoundTrip {
  protected:
    std::vector<std::string> SimArguments() const override { return {"--unit-type", "5"}; }
};

TEST_F(SettingsRoundTripResolution, TtlInputsTakeASignalTypeAndCn2IsSetThroughTheFullPanel) {
    const std::vector<Setting> settings{
        {.name = "CN1 TTL U/D, reverse bit cleared",
         .connector = BtnCn1,
         .button = BtnType,
         .entryLabel = "CN1 Signal Type.",
         .fill = TypeEntry("1.TTL U/D", "Reverse", true),
         .writes = {{0x8000, 0x120D1525}},
         .shows = BtnType,
         .before = "Type : TTL A/B, Reverse Dir.",
         .after = "Type : TTL U/D, Normal Dir."},
        {.name = "CN2 TTL A/B, reverse bit set",
         .connector = ComboConnector,
         .connectorItem = "CN02",
         .button = BtnType,
         .entryLabel = "CN2 Signal Type.",
         .fill = TypeEntry("0.TTL A/B", "Do not Reverse", true),
         .writes = {{0x8000, 0x120D1325}},
         .shows = BtnType,
         .before = "Type : TTL U/D, Normal Dir.",
         .after = "Type : TTL A/B, Reverse Dir."},
    };
    ASSERT_NO_FATAL_FAILURE(RunAll(settings));
}

}  // namespace
}  // namespace vorn
