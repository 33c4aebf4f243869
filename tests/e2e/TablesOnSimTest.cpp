#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QObject>
#include <QUrl>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "ModalAnswerer.h"
#include "Operator.h"
#include "SimProcess.h"
#include "TestFrames.h"
#include "ToolOnSim.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "app/qt/AppAssembly.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"
#include "wire/Codes.h"

// The compensation tables on vorn-sim, in real time: a point file opened, built and downloaded
// lands in the unit's table memory byte for byte and reads back the same; a cable pulled during a
// download ends in the transfer timeout and leaves a window that connects again. Each download
// paces two blocks of 1027 bytes out, over 22 s, so there are only these two; everything else
// about the transfers is checked at window level (tests/app).
namespace vorn {

// Stands in for the desktop's viewer: the point file the tool asks it to show.
class ViewerStandIn : public QObject {
    Q_OBJECT
  public:
    ViewerStandIn() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "show"); }
    ~ViewerStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    ViewerStandIn(const ViewerStandIn&) = delete;
    ViewerStandIn& operator=(const ViewerStandIn&) = delete;

    std::vector<std::string> shown;

  public slots:
    void show(const QUrl& url) { shown.push_back(url.toLocalFile().toStdString()); }
};

namespace {

using namespace std::chrono_literals;
using namespace main_ids;
using test::Click;
using test::EventLoop;
using test::kPatience;
using test::SimLog;

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kDownloadComplete = "Download Complete!!";
constexpr const char* kSaveComplete = "Compensation Mem. Save Complete!!";
constexpr const char* kNoAnswer = "Download Fail!! (no answer)";
// Two blocks of 1027 bytes at 11 ms a byte, the unit's answers and a busy machine's delays.
constexpr auto kDownloadPatience = 120s;

// A slope of half a nanometre per micrometre, from -300 mm to +300 mm: a few counts per table
// position whatever the resolution, so the built table has entries on both sides.
std::string PointFile() {
    std::vector<std::pair<int, int>> rows;
    for (int position = -300000; position <= 300000; position += 2000) {
        rows.emplace_back(position, position / 2);
    }
    std::string text = "mode:Normal(0)Cross(1) ,0\r\nTable code: ,111\r\n\r\nLine: ," +
                       std::to_string(rows.size()) +
                       "\r\n\r\nNo.                ,Position(um)               ,Value(um)\r\n" +
                       std::string(57, '-') + "\r\n";
    int row = 1;
    for (const auto& [position, value] : rows) {
        text += std::to_string(row++) + "                 ," + std::to_string(position) +
                "                 ," + std::to_string(value) + "\r\n";
    }
    return text + std::string(57, '-') + "\r\nEOF::\r\n";
}

// The table memory a download for CN2 leaves: each word's second byte the entry, the first 0.
std::array<std::uint8_t, TableMemorySize> Cn2Memory(const TableEntries& entries) {
    std::array<std::uint8_t, TableMemorySize> memory{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        memory[2 * i + 1] = static_cast<std::uint8_t>(entries[i]);
    }
    return memory;
}

Bytes HalfFrame(const std::array<std::uint8_t, TableMemorySize>& memory, int half) {
    std::array<std::uint8_t, BlockWriteDataSize> data{};
    std::copy_n(memory.begin() + half * BlockWriteDataSize, BlockWriteDataSize, data.begin());
    return test::BlockWriteFrame(half == 0 ? 0x9000 : 0x9400, data);
}

class TablesOnSim : public test::ToolOnSim {
  protected:
    QString InFolder(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }
    const TransferState& Transfer() { return m_tool->Logic().Transfer(); }
};

TEST_F(TablesOnSim, APointFileDownloadedLandsInTheTableMemoryAndReadsBackTheSame) {
    ViewerStandIn viewer;
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    const QString points = InFolder("ramp.comp");
    {
        QFile file(points);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string text = PointFile();
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Opened and built with CN1 selected: neither the memory file nor the byte list.
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCn1)));
    AnswerInTurn({test::AnswerBox(QMessageBox::No), test::AnswerBox(QMessageBox::No),
                  test::PickFile(points)});
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnOpenTable)));
    ASSERT_TRUE(StepsDone()) << m_answerer->Describe();
    EXPECT_EQ(viewer.shown, std::vector<std::string>{points.toStdString()});
    const TableEntries entries = m_tool->Logic().Table().entries;
    const auto nonZero = [](auto first, auto last) {
        return std::count_if(first, last, [](std::int8_t e) { return e != 0; });
    };
    ASSERT_GT(nonZero(entries.begin(), entries.begin() + 512), 10);
    ASSERT_GT(nonZero(entries.begin() + 512, entries.end()), 10);

    // Downloaded for CN2: its lane gets the entries, CN1's lane (the unit's sine) is zeroed.
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCn2)));
    const QString report = InFolder("download");
    AnswerInTurn({test::AnswerBox(QMessageBox::Ok), test::PickFile(report)});
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnDownloadTable)));
    ASSERT_TRUE(StepsDone()) << m_answerer->Describe();
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] { return m_answerer->BoxCount(kDownloadComplete) == 1 && NoModal(); },
        kDownloadPatience))
        << m_answerer->Describe() << "\n"
        << test::LogTail(*m_sim);
    EXPECT_FALSE(Transfer().busy);
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_TRUE(FileBytes(report + ".comp").size() > 1024u * 10) << "no table report";

    const std::array<std::uint8_t, TableMemorySize> expected = Cn2Memory(entries);
    const SimLog log = m_sim->ReadLog();
    const std::vector<test::SimRxFrame> blocks = log.ReceivedWith(cmd::BlockWrite);
    ASSERT_EQ(blocks.size(), 2u) << test::DescribeFrames(log);
    EXPECT_EQ(blocks[0].bytes, HalfFrame(expected, 0));
    EXPECT_EQ(blocks[1].bytes, HalfFrame(expected, 1));
    ExpectPacedLine();

    // Read back from the unit's table memory into a file: the same 2048 bytes.
    const QString saved = InFolder("readback");
    AnswerInTurn({test::PickFile(saved)});
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnSaveTableMem)));
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] { return m_answerer->BoxCount(kSaveComplete) == 1 && NoModal(); }, kPatience))
        << m_answerer->Describe() << "\n"
        << test::LogTail(*m_sim);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(FileBytes(saved + ".mem"), Bytes(expected.begin(), expected.end()));
    EXPECT_FALSE(Transfer().tableMemorySaveMode);
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

TEST_F(TablesOnSim, ACablePulledDuringADownloadEndsInTheTimeoutAndTheWindowConnectsAgain) {
    ASSERT_NO_FATAL_FAILURE(StartAndLoad());
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnCn1)));
    AnswerInTurn({test::AnswerBox(QMessageBox::Ok), test::PickFile(QString())});
    ASSERT_NO_FATAL_FAILURE(Click(Control(BtnDownloadTable)));
    ASSERT_TRUE(StepsDone()) << m_answerer->Describe();
    ASSERT_TRUE(Transfer().busy);
    // A few slices on the wire, then the cable goes; by signal, so the window never waits.
    ASSERT_TRUE(
        EventLoop::RunUntil([&] { return Controls().progress(Progress) >= 128; }, kPatience));
    ASSERT_NO_FATAL_FAILURE(PullCable());

    // The rest of the block goes out into nothing, no report comes, and ten seconds later the
    // transfer ends; then the link watchdog finds the unit gone.
    ASSERT_TRUE(EventLoop::RunUntil(
        [&] { return m_answerer->BoxCount(kNoAnswer) == 1 && NoModal(); }, kDownloadPatience))
        << m_answerer->Describe();
    EXPECT_FALSE(Transfer().busy);
    EXPECT_FALSE(Transfer().transferRunning);
    EXPECT_FALSE(Control(StatusLabel)->isVisible());
    EXPECT_FALSE(Control(Progress)->isVisible());
    EXPECT_EQ(m_answerer->BoxCount(kDownloadComplete), 0);
    ASSERT_TRUE(EventLoop::RunUntil([&] { return !m_tool->Logic().Connected() && Width() == 222; },
                                    kPatience))
        << "connected " << m_tool->Logic().Connected() << ", width " << Width();

    // Plugged in again, the operator connects and the unit loads as at start-up.
    ASSERT_NO_FATAL_FAILURE(PlugCable());
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad());
    EXPECT_TRUE(m_answerer->Surprises().empty()) << m_answerer->Describe();
}

}  // namespace
}  // namespace vorn

#include "TablesOnSimTest.moc"
