#include <gtest/gtest.h>

#include <QMessageBox>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "ModalAnswerer.h"
#include "Operator.h"
#include "SimLog.h"
#include "TestFrames.h"
#include "ToolOnSim.h"
#include "app/CVORNDlg.h"
#include "app/CompareIds.h"
#include "app/MainWindowIds.h"
#include "app/ParamDlgIds.h"
#include "qt/QtControls.h"
#include "wire/Codes.h"
#include "wire/LittleEndian.h"

// A configuration saved from vorn-sim and opened again after a setting changed, in real time:
// the compare lists the one setting, the unit stores the file's block (its parameter memory,
// read back by a new connect, is the file's first 1024 bytes) and the panel shows the saved
// configuration. Everything else about the files, the compare and the wizard is checked at
// window level (tests/app).
namespace vorn {
namespace {

using namespace std::chrono_literals;
using namespace main_ids;
using test::Click;
using test::EventLoop;
using test::kLoadComplete;
using test::kPatience;
using test::Modal;
using test::ModalAnswerer;

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kDownloadComplete = "Download Complete!!";
constexpr const char* kQuestion = "불러온 데이터를 Device에 적용합니다.\n진행하시겠습니까?";
// A register write and a block write, 1034 bytes at 11 ms, the unit's answers and a busy
// machine's delays.
constexpr auto kDownloadPatience = 90s;

class ConfigurationOnSim : public test::ToolOnSim {
  protected:
    const ChannelModel& Model() { return m_tool->Logic().Model(); }
};

TEST_F(ConfigurationOnSim, ASavedConfigurationOpenedAfterAChangeIsWhatTheUnitHoldsAgain) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCn3)));
    ASSERT_EQ(Text(BtnRatio), "1 / 4");

    // Saved under a name without its extension.
    const QString saved = m_folder.filePath(QStringLiteral("unit"));
    AnswerInTurn({test::PickFile(saved)});
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnSave)));
    ASSERT_TRUE(StepsDone()) << m_answerer->Describe();
    const Bytes file = FileBytes(saved + QStringLiteral(".dat"));
    ASSERT_EQ(file.size(), 1025u);
    const Bytes block(file.begin(), file.begin() + ParameterBlockSize);
    EXPECT_EQ(block, Bytes(Model().parameterBlock.begin(), Model().parameterBlock.end()));
    EXPECT_EQ(file.back(), Model().unitTypeCode);

    // CN3's ratio changed on the unit.
    ExpectEntry([](QtControls& dialog) {
        test::Type(dialog.widget(param_ids::EditLeft), QStringLiteral("3"));
        test::Type(dialog.widget(param_ids::EditRight), QStringLiteral("8"));
        Click(dialog.widget(param_ids::BtnSetParameter));
    });
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnRatio)));
    ASSERT_TRUE(EventLoop::RunUntil([&] { return Text(BtnRatio) == "3 / 8"; }, kPatience))
        << Text(BtnRatio) << "\n"
        << test::LogTail(*m_sim);

    // Opened: the compare, then the question.
    std::vector<std::string> compared;
    AnswerInTurn({test::PickFile(saved + QStringLiteral(".dat")),
                  [&compared](const Modal& modal) {
                      EXPECT_NE(modal.dialog, nullptr) << "the compare window was expected";
                      if (modal.dialog == nullptr) {
                          ModalAnswerer::AnswerSafely(modal);
                          return true;
                      }
                      for (int i = 0; i < modal.dialog->lineCount(compare_ids::ListChanges); ++i)
                          compared.push_back(modal.dialog->line(compare_ids::ListChanges, i));
                      Click(modal.dialog->widget(compare_ids::BtnOk));
                      return true;
                  },
                  test::AnswerBox(QMessageBox::Yes)});
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnOpen)));
    ASSERT_TRUE(StepsDone()) << m_answerer->Describe();
    EXPECT_EQ(compared, std::vector<std::string>{"CN3        Num. / Den.  3 / 8          1 / 4"});
    ASSERT_TRUE(m_tool->Logic().Transfer().busy);
    ASSERT_NO_FATAL_FAILURE(WaitForLoads(2, kDownloadPatience));

    EXPECT_EQ(m_answerer->Boxes(), (std::vector<std::string>{kLoadComplete, kQuestion,
                                                             kDownloadComplete, kLoadComplete}));
    EXPECT_FALSE(m_tool->Logic().Transfer().busy);
    // The panel shows the saved configuration.
    EXPECT_EQ(Width(), 440);
    EXPECT_EQ(Text(BtnRatio), "1 / 4");
    {
        // The block write, and before it the write of register 0x8000 with the block's first
        // four bytes, with no other command between them.
        const test::SimLog log = m_sim->ReadLog();
        const std::vector<test::SimRxFrame> blocks = log.ReceivedWith(cmd::BlockWrite);
        std::array<std::uint8_t, ParameterBlockSize> data{};
        std::copy(block.begin(), block.end(), data.begin());
        ASSERT_EQ(blocks.size(), 1u) << test::DescribeFrames(log);
        EXPECT_EQ(blocks[0].bytes, test::BlockWriteFrame(addr::ParameterBase, data));
        const auto at = std::find_if(
            log.received.begin(), log.received.end(),
            [](const test::SimRxFrame& f) { return f.bytes.front() == cmd::BlockWrite; });
        ASSERT_NE(at, log.received.begin());
        EXPECT_EQ(std::prev(at)->bytes,
                  test::WriteFrame(addr::ConnectorFlags, le::Read32(std::span(data).first<4>())))
            << test::DescribeFrames(log);
    }
    ExpectPacedLine();

    // What the unit now holds, read back by a new connect: the file's block.
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad());
    EXPECT_EQ(Bytes(Model().parameterBlock.begin(), Model().parameterBlock.end()), block);
    EXPECT_EQ(Model().connector(3).numerator, 1);
    EXPECT_EQ(Model().connector(3).denominator, 4);
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

}  // namespace
}  // namespace vorn
