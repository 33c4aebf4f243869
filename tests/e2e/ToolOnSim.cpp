/*
 * Drives the tool's real window from inside the test, while the simulated unit runs as a child
 * process and is observed through its log. SetUp makes the simulator, then the tool, then the
 * answerer, each needing the one before; the tool stays unstarted until StartAndLoad. Waits turn
 * the event loop until a count of answered boxes or a log record shows that a step is over.
 * Answers to modal windows are queued before the click that opens them.
 */
#include "ToolOnSim.h"

#include <signal.h>

#include <QApplication>
#include <QFile>
#include <utility>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "LinePacing.h"
#include "Operator.h"
#include "app/CVORNDlg.h"
#include "app/MainWindowIds.h"
#include "qt/QtControls.h"
#include "qt/QtWindowHost.h"

namespace vorn::test {

void ToolOnSim::SetUp() {
    m_sim = std::make_unique<SimProcess>(SimArguments());
    ASSERT_TRUE(m_sim->Start()) << m_sim->Error();
    ASSERT_TRUE(m_folder.isValid());
    m_tool = AssembleTool(m_folder);
    m_answerer = std::make_unique<ModalAnswerer>(m_tool->Windows());
}

std::unique_ptr<AppAssembly> ToolOnSim::AssembleTool(const QTemporaryDir& folder) const {
    AppOptions options;
    options.deviceFormat = m_sim->DeviceFormat();
    options.rememberedPortFile = folder.filePath(QStringLiteral("init.cfg")).toStdString();
    return std::make_unique<AppAssembly>(std::move(options));
}

void ToolOnSim::StartAndLoad() {
    ASSERT_TRUE(m_tool->Start());
    ASSERT_NO_FATAL_FAILURE(WaitForLoads(1));
}

// The count has to match exactly, so a second load's box makes LoadsDone(1) false again. The modal
// check holds the result back while the counted box is still open.
bool ToolOnSim::LoadsDone(int loads) const {
    return m_answerer->BoxCount(kLoadComplete) == loads && NoModal();
}

void ToolOnSim::WaitForLoads(int loads, std::chrono::milliseconds timeout) {
    ASSERT_TRUE(EventLoop::RunUntil([&] { return LoadsDone(loads); }, timeout))
        << "not " << loads << " \"" << kLoadComplete << "\" answered; " << m_answerer->Describe()
        << "\n"
        << LogTail(*m_sim);
}

void ToolOnSim::PressConnect() {
    ASSERT_NO_FATAL_FAILURE(Click(Control(main_ids::BtnCom)));
    ASSERT_NO_FATAL_FAILURE(Click(Control(main_ids::BtnConnect)));
}

void ToolOnSim::ConnectAndLoad(const std::function<void()>& pressed) {
    // Both marks are taken before the click, since the box count and the log run on across
    // connects. After StartAndLoad the count is 1, so this connect waits for 2, and connect frames
    // logged before `from` cannot pass for the new ones.
    const int loads = m_answerer->BoxCount(kLoadComplete);
    const std::size_t from = ReceivedCount();
    ASSERT_NO_FATAL_FAILURE(PressConnect());
    EXPECT_TRUE(m_tool->Logic().Connected());
    if (pressed) {
        ASSERT_NO_FATAL_FAILURE(pressed());
    }
    ASSERT_NO_FATAL_FAILURE(WaitForLoads(loads + 1));
    const SimLog log = m_sim->ReadLog();
    EXPECT_GE(FindConnectFrames(log, from), static_cast<int>(from)) << DescribeFrames(log, from);
    EXPECT_TRUE(m_tool->Logic().Connected());
    EXPECT_EQ(Controls().title(), kLoadedTitle);
}

void ToolOnSim::PullCable() {
    ToggleCable(false);
}

void ToolOnSim::PlugCable() {
    ToggleCable(true);
}

// The signal flips the cable whatever `plugged` says; the argument only names the state awaited in
// the last cable record. Calls therefore have to alternate, beginning with a pull on a fresh unit.
void ToolOnSim::ToggleCable(bool plugged) {
    ASSERT_EQ(kill(m_sim->Pid(), SIGUSR1), 0);
    ASSERT_TRUE(RunUntilLog(
        *m_sim,
        [plugged](const SimLog& log) {
            return !log.cable.empty() && log.cable.back().plugged == plugged;
        },
        kPatience))
        << LogTail(*m_sim);
}

void ToolOnSim::ExpectEntry(Entry entry) {
    m_answerer->Expect(ModalAnswerer::Kind::Dialog, [entry = std::move(entry)](const Modal& modal) {
        entry(*modal.dialog);
        return true;
    });
}

void ToolOnSim::ExpectPacedLine() {
    const SimLog log = m_sim->ReadLog();
    EXPECT_EQ(PacingFaults(log), "") << DescribeFrames(log) << LogTail(*m_sim);
}

void ToolOnSim::AnswerInTurn(std::vector<ModalAnswerer::Action> steps) {
    m_steps.assign(steps.begin(), steps.end());
    ExpectNextStep();
}

bool ToolOnSim::NoModal() {
    return QApplication::activeModalWidget() == nullptr;
}

// An empty file gives the same empty vector as one that cannot be opened.
std::vector<std::uint8_t> ToolOnSim::FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

// One step is registered at a time, and each registers its successor before it runs. With three
// steps, the first window leaves two queued with the second already expected; after the last, the
// queue is empty and nothing more is registered. The step is moved into a local first because
// pop_front destroys the queue's element.
void ToolOnSim::ExpectNextStep() {
    if (m_steps.empty()) return;
    m_answerer->Expect(ModalAnswerer::Kind::Any, [this](const Modal& modal) {
        const ModalAnswerer::Action step = std::move(m_steps.front());
        m_steps.pop_front();
        // The next window may open from inside this one's answer.
        ExpectNextStep();
        return step(modal);
    });
}

QtControls& ToolOnSim::Controls() {
    return m_tool->MainWindow().controls();
}

QWidget* ToolOnSim::Control(int id) {
    return Controls().widget(id);
}

std::string ToolOnSim::Text(int id) {
    return Controls().text(id);
}

int ToolOnSim::Width() {
    return Controls().windowRect().width;
}

std::string ToolOnSim::Selected(int combo) {
    return Controls().line(combo, Controls().selected(combo));
}

std::size_t ToolOnSim::ReceivedCount() {
    return m_sim->ReadLog().received.size();
}

}  // namespace vorn::test
