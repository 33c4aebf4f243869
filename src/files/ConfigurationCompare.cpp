/*
 * Finds what a download would change by decoding the block into a copy of the channel model and
 * comparing the two models' display texts setting by setting. A row whose texts differ also marks
 * the register bits it accounts for, and a last pass over the raw blocks lists registers with
 * differing bits still unmarked. That pass has to follow the setting comparisons, because they
 * share the table of marked bits. CompareLines is separate: it turns finished rows and column
 * heads into padded text lines.
 */
#include "files/ConfigurationCompare.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "config/CompensationItems.h"
#include "config/CompensationWord.h"
#include "config/ConnectorByte.h"
#include "config/InterpolationTable.h"
#include "config/StatusTexts.h"
#include "protocol/ImageDecoder.h"
#include "protocol/RegisterCodec.h"

namespace vorn {
namespace {

constexpr std::string_view kUnit = "Unit";
constexpr std::uint32_t kWhole = 0xFFFFFFFF;
constexpr std::size_t kRegisterCount = ParameterBlockSize / 4;

// The bits of one register of the block that a setting occupies.
struct Bits {
    int address;
    std::uint32_t mask = kWhole;
};

std::size_t RegisterIndex(int address) {
    // Registers are four bytes apart, so 0x8008 gives offset 8 and index 2. The address has to lie
    // in the block, since the result indexes m_shown directly.
    return BlockOffset(static_cast<std::uint16_t>(address)) / 4;
}

std::string Hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

template <std::size_t N>
std::string Item(const std::array<const char*, N>& items, int code) {
    // A code without an item is shown as its number, so two different unlisted codes still give
    // different texts and a row.
    if (code >= 0 && static_cast<std::size_t>(code) < N)
        return items[static_cast<std::size_t>(code)];
    return std::to_string(code);
}

// The rows of one comparison, and which bits of each register a listed row already shows.
class Comparison {
  public:
    Comparison(const ChannelModel& current, const ChannelModel& next)
        : m_current(current), m_next(next) {}

    // A row when the setting's text differs; its bits then count as shown.
    template <typename Text>
    void Setting(std::string_view place, std::string_view name, Text text,
                 std::initializer_list<Bits> bits) {
        std::string now = text(m_current);
        std::string then = text(m_next);
        // Equal texts mark nothing, even when the bits behind them differ, so a difference the
        // text hides is still there for Registers to list.
        if (now == then) return;
        m_rows.push_back({std::string(place), std::string(name), std::move(now), std::move(then)});
        for (const Bits& b : bits) m_shown[RegisterIndex(b.address)] |= b.mask;
    }

    // Bits the unit keeps for itself whatever the block holds: they are no change to list.
    void KeptByUnit(std::initializer_list<Bits> bits) {
        for (const Bits& b : bits) m_shown[RegisterIndex(b.address)] |= b.mask;
    }

    // A row for every register whose differing bits no listed setting shows.
    void Registers(ParameterBlockView now, ParameterBlockView then) {
        for (std::size_t i = 0; i < kRegisterCount; ++i) {
            const std::uint16_t address = BlockAddress(4 * i);
            const std::uint32_t a = BlockRegister(now, address);
            const std::uint32_t b = BlockRegister(then, address);
            // Drops the bits already shown, then tests what is left: values 0x01 and 0x0A with
            // mask 0x07 shown differ in 0x0B, leave 0x08 and get a row. The row prints both whole
            // values, shown bits included.
            if (((a ^ b) & ~m_shown[i]) == 0) continue;
            char name[24];
            std::snprintf(name, sizeof name, "Register 0x%04X", static_cast<unsigned>(address));
            m_rows.push_back({std::string(kUnit), name, Hex32(a), Hex32(b)});
        }
    }

    std::vector<SettingChange> Rows() && { return std::move(m_rows); }

  private:
    // References, so both models must outlive the comparison; CompareConfiguration keeps them in
    // scope until the rows are taken.
    const ChannelModel& m_current;
    const ChannelModel& m_next;
    std::array<std::uint32_t, kRegisterCount> m_shown{};
    std::vector<SettingChange> m_rows;
};

void CompareConnector(Comparison& c, int k) {
    const std::string place = "CN" + std::to_string(k);
    const auto record = [k](const ChannelModel& m) -> const ConnectorRecord& {
        return m.connector(k);
    };
    // The four connectors' flags share one register, so a field's mask is moved to the place Shift
    // gives for connector k.
    const auto byteBits = [k](std::uint32_t field) {
        return Bits{addr::ConnectorFlags, field << connector_byte::Shift(k)};
    };

    c.Setting(
        place, "State",
        [&](const ChannelModel& m) { return std::string(record(m).onFlag != 0 ? "On" : "Off"); },
        {byteBits(connector_byte::OnFlag)});
    c.Setting(place, "Signal Type & Direction",
              [k](const ChannelModel& m) { return TypeText(m, k); },
              {byteBits(connector_byte::TypeAndDirection)});

    if (IsOutput(k)) {
        const int base = addr::GroupBase(k);
        c.Setting(place, "Num. / Den.", [&](const ChannelModel& m) { return RatioText(record(m)); },
                  {{base + output_register::Numerator}, {base + output_register::Denominator}});
        c.Setting(place, "Division offset",
                  [&](const ChannelModel& m) { return std::to_string(record(m).divisionOffset); },
                  {{base + output_register::DivisionOffset}});
        c.Setting(
            place, "Min. ~ Max.", [&](const ChannelModel& m) { return WindowText(record(m)); },
            {{base + output_register::WindowMinimum}, {base + output_register::WindowMaximum}});
        c.Setting(place, "Window Range",
                  [&](const ChannelModel& m) { return WindowRangeCheckText(record(m)).text; },
                  {byteBits(connector_byte::WindowRangeOn)});
        c.Setting(place, "Pulse Configration",
                  [&](const ChannelModel& m) { return PulseText(record(m)); },
                  {{base + output_register::PulseShape}});
    }

    if (k == 1 || k == 2) {
        const HomeInput input = k == 1 ? HomeInput::Input1 : HomeInput::Input2;
        // The method takes the low four bits of the connector's own byte: mask 0x0000000F for CN1,
        // 0x00000F00 for CN2. Differences in the upper four bits are left to Registers.
        c.Setting(place, "Home Method",
                  [&](const ChannelModel& m) {
                      const int method = record(m).homeMethod;
                      return HomeText(method, input).value_or(std::to_string(method));
                  },
                  {{addr::HomeMethods, 0x0Fu << (8 * (k - 1))}});
        c.Setting(place, "Compensation",
                  [&](const ChannelModel& m) { return CompensationCheckText(record(m)).text; },
                  {byteBits(connector_byte::CompensationOn)});

        using namespace compensation_word;
        // For CN2 the shift is 16, so mask 0x18 becomes 0x00180000. The masks 0x18, 0x07 and 0x60
        // together cover bits 0 to 6 of the half; a difference in bits 7 to 15 comes out as a
        // register row.
        const int half = 16 * (k - 1);  // CN1's word in the low half, CN2's in the high
        c.Setting(place, "Comp. Interpolation",
                  [&](const ChannelModel& m) {
                      return Item(CompInterpolationItems,
                                  InterpolationCode(record(m).compensationWord));
                  },
                  {{addr::CompensationWords, 0x18u << half}});
        c.Setting(place, "Comp. Frequency",
                  [&](const ChannelModel& m) {
                      return Item(CompFrequencyItems, FrequencyCode(record(m).compensationWord));
                  },
                  {{addr::CompensationWords, 0x07u << half}});
        c.Setting(place, "Comp. Distance",
                  [&](const ChannelModel& m) {
                      return Item(CompDistanceItems, DistanceCode(record(m).compensationWord));
                  },
                  {{addr::CompensationWords, 0x60u << half}});

        // The count's three derived registers go with it.
        const int rotary = addr::RotaryBase(k);
        // If the count is equal and a derived register differs, nothing is marked and that
        // register gets its own row.
        c.Setting(
            place, "pulse per revol",
            [&](const ChannelModel& m) { return std::to_string(record(m).pulsesPerRevolution); },
            {{rotary + rotary_register::PulsesPerRevolution},
             {rotary + rotary_register::Negative},
             {rotary + rotary_register::MinusOne},
             {rotary + rotary_register::Half}});
    }
}

void CompareUnit(Comparison& c) {
    c.Setting(kUnit, "Interpolation",
              [](const ChannelModel& m) {
                  const int item = InterpolationItemForCode(m.interpolationCode);
                  // Code 4 has no combo item, so it is shown as a number; the test also keeps -1
                  // from being used as an index. Code 3 gives item 0, "x800".
                  if (item < 0) return std::to_string(m.interpolationCode);
                  return std::string(InterpolationItems[static_cast<std::size_t>(item)]);
              },
              {{addr::UnitConfiguration, 0x07}});
    c.Setting(kUnit, "Min. edge",
              [](const ChannelModel& m) {
                  // Items run 0 to 7 for the code kept in bits 3-5, so the table is indexed
                  // without a range test: code 16 gives item 2, "c. 181ns".
                  const int item = MinimumEdgeItemForCode(m.minimumEdgeCode);
                  return std::string(MinimumEdgeItems[static_cast<std::size_t>(item)]);
              },
              {{addr::UnitConfiguration, 0x38}});
    // The firmware version is the unit's identity, not a setting: a download leaves the unit's
    // own in place, so a file from other firmware changes nothing there.
    c.KeptByUnit({{addr::OsVersion}});
}

// Characters, not bytes: a UTF-8 continuation byte starts none.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::vector<SettingChange> CompareConfiguration(const ChannelModel& current,
                                                ParameterBlockView block) {
    // Starting from a copy leaves the caller's model untouched, and whatever the decoder does not
    // set compares as equal.
    ChannelModel next = current;
    DecodeParameterImage(next, block);

    Comparison comparison(current, next);
    for (int k = 1; k <= 4; ++k) CompareConnector(comparison, k);
    CompareUnit(comparison);
    // Comes last because it reads the marks left by the calls above. Run earlier, it would list
    // registers that a setting row already explains.
    comparison.Registers(current.parameterBlock, next.parameterBlock);
    return std::move(comparison).Rows();
}

std::vector<std::string> CompareLines(const std::array<std::string, 4>& heads,
                                      const std::vector<SettingChange>& changes) {
    // The heads are row 0, so they count towards the widths and an empty change list still gives
    // one line.
    std::vector<std::array<std::string, 4>> rows{heads};
    for (const SettingChange& change : changes)
        rows.push_back({change.connector, change.setting, change.current, change.next});

    std::array<std::size_t, 4> widths{};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], Characters(row[i]));
    }
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            line += row[i];
            // The width is the column's maximum, so the subtraction cannot go below zero; "CN1"
            // under "Connector" gets 9 - 3 + 2 = 8 spaces.
            line.append(widths[i] - Characters(row[i]) + 2, ' ');
        }
        line += row.back();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace vorn
