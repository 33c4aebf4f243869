#include "ToolOnSim.h"

#include <chrono>
#include <utility>

#include "E2eSupport.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtWindowHost.h"

namespace vorn::test {

using namespace std::chrono_literals;

void ToolOnSim::SetUp() {
    m_sim = std::make_unique<SimProcess>(SimArguments());
    ASSERT_TRUE(m_sim->Start()) << m_sim->Error();
    ASSERT_TRUE(m_folder.isValid());
    AppOptions options;
    options.deviceFormat = m_sim->DeviceFormat();
    options.rememberedPortFile = m_folder.filePath(QStringLiteral("init.cfg")).toStdString();
    m_tool = std::make_unique<AppAssembly>(std::move(options));
    m_operator = std::make_unique<Operator>(m_tool->Windows());
}

void ToolOnSim::StartAndLoad() {
    ASSERT_TRUE(m_tool->Start());
    ASSERT_TRUE(RunUntil([&] { return m_operator->BoxCount(kLoadComplete) == 1; }, 15s))
        << "no \"Load Complete!!\" within 15 s; " << m_operator->Seen() << "\n"
        << LogTail(*m_sim);
}

void ToolOnSim::ExpectPacedLine() {
    const SimLog log = m_sim->ReadLog();
    EXPECT_EQ(PacingFaults(log), "") << DescribeFrames(log) << LogTail(*m_sim);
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
