/*
 * Tests the parameter dialog from the outside: Open hands it an entry, the test types or selects
 * in fake controls and presses a button, then checks the result, the message and whether the
 * dialog ended. The dialog answers through m_result and a callback that counts in m_posted. A test
 * that opens a second dialog replaces m_controls first, so that texts and the ended state of the
 * earlier one cannot pass for the new one's.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>

#include "app/CParamDlg.h"
#include "app/ParamDlgIds.h"
#include "fakes/FakeControls.h"
#include "fakes/FakeTimers.h"

namespace vorn {
namespace {

using namespace param_ids;

// Marks a result field the dialog has not written; no case hands back -99, so it cannot be
// mistaken for an answer.
constexpr std::int32_t kUntouched = -99;

class ParamDlgTest : public ::testing::Test {
  protected:
    void Open(const ParamEntry& entry) {
        m_dialog = std::make_unique<CParamDlg>(entry, m_result, [this] { ++m_posted; });
        m_dialog->Attach(m_controls, m_timers);
        m_dialog->OnInitDialog();
    }
    ParamEntry Entry(EntryKind kind, int connector, std::int32_t left = 0, std::int32_t right = 0) {
        ParamEntry entry;
        entry.entryKind = kind;
        entry.connector = connector;
        entry.leftValue = left;
        entry.rightValue = right;
        // RatioEntryFillsTheWholeResult expects the window at exactly this rectangle, so change
        // both together.
        entry.placement = Rect{300, 410, 400, 200};
        return entry;
    }
    void Type(int id, const std::string& text) { m_controls.setText(id, text); }
    void Press(int id) { m_dialog->OnCommand(id); }
    // Exactly one post: a second one fails here too, so a test that asks again needs m_posted back
    // at 0.
    bool HandedBack() const { return m_posted == 1 && m_controls.result() == CParamDlg::ResultOk; }
    bool StaysOpen() const { return m_posted == 0 && !m_controls.ended(); }

    FakeControls m_controls;
    FakeTimers m_timers;
    static constexpr ParamResult kUntouchedResult{kUntouched, kUntouched, kUntouched, kUntouched};
    ParamResult m_result = kUntouchedResult;
    int m_posted = 0;
    // Declared last so that it is destroyed first, while the controls, timers and result it was
    // given still exist.
    std::unique_ptr<CParamDlg> m_dialog;
};

TEST_F(ParamDlgTest, RatioEntryFillsTheWholeResult) {
    ParamEntry entry = Entry(EntryKind::Ratio, 3, 1, 1);
    entry.divisionOffset = -4;
    Open(entry);
    EXPECT_EQ(m_controls.windowRect(), (Rect{300, 410, 400, 200}));
    EXPECT_TRUE(m_controls.windowShown());
    EXPECT_EQ(m_controls.text(LabelLeft), "CN3 Numerator");
    EXPECT_EQ(m_controls.text(LabelRight), "CN3 Denominator");
    EXPECT_EQ(m_controls.text(LabelSeparator), "/");
    EXPECT_EQ(m_controls.text(EditDivisionOffset), "-4");
    EXPECT_EQ(m_controls.selected(ComboUpdateMode), 0);
    for (int id : {EditLeft, EditRight, LabelDivisionOffset, EditDivisionOffset, ComboUpdateMode}) {
        EXPECT_TRUE(m_controls.shown(id)) << id;
    }
    for (int id : {ComboSignalType, ComboDirection, ComboHomeMethod, ComboCompInterp,
                   ComboFrequency, ComboDistance, LabelDistance}) {
        EXPECT_FALSE(m_controls.shown(id)) << id;
    }

    Type(EditLeft, "1000");
    Type(EditRight, "7");
    Type(EditDivisionOffset, "5");
    m_controls.setSelected(ComboUpdateMode, 1);  // "Update at origin"
    Press(BtnSetParameter);
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(m_result, (ParamResult{1000, 7, 5, 1}));
}

// One typed pair and its outcome; in a refused row the handed values are not compared, so their
// zeros mean nothing.
struct NumberCase {
    const char* left;
    const char* right;
    const char* message;  // nullptr: accepted
    std::int32_t handedLeft;
    std::int32_t handedRight;
};

// Left and right accept -2147483647 to 2147483647, so the lowest 32-bit number is refused. A text
// that starts with no number leaves the opened value: "- 3" gives 50, because a blank follows the
// sign, while "12abc" gives 12. When both are out of range, the left message is the one shown.
TEST_F(ParamDlgTest, NumbersReadFromTheStartAndRangeChecked) {
    // Opened with 40 / 50 each time.
    const NumberCase cases[] = {
        {"-2147483648", "1", "Left value Range over!", 0, 0},
        {"-2147483647", "1", nullptr, -2147483647, 1},
        {"2147483647", "1", nullptr, 2147483647, 1},
        {"2147483648", "1", "Left value Range over!", 0, 0},
        {"4294967297", "1", "Left value Range over!", 0, 0},  // would wrap to 1 in 32 bits
        {"99999999999999999999999", "1", "Left value Range over!", 0, 0},
        {"12abc", "1", nullptr, 12, 1},
        {"abc", "1", nullptr, 40, 1},
        {"", "", nullptr, 40, 50},
        {"  -5", " +6", nullptr, -5, 6},
        {"-", "- 3", nullptr, 40, 50},
        {"1", "-2147483648", "Right value Range over!", 0, 0},
        {"-2147483648", "-2147483648", "Left value Range over!", 0, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " | " + c.right);
        m_controls = FakeControls{};
        m_result = kUntouchedResult;
        m_posted = 0;
        Open(Entry(EntryKind::Window, 2, 40, 50));
        Type(EditLeft, c.left);
        Type(EditRight, c.right);
        Press(BtnSetParameter);
        if (c.message) {
            EXPECT_TRUE(StaysOpen());
            EXPECT_EQ(m_controls.text(Message), c.message);
            // In the row with left 1 and a refused right, this shows that left is not written
            // until the right value has passed too.
            EXPECT_EQ(m_result.left, kUntouched);
        } else {
            EXPECT_TRUE(HandedBack());
            EXPECT_EQ(m_result.left, c.handedLeft);
            EXPECT_EQ(m_result.right, c.handedRight);
            EXPECT_EQ(m_result.divisionOffset,
                      kUntouched);  // only the ratio fills the offset and mode
        }
    }
}

TEST_F(ParamDlgTest, RefusedEntryCanBeCorrected) {
    Open(Entry(EntryKind::Pulse, 4, 40, 50));
    Type(EditLeft, "99999999999");
    Press(BtnSetParameter);
    ASSERT_TRUE(StaysOpen());
    // A text without a number falls back to the opened value, not to the refused one.
    Type(EditLeft, "width");
    Press(BtnSetParameter);
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(m_result.left, 40);
}

// 3000000000 is above 2147483647 and refused, but INT32_MIN passes here, though the left and right
// values of a window entry refuse it.
TEST_F(ParamDlgTest, DivisionOffsetBeyond32BitsIsRefused) {
    Open(Entry(EntryKind::Ratio, 2, 1, 1));
    Type(EditDivisionOffset, "3000000000");
    Press(BtnSetParameter);
    EXPECT_TRUE(StaysOpen());
    EXPECT_EQ(m_controls.text(Message), "Division offset Range over!");
    Type(EditDivisionOffset, "-2147483648");
    Press(BtnSetParameter);
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(m_result.divisionOffset, INT32_MIN);
}

// Enter is consumed and acts like the set button. Escape and Control return false; the closing
// that follows Escape arrives as the command kIdCancel, which the loop presses directly, next to
// the cancel button.
TEST_F(ParamDlgTest, EnterSetsEscAndCancelHandBackNothing) {
    Open(Entry(EntryKind::Window, 3, 1, 2));
    Type(EditLeft, "-10");
    EXPECT_TRUE(m_dialog->PreTranslateKeyDown(Key::Enter));
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(m_result.left, -10);

    for (int closer : {BtnCancel, kIdCancel}) {
        m_controls = FakeControls{};
        m_result = kUntouchedResult;
        m_posted = 0;
        Open(Entry(EntryKind::Window, 3, 1, 2));
        Type(EditLeft, "5");
        EXPECT_FALSE(m_dialog->PreTranslateKeyDown(Key::Escape));   // becomes kIdCancel
        EXPECT_FALSE(m_dialog->PreTranslateKeyDown(Key::Control));  // no hex view outside kind 6
        EXPECT_EQ(m_controls.text(LabelRight), "CN3 Window Max.");
        Press(closer);
        EXPECT_TRUE(m_controls.ended());
        EXPECT_EQ(m_controls.result(), CParamDlg::ResultCancel);
        EXPECT_EQ(m_posted, 0);
        EXPECT_EQ(m_result.left, kUntouched);
    }
}

// Open alone ends the dialog, with no button pressed. m_posted needs no reset between rounds,
// since neither may post.
TEST_F(ParamDlgTest, KindOutsideTheTableCancelsAtOnce) {
    for (int kind : {-1, 7}) {
        m_controls = FakeControls{};
        Open(Entry(static_cast<EntryKind>(kind), 2));
        EXPECT_TRUE(m_controls.ended()) << kind;
        EXPECT_EQ(m_controls.result(), CParamDlg::ResultCancel) << kind;
        EXPECT_EQ(m_posted, 0);
    }
}

// LabelRight doubles as the hex view: the opened 100 is 0x64, and Control rewrites the label from
// the text typed so far.
TEST_F(ParamDlgTest, PulsesPerRevolutionShowsHexOnControl) {
    ParamEntry entry = Entry(EntryKind::PulsesPerRevolution, 2, 100,
                             INT32_MIN);  // the right value is not range-checked
    Open(entry);
    EXPECT_EQ(m_controls.text(LabelLeft), "CN2 Pulse per revolution");
    EXPECT_EQ(m_controls.text(LabelRight), "64");
    EXPECT_EQ(m_controls.text(EditLeft), "100");
    EXPECT_EQ(m_controls.text(Message), "Ctrl button >> Hex View");
    EXPECT_FALSE(m_controls.shown(EditRight));

    const struct {
        const char* typed;
        const char* label;
    } rows[] = {{"255", "ff"}, {"-1", "ffffffff"}, {"abc", "64"}, {"99999999999", "64"}};
    // -1 shows as its 32-bit two's complement. A text with no number and one too large both fall
    // back to the opened 100, hence 64, not to the row before.
    for (const auto& r : rows) {
        Type(EditLeft, r.typed);
        EXPECT_FALSE(m_dialog->PreTranslateKeyDown(Key::Control)) << r.typed;
        EXPECT_EQ(m_controls.text(LabelRight), r.label) << r.typed;
    }
    Type(EditLeft, "1000");
    Press(BtnSetParameter);
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(m_result.left, 1000);
    EXPECT_EQ(m_result.right, INT32_MIN);
}

// CN2's byte is bits 8 to 15 of the word, 0x17 in 0x1733. Without its bits 1 to 3 it is 0x11; the
// signal type goes to bits 2-3 and the direction to bit 1. Box item 2 is stored as 3, not 2, so
// direction 0 gives 0x11 + 0x0C = 0x1D and direction 1 gives 0x1F. The low byte 0x33 stays.
TEST_F(ParamDlgTest, TypeAndDirectionReplaceOnlyBits1To3OfTheConnectorByte) {
    ParamEntry entry = Entry(EntryKind::TypeAndDirection, 2, 0x1733);
    entry.unitType = 4;
    Open(entry);
    EXPECT_EQ(m_controls.text(LabelLeft), "CN2 Signal Type.");
    EXPECT_EQ(m_controls.text(LabelRight), "CN2 Signal Direction");
    EXPECT_TRUE(m_controls.enabled(ComboSignalType));
    EXPECT_EQ(m_controls.selected(ComboSignalType), 1);  // bits 2-3 of 0x17
    EXPECT_EQ(m_controls.selected(ComboDirection), 1);   // bit 1 set: "Do not Reverse"
    EXPECT_FALSE(m_controls.shown(EditLeft));

    const struct {
        int direction;
        std::int32_t word;
    } rows[] = {{0, 0x1D33}, {1, 0x1F33}};
    for (const auto& r : rows) {
        m_controls = FakeControls{};
        m_posted = 0;
        Open(entry);
        m_controls.setSelected(ComboSignalType, 2);  // "2.TTL P/D"
        m_controls.setSelected(ComboDirection, r.direction);
        Press(BtnSetParameter);
        EXPECT_TRUE(HandedBack());
        EXPECT_EQ(m_result.left, r.word) << r.direction;
    }
}

// Bits 2-3 of 0x3D are 3, shown as item 2, but for this disabled CN1 box 0 is written there: 0x3D
// without bits 1 to 3 is 0x31, and direction 1 adds 2 to give 0x33. The upper bytes stay 0x7F.
TEST_F(ParamDlgTest, TypeOfAnAnalogCn1IgnoresTheSignalTypeBox) {
    ParamEntry entry = Entry(EntryKind::TypeAndDirection, 1,
                             0x7F7F7F3D);  // CN1 byte: on, TTL P/D bits, bit 4, bit 5
    entry.unitType = 1;                    // scale pitch presentation
    Open(entry);
    EXPECT_FALSE(m_controls.enabled(ComboSignalType));
    EXPECT_EQ(m_controls.selected(ComboSignalType), 2);
    EXPECT_EQ(m_controls.selected(ComboDirection), 0);
    m_controls.setSelected(ComboDirection, 1);
    Press(BtnSetParameter);
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(m_result.left, 0x7F7F7F33);
}

// The stored type 2 has no box item, as item 2 stands for 3, so the box opens empty. Unlike on
// CN1, the disabled box still counts: item 1 puts 4 in CN2's byte in place of 8.
TEST_F(ParamDlgTest, TypeOfAnAnalogCn2StillReadsTheBox) {
    ParamEntry entry = Entry(EntryKind::TypeAndDirection, 2, 0x0800);  // CN2 signal type 2: no item
    Open(entry);
    EXPECT_FALSE(m_controls.enabled(ComboSignalType));
    EXPECT_EQ(m_controls.selected(ComboSignalType), -1);
    m_controls.setSelected(ComboSignalType, 1);
    Press(BtnSetParameter);
    EXPECT_EQ(m_result.left, 0x0400);
}

// CN4's byte is bits 24 to 31. With its top bit set the word is -2147483648 as a signed number,
// which is refused here just as it is when typed as a left value.
TEST_F(ParamDlgTest, TypeWithTheTopBitOfCn4IsRefused) {
    Open(Entry(EntryKind::TypeAndDirection, 4, static_cast<std::int32_t>(0x80000000u)));
    Press(BtnSetParameter);
    EXPECT_TRUE(StaysOpen());
    EXPECT_EQ(m_controls.text(Message), "Left value Range over!");
}

// The left value is CN1's method and the right one CN2's; the connector not selected gets its
// opened value back, here 3.
TEST_F(ParamDlgTest, HomeMethodChangesOnlyTheSelectedConnector) {
    Open(Entry(EntryKind::HomeMethod, 2, 3, 1));
    EXPECT_EQ(m_controls.text(LabelLeft), "CN2 Ext. Home Method");
    EXPECT_EQ(m_controls.text(LabelRight), " ");
    EXPECT_TRUE(m_controls.shown(ComboHomeMethod));
    EXPECT_EQ(m_controls.selected(ComboHomeMethod), 1);
    m_controls.setSelected(ComboHomeMethod, 2);
    Press(BtnSetParameter);
    EXPECT_EQ(m_result.left, 3);
    EXPECT_EQ(m_result.right, 2);

    // A method the box has no item for opens without a selection; none hands back 15.
    m_controls = FakeControls{};
    // 15 is the index -1 of an empty selection cut to four bits; the opened 9 is not kept.
    Open(Entry(EntryKind::HomeMethod, 1, 9, 0));
    EXPECT_EQ(m_controls.selected(ComboHomeMethod), -1);
    Press(BtnSetParameter);
    EXPECT_EQ(m_result.left, 15);
    EXPECT_EQ(m_result.right, 0);
}

// Left is CN1's word, right CN2's. The frequency starts at bit 0, ComboCompInterp at bit 3 and the
// distance at bit 5: 0x6B is 3 + (1 << 3) + (3 << 5), and the new choice is 3 + (2 << 3) + (1 <<
// 5) = 0x33. The other connector's 0x1234 comes back whole, although it is wider than these
// fields.
TEST_F(ParamDlgTest, CompensationWordFromThreeBoxes) {
    Open(Entry(EntryKind::Compensation, 1, 0x6B, 0x1234));
    EXPECT_EQ(m_controls.selected(ComboFrequency), 3);
    EXPECT_EQ(m_controls.selected(ComboCompInterp), 1);
    EXPECT_EQ(m_controls.selected(ComboDistance), 3);
    for (int id : {ComboCompInterp, ComboFrequency, LabelDistance, ComboDistance}) {
        EXPECT_TRUE(m_controls.shown(id)) << id;
    }
    m_controls.setSelected(ComboFrequency, 3);   // "3. 6MHz"
    m_controls.setSelected(ComboCompInterp, 2);  // "2. x4"
    m_controls.setSelected(ComboDistance, 1);    // "1. 2^14"
    Press(BtnSetParameter);
    EXPECT_TRUE(HandedBack());
    EXPECT_EQ(m_result.left, 0x33);
    EXPECT_EQ(m_result.right, 0x1234);

    // Boxes without a selection fill every bit of their fields.
    m_controls = FakeControls{};
    // The full fields add up to 7 + (3 << 3) + (3 << 5) = 0x7F, whatever the opened 0x22 held, and
    // bit 7 stays clear.
    Open(Entry(EntryKind::Compensation, 2, 0x11, 0x22));
    m_controls.setSelected(ComboFrequency, -1);
    m_controls.setSelected(ComboCompInterp, -1);
    m_controls.setSelected(ComboDistance, -1);
    Press(BtnSetParameter);
    EXPECT_EQ(m_result.left, 0x11);
    EXPECT_EQ(m_result.right, 0x7F);
}

}  // namespace
}  // namespace vorn
