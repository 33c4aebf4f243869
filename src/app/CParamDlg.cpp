#include "app/CParamDlg.h"

#include <array>
#include <cstdio>
#include <limits>

#include "app/ParamDlgIds.h"
#include "config/ChannelModel.h"
#include "config/CompensationWord.h"
#include "config/ConnectorByte.h"
#include "wire/LeadingNumber.h"

namespace vorn {

namespace {

using namespace param_ids;

constexpr std::int64_t kHighest = 2147483647;
constexpr std::int64_t kLowest = -2147483647;  // -2^31 itself is refused, as the unit needs

// A signed decimal from the start of the text, leading blanks skipped; `fallback` when the text
// does not start with a number. "12abc" reads 12. A number beyond 64 bits reads as the largest
// of its sign, so it is still seen as too large instead of wrapping into range.
std::int64_t ReadNumber(const std::string& text, std::int64_t fallback) {
    NumberRules rules;
    rules.tooLarge = NumberRules::TooLarge::Saturate;
    return ReadLeadingNumber<std::int64_t>(text, rules).value_or(fallback);
}

bool InRange(std::int64_t value) {
    return value >= kLowest && value <= kHighest;
}

bool Fits32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

std::string Hex(std::int64_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x",
                  static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

// The signal type each item of combo 1042 stands for; type 2 has no item.
constexpr std::array<int, 3> kSignalTypeOfItem{0, 1, 3};

int SignalTypeItem(std::uint32_t connectorByte) {
    const int type = connector_byte::SignalTypeOf(connectorByte);
    for (std::size_t item = 0; item < kSignalTypeOfItem.size(); ++item) {
        if (kSignalTypeOfItem[item] == type) return static_cast<int>(item);
    }
    return -1;
}

// No selection adds no signal type bits.
std::uint32_t SignalTypeBitsOfItem(int item) {
    if (item < 0 || item >= static_cast<int>(kSignalTypeOfItem.size())) return 0;
    return connector_byte::SignalTypeBits(kSignalTypeOfItem[static_cast<std::size_t>(item)]);
}

// Direction box items: "Reverse" for bit 1 clear, "Do not Reverse" for bit 1 set.
constexpr int kDirectionBitSetItem = 1;

struct KindTexts {
    const char* left;
    const char* right;
    const char* separator;
};
constexpr std::array<KindTexts, EntryKindCount> kKindTexts{{
    {"CN%d Numerator", "CN%d Denominator", "/"},
    {"CN%d Window Min.", "CN%d Window Max.", "~"},
    {"CN%d Pulse Width.", "CN%d Pulse Delay", ","},
    {"CN%d Signal Type.", "CN%d Signal Direction", ","},
    {"CN%d Ext. Home Method", " ", ","},
    {"CN%d Comp. Interpolation", "CN%d Comp. Frequency", ","},
    {"CN%d Pulse per revolution", "", ","},
}};

}  // namespace

CParamDlg::CParamDlg(const ParamEntry& entry, ParamResult& result, std::function<void()> postResult)
    : m_connector(entry.connector),
      m_placement(entry.placement),
      m_entryKind(entry.entryKind),
      m_leftValue(entry.leftValue),
      m_rightValue(entry.rightValue),
      m_result(result),
      m_unitType(entry.unitType),
      m_divisionOffset(entry.divisionOffset),
      m_postResult(std::move(postResult)) {}

void CParamDlg::Attach(IControls& controls, ITimers& /*timers*/) {
    m_controls = &controls;
}

void CParamDlg::OnInitDialog() {
    m_controls->setWindowRect(m_placement);
    m_controls->showWindow(true);
    SetUp();
    if (!IsEntryKind(m_entryKind)) return;
    m_controls->setSelected(ComboUpdateMode, 0);
}

void CParamDlg::OnCommand(int controlId) {
    switch (controlId) {
        case BtnSetParameter:
        case kIdOk:
            SetParameter();
            break;
        case BtnCancel:
        case kIdCancel:
            m_controls->endDialog(ResultCancel);
            break;
        default:
            break;
    }
}

bool CParamDlg::PreTranslateKeyDown(Key key) {
    if (key == Key::Enter) {
        SetParameter();
        return true;
    }
    if (key == Key::Control && m_entryKind == EntryKind::PulsesPerRevolution) ShowLeftInHex();
    return false;
}

std::string CParamDlg::Label(const char* pattern) const {
    char text[64];
    std::snprintf(text, sizeof text, pattern, m_connector);
    return text;
}

void CParamDlg::Show(std::initializer_list<int> ids, bool shown) {
    for (int id : ids) m_controls->setShown(id, shown);
}

void CParamDlg::SetUp() {
    Show({LabelDivisionOffset, EditDivisionOffset, ComboUpdateMode, ComboCompInterp, ComboFrequency,
          LabelDistance, ComboDistance},
         false);
    if (!IsEntryKind(m_entryKind)) {
        m_controls->endDialog(ResultCancel);
        return;
    }
    const KindTexts& texts = kKindTexts[IndexOf(m_entryKind)];
    m_leftLabel = Label(texts.left);
    m_rightLabel =
        m_entryKind == EntryKind::PulsesPerRevolution ? Hex(m_leftValue) : Label(texts.right);
    m_controls->setText(LabelLeft, m_leftLabel);
    m_controls->setText(LabelRight, m_rightLabel);
    m_controls->setText(LabelSeparator, texts.separator);

    switch (m_entryKind) {
        case EntryKind::Ratio:
            Show({LabelDivisionOffset, EditDivisionOffset, ComboUpdateMode}, true);
            m_controls->setText(EditDivisionOffset, std::to_string(m_divisionOffset));
            [[fallthrough]];
        case EntryKind::Window:
        case EntryKind::Pulse:
            Show({ComboSignalType, ComboDirection, ComboHomeMethod}, false);
            Show({EditLeft, EditRight}, true);
            m_controls->setText(EditLeft, std::to_string(m_leftValue));
            m_controls->setText(EditRight, std::to_string(m_rightValue));
            break;
        case EntryKind::TypeAndDirection: {
            Show({ComboSignalType, ComboDirection}, true);
            Show({EditLeft, EditRight, ComboHomeMethod}, false);
            // A connector number outside 1..4 reads CN1's byte.
            const int connector = (m_connector >= 1 && m_connector <= 4) ? m_connector : 1;
            const std::uint32_t byte =
                connector_byte::Of(static_cast<std::uint32_t>(m_leftValue), connector);
            m_rightValue = static_cast<std::int32_t>(byte);
            // The analog inputs of the scale pitch presentation have no TTL signal type.
            if ((m_connector == 1 || m_connector == 2) && !IsResolutionPresentation(m_unitType)) {
                m_controls->setEnabled(ComboSignalType, false);
            }
            m_controls->setSelected(ComboSignalType, SignalTypeItem(byte));
            m_controls->setSelected(
                ComboDirection, (byte & connector_byte::Reverse) != 0 ? kDirectionBitSetItem : 0);
            break;
        }
        case EntryKind::HomeMethod: {
            Show({ComboHomeMethod}, true);
            Show({ComboSignalType, ComboDirection, EditLeft, EditRight}, false);
            int item = -1;
            if (m_connector == 1) item = m_leftValue;
            if (m_connector == 2) item = m_rightValue;
            m_controls->setSelected(ComboHomeMethod, (item >= 0 && item <= 3) ? item : -1);
            break;
        }
        case EntryKind::Compensation: {
            Show({ComboHomeMethod, ComboSignalType, ComboDirection, EditLeft, EditRight}, false);
            Show({ComboCompInterp, ComboFrequency, LabelDistance, ComboDistance}, true);
            if (m_connector != 1 && m_connector != 2) break;
            const std::int32_t word = m_connector == 1 ? m_leftValue : m_rightValue;
            using namespace compensation_word;
            m_controls->setSelected(ComboFrequency, FrequencyCode(word));
            m_controls->setSelected(ComboCompInterp, InterpolationCode(word));
            m_controls->setSelected(ComboDistance, DistanceCode(word));
            break;
        }
        case EntryKind::PulsesPerRevolution:
            Show({ComboSignalType, ComboDirection, EditRight, ComboHomeMethod}, false);
            Show({EditLeft}, true);
            m_controls->setText(EditLeft, std::to_string(m_leftValue));
            m_controls->setText(Message, "Ctrl button >> Hex View");
            break;
        default:
            break;
    }
}

void CParamDlg::SetParameter() {
    // Candidates only: a refused entry leaves the values the dialog was opened with, so a later
    // text without a number falls back to them and not to the refused one.
    std::int64_t left = m_leftValue;
    std::int64_t right = m_rightValue;
    std::int64_t offset = m_divisionOffset;
    int updateMode = 0;

    switch (m_entryKind) {
        case EntryKind::Ratio:
            left = ReadNumber(m_controls->text(EditLeft), left);
            right = ReadNumber(m_controls->text(EditRight), right);
            offset = ReadNumber(m_controls->text(EditDivisionOffset), offset);
            updateMode = m_controls->selected(ComboUpdateMode);
            break;
        case EntryKind::Window:
        case EntryKind::Pulse:
            left = ReadNumber(m_controls->text(EditLeft), left);
            right = ReadNumber(m_controls->text(EditRight), right);
            break;
        case EntryKind::TypeAndDirection: {
            if (m_connector < 1 || m_connector > 4) break;
            std::uint32_t byte = static_cast<std::uint32_t>(m_rightValue) & connector_byte::OnFlag;
            if (!(m_connector == 1 && !IsResolutionPresentation(m_unitType))) {
                byte |= SignalTypeBitsOfItem(m_controls->selected(ComboSignalType));
            }
            if (m_controls->selected(ComboDirection) == kDirectionBitSetItem) {
                byte |= connector_byte::Reverse;
            }
            const std::uint32_t word =
                connector_byte::Replace(static_cast<std::uint32_t>(m_leftValue), m_connector,
                                        connector_byte::TypeAndDirection, byte);
            left = static_cast<std::int32_t>(word);
            right = static_cast<std::int32_t>(byte);
            break;
        }
        case EntryKind::HomeMethod: {
            // No selection is -1, which the mask turns into 15.
            const int method = m_controls->selected(ComboHomeMethod) & 0xF;
            if (m_connector == 1) left = method;
            if (m_connector == 2) right = method;
            break;
        }
        case EntryKind::Compensation: {
            // A box without a selection (-1) fills every bit of its field.
            const int word = compensation_word::Compose(m_controls->selected(ComboFrequency),
                                                        m_controls->selected(ComboCompInterp),
                                                        m_controls->selected(ComboDistance));
            if (m_connector == 1) left = word;
            if (m_connector == 2) right = word;
            break;
        }
        case EntryKind::PulsesPerRevolution:
            left = ReadNumber(m_controls->text(EditLeft), left);
            break;
        default:
            return;
    }

    if (!InRange(left)) {
        m_controls->setText(Message, "Left value Range over!");
        return;
    }
    if (m_entryKind != EntryKind::PulsesPerRevolution && !InRange(right)) {
        m_controls->setText(Message, "Right value Range over!");
        return;
    }
    // The offset has no range of its own, but one beyond 32 bits cannot be sent as typed.
    if (m_entryKind == EntryKind::Ratio && !Fits32(offset)) {
        m_controls->setText(Message, "Division offset Range over!");
        return;
    }

    m_result.left = static_cast<std::int32_t>(left);
    m_result.right = static_cast<std::int32_t>(right);
    if (m_entryKind == EntryKind::Ratio) {
        m_result.divisionOffset = static_cast<std::int32_t>(offset);
        m_result.updateMode = updateMode;
    }
    if (m_postResult) m_postResult();
    m_controls->endDialog(ResultOk);
}

void CParamDlg::ShowLeftInHex() {
    // A text without a number shows the value Set Parameter would keep; a number beyond 32 bits,
    // which Set Parameter refuses, leaves the label as it was.
    const std::int64_t value = ReadNumber(m_controls->text(EditLeft), m_leftValue);
    if (!Fits32(value)) return;
    m_controls->setText(LabelRight, Hex(value));
}

}  // namespace vorn
