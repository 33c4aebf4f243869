#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "SimProcess.h"
#include "app/qt/AppAssembly.h"

class QWidget;

namespace vorn {

class QtControls;

namespace test {

inline constexpr const char* kLoadComplete = "Load Complete!!";
// vorn-sim's default versions 0x241105 and 0x230901, least significant byte first.
inline constexpr const char* kLoadedTitle = "VORN (OS: 051124,IP: 010923)";

// What the operator enters in a Parameter Setup.
using Entry = std::function<void(QtControls& dialog)>;

// The tool as the program puts it together (real window, port, timers and boxes) on the
// simulated unit, with the answerer at its modal windows. The remembered port lives in a
// temporary folder; without it the tool opens port 5, which is where the simulator waits. SetUp
// starts the simulator and builds the tool; the test starts it.
class ToolOnSim : public testing::Test {
  protected:
    // vorn-sim options for the unit under test.
    virtual std::vector<std::string> SimArguments() const { return {}; }

    void SetUp() override;

    // A tool on the simulated unit that remembers its port in `folder`.
    std::unique_ptr<AppAssembly> AssembleTool(const QTemporaryDir& folder) const;
    // Starts the tool and waits for the load to end; the answerer presses the box's OK.
    void StartAndLoad();
    // Waits until "Load Complete!!" has been seen `loads` times and answered.
    void WaitForLoads(int loads, std::chrono::milliseconds timeout = kPatience);
    bool LoadsDone(int loads) const;
    // The operator's Connect: the port list's button, then Connect in it.
    void PressConnect();
    // Connect, and the load it brings: the connect frames reach the unit and one more
    // "Load Complete!!" ends it, with the unit's versions in the title. `pressed` looks at the
    // window once Connect is pressed, before the load.
    void ConnectAndLoad(const std::function<void()>& pressed = {});
    // The cable pulled or plugged in again by signal (each one toggles it), so the window never
    // waits for the simulator, and the event loop turned until the simulator's log shows it.
    void PullCable();
    void PlugCable();
    // What to enter in the next Parameter Setup; any other dialog is a surprise.
    void ExpectEntry(Entry entry);
    // Every byte the unit received so far came paced, as far as a late read lets the line show
    // it (test::PacingFaults).
    void ExpectPacedLine();
    // The modal windows of the next command, answered in turn (test::AnswerBox, test::PickFile,
    // or an action of the test's own); windows after them are answered safely.
    void AnswerInTurn(std::vector<ModalAnswerer::Action> steps);
    // Every step was taken and its window has closed.
    bool StepsDone() const { return m_steps.empty() && !m_answerer->Pending(); }
    // No modal window is open: a box that was seen has also been answered.
    static bool NoModal();
    // A file's bytes as the tool wrote them; none when it cannot be read.
    static std::vector<std::uint8_t> FileBytes(const QString& path);

    QtControls& Controls();
    QWidget* Control(int id);
    std::string Text(int id);
    int Width();
    std::string Selected(int combo);
    std::size_t ReceivedCount();

    std::unique_ptr<SimProcess> m_sim;
    QTemporaryDir m_folder;
    std::unique_ptr<AppAssembly> m_tool;
    std::unique_ptr<ModalAnswerer> m_answerer;

  private:
    void ToggleCable(bool plugged);
    void ExpectNextStep();
    std::deque<ModalAnswerer::Action> m_steps;
};

}  // namespace test
}  // namespace vorn
