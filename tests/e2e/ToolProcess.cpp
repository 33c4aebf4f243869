/*
 * Starts the tool as a child with a controlled environment, judges its loading from the
 * simulator's log rather than from the tool itself, and ends it by signal. Both waits turn the
 * test's event loop and give up at a timeout.
 */
#include "ToolProcess.h"

#include <signal.h>

#include "E2eSupport.h"
#include "EventLoop.h"
#include "SimLog.h"
#include "SimProcess.h"
#include "wire/Codes.h"

namespace vorn::test {

ToolProcess::ToolProcess(std::string folder, std::string home, Display display)
    : m_folder(std::move(folder)), m_home(std::move(home)), m_display(display) {}

bool ToolProcess::Start(const std::vector<std::string>& arguments) {
    ChildSetup setup;
    setup.arguments = arguments;
    setup.folder = m_folder;
    setup.environment = {{"DISPLAY", std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"QT_QPA_PLATFORM", std::nullopt},
                         {"HOME", m_home},
                         {"XDG_CONFIG_HOME", m_home + "/.config"}};
    // Replaces the removal entered for this variable above, so it has to come after the map is
    // filled. The two display variables stay removed in both modes.
    if (m_display == Display::Offscreen) setup.environment["QT_QPA_PLATFORM"] = "offscreen";
    if (!m_child.Start(VORN_MANAGER_PATH, setup)) {
        m_error = m_child.Error();
        return false;
    }
    return true;
}

bool ToolProcess::StartOnAndLoad(const SimProcess& sim) {
    if (!Start({"--device-format", sim.DeviceFormat()})) return false;
    // Any memory block in the log counts, so the wait proves this tool's load only on a simulator
    // that has not sent one before. On a timeout the tool is left running.
    const bool loaded = RunUntilLog(
        sim, [](const SimLog& log) { return log.SentCount(rsp::MemoryBlock) > 0; }, kPatience);
    if (!loaded) {
        m_error = "the unit sent no memory block\n" + LogTail(sim) + "tool output:\n" + Output();
    }
    return loaded;
}

// True says only that the process is gone; a caller that cares how it ended reads
// Process().Exit().
bool ToolProcess::Terminate(std::chrono::milliseconds timeout) {
    m_child.Signal(SIGTERM);
    // The test's own window, when it has one, is served meanwhile.
    return EventLoop::RunUntil([&] { return !m_child.Running(); }, timeout);
}

std::string ToolProcess::Output() const {
    return "stdout:\n" + m_child.Out() + "stderr:\n" + m_child.Err();
}

}  // namespace vorn::test
