#include "config/CParamDlg.h"

#include <cstdio>
#include <limits>

#include "config/ParamDlgIds.h"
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
    // Saturating at 64 bits is enough, as the later checks are against 32-bit limits.
    rules.tooLarge = NumberRules::TooLarge::Saturate;
    return ReadLeadingNumber<std::int64_t>(text, rules).value_or(fallback);
}

bool InRange(std::int64_t value) {
    return value >= kLowest && value <= kHighest;
}

// Unlike InRange, this accepts -2147483648; it guards values that only have to survive the
// narrowing to 32 bits.
bool Fits32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

std::string Hex(std::int64_t value) {
    char text[16];
    // Narrowing to 32 bits first shows -1 as ffffffff and limits the text to 8 digits, well inside
    // the buffer.
    std::snprintf(text, sizeof text, "%x",
                  static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

// Combo 1042 item <-> signal type bits 2-3 of a connector byte.
int SignalTypeItem(std::uint32_t connectorByte) {
    switch ((connectorByte >> 2) & 3) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 3:
            return 2;
        default:
            return -1;
    }
}
std::uint32_t SignalTypeBits(int item) {
    switch (item) {
        case 1:
            return 0x4;
        case 2:
            return 0xC;
        default:
            return 0;
    }
}

// Direction box items: "Reverse" for bit 1 clear, "Do not Reverse" for bit 1 set.
constexpr int kDirectionBitSetItem = 1;

struct KindTexts {
    const char* left;
    const char* right;
    const char* separator;
};
constexpr KindTexts kKindTexts[] = {
    {"CN%d Numerator", "CN%d Denominator", "/"},
    {"CN%d Window Min.", "CN%d Window Max.", "~"},
    {"CN%d Pulse Width.", "CN%d Pulse Delay", ","},
    {"CN%d Signal Type.", "CN%d Signal Direction", ","},
    {"CN%d Ext. Home Method", " ", ","},
    {"CN%d Comp. Interpolation", "CN%d Comp. Frequency", ","},
    {"CN%d Pulse per revolution", "", ","},
};

}  // namespace

CParamDlg::CParamDlg(const ParamEntry& entry, std::span<std::int32_t, 4> handBack,
                     std::function<void()> postResult)
    : m_connector(entry.connector),
      m_placement(entry.placement),
      m_entryKind(entry.entryKind),
      m_leftValue(entry.leftValue),
      m_rightValue(entry.rightValue),
      m_handBack(handBack),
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
    if (m_entryKind < 0 || m_entryKind >= entry_kind::Count) return;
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
    if (key == Key::Control && m_entryKind == entry_kind::PulsesPerRevolution) ShowLeftInHex();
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
    if (m_entryKind < 0 || m_entryKind >= entry_kind::Count) {
        m_controls->endDialog(ResultCancel);
        return;
    }
    const KindTexts& texts = kKindTexts[m_entryKind];
    m_leftLabel = Label(texts.left);
    m_rightLabel =
        m_entryKind == entry_kind::PulsesPerRevolution ? Hex(m_leftValue) : Label(texts.right);
    m_controls->setText(LabelLeft, m_leftLabel);
    m_controls->setText(LabelRight, m_rightLabel);
    m_controls->setText(LabelSeparator, texts.separator);

    switch (m_entryKind) {
        case entry_kind::Ratio:
            Show({LabelDivisionOffset, EditDivisionOffset, ComboUpdateMode}, true);
            m_controls->setText(EditDivisionOffset, std::to_string(m_divisionOffset));
            [[fallthrough]];
        case entry_kind::Window:
        case entry_kind::Pulse:
            Show({ComboSignalType, ComboDirection, ComboHomeMethod}, false);
            Show({EditLeft, EditRight}, true);
            m_controls->setText(EditLeft, std::to_string(m_leftValue));
            m_controls->setText(EditRight, std::to_string(m_rightValue));
            break;
        case entry_kind::TypeAndDirection: {
            Show({ComboSignalType, ComboDirection}, true);
            Show({EditLeft, EditRight, ComboHomeMethod}, false);
            const int shift = (m_connector >= 1 && m_connector <= 4) ? 8 * (m_connector - 1) : 0;
            const std::uint32_t byte = (static_cast<std::uint32_t>(m_leftValue) >> shift) & 0xFF;
            m_rightValue = static_cast<std::int32_t>(byte);
            // The analog inputs of the scale pitch presentation have no TTL signal type.
            if ((m_connector == 1 || m_connector == 2) && (m_unitType & 4) == 0) {
                m_controls->setEnabled(ComboSignalType, false);
            }
            m_controls->setSelected(ComboSignalType, SignalTypeItem(byte));
            m_controls->setSelected(ComboDirection, (byte & 0x2) != 0 ? kDirectionBitSetItem : 0);
            break;
        }
        case entry_kind::HomeMethod: {
            Show({ComboHomeMethod}, true);
            Show({ComboSignalType, ComboDirection, EditLeft, EditRight}, false);
            int item = -1;
            if (m_connector == 1) item = m_leftValue;
            if (m_connector == 2) item = m_rightValue;
            m_controls->setSelected(ComboHomeMethod, (item >= 0 && item <= 3) ? item : -1);
            break;
        }
        case entry_kind::Compensation: {
            Show({ComboHomeMethod, ComboSignalType, ComboDirection, EditLeft, EditRight}, false);
            Show({ComboCompInterp, ComboFrequency, LabelDistance, ComboDistance}, true);
            if (m_connector != 1 && m_connector != 2) break;
            const std::int32_t word = m_connector == 1 ? m_leftValue : m_rightValue;
            m_controls->setSelected(ComboFrequency, word & 7);
            m_controls->setSelected(ComboCompInterp, (word & 0x18) / 8);
            m_controls->setSelected(ComboDistance, (word & 0x60) / 32);
            break;
        }
        case entry_kind::PulsesPerRevolution:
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
        case entry_kind::Ratio:
            left = ReadNumber(m_controls->text(EditLeft), left);
            right = ReadNumber(m_controls->text(EditRight), right);
            offset = ReadNumber(m_controls->text(EditDivisionOffset), offset);
            updateMode = m_controls->selected(ComboUpdateMode);
            break;
        case entry_kind::Window:
        case entry_kind::Pulse:
            left = ReadNumber(m_controls->text(EditLeft), left);
            right = ReadNumber(m_controls->text(EditRight), right);
            break;
        case entry_kind::TypeAndDirection: {
            if (m_connector < 1 || m_connector > 4) break;
            std::uint32_t byte = static_cast<std::uint32_t>(m_rightValue) & 1;
            if (!(m_connector == 1 && (m_unitType & 4) == 0)) {
                byte |= SignalTypeBits(m_controls->selected(ComboSignalType));
            }
            if (m_controls->selected(ComboDirection) == kDirectionBitSetItem) byte |= 0x2;
            const int shift = 8 * (m_connector - 1);
            std::uint32_t word = static_cast<std::uint32_t>(m_leftValue);
            word = (word & ~(std::uint32_t{0xE} << shift)) | (byte << shift);
            left = static_cast<std::int32_t>(word);
            right = static_cast<std::int32_t>(byte);
            break;
        }
        case entry_kind::HomeMethod: {
            // No selection is -1, which the mask turns into 15.
            const int method = m_controls->selected(ComboHomeMethod) & 0xF;
            if (m_connector == 1) left = method;
            if (m_connector == 2) right = method;
            break;
        }
        case entry_kind::Compensation: {
            const int word = (m_controls->selected(ComboFrequency) & 7) |
                             ((m_controls->selected(ComboCompInterp) & 3) << 3) |
                             ((m_controls->selected(ComboDistance) & 3) << 5);
            if (m_connector == 1) left = word;
            if (m_connector == 2) right = word;
            break;
        }
        case entry_kind::PulsesPerRevolution:
            left = ReadNumber(m_controls->text(EditLeft), left);
            break;
        default:
            return;
    }

    if (!InRange(left)) {
        m_controls->setText(Message, "Left value Range over!");
        return;
    }
    if (m_entryKind != entry_kind::PulsesPerRevolution && !InRange(right)) {
        m_controls->setText(Message, "Right value Range over!");
        return;
    }
    // The offset has no range of its own, but one beyond 32 bits cannot be sent as typed.
    if (m_entryKind == entry_kind::Ratio && !Fits32(offset)) {
        m_controls->setText(Message, "Division offset Range over!");
        return;
    }

    m_handBack[0] = static_cast<std::int32_t>(left);
    m_handBack[1] = static_cast<std::int32_t>(right);
    if (m_entryKind == entry_kind::Ratio) {
        m_handBack[2] = static_cast<std::int32_t>(offset);
        m_handBack[3] = updateMode;
    }
    if (m_postResult) m_postResult();
    m_controls->endDialog(ResultOk);
}

void CParamDlg::ShowLeftInHex() {
    // A text without a number shows the value Set Parameter would keep; a number beyond 32 bits,
    // which Set Parameter refuses, leaves the label as it was.
    const std::int64_t value = ReadNumber(m_controls->text(EditLeft), m_leftValue);
    // Hex would cut a larger number to its low 32 bits and show a value that was not typed.
    if (!Fits32(value)) return;
    m_controls->setText(LabelRight, Hex(value));
}

}  // namespace vorn
