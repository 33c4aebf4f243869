/*
 * Runs the main window on fakes, with the test playing both the operator and the unit. SetUp
 * prepares the folder and options, then Start builds the window from them and initialises it, so
 * whatever must affect initialisation has to be set in between. After that the window's timers
 * advance only through the tick helpers, and the unit's frames enter through feed(), which keeps
 * notifying the window until the port is drained or closed.
 */
#include "MainWindowHarness.h"

#include <cstdio>
#include <random>
#include <string>

#include "app/MainWindowIds.h"

namespace vorn::test {

// Two random numbers in the folder name keep test processes running side by side out of each
// other's remembered port file.
void MainWindowHarness::SetUp() {
    std::random_device seed;
    dir = std::filesystem::temp_directory_path() /
          ("vorn-app-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    options.rememberedPortFile = (dir / "init.cfg").string();
    options.deviceFormat = (dir / "COM%d").string();
    options.helpFile = "VORN-1000Manager.chm";
}

void MainWindowHarness::TearDown() {
    // The window goes first, while the folder and the fakes it was given still exist.
    window.reset();
    // With an error code, a folder that cannot be removed does not throw and fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void MainWindowHarness::Start() {
    window = std::make_unique<CVORNDlg>(port, dialogs, *windowFiles, windows, devices, options);
    window->Attach(main, timers);
    window->OnInitDialog();
}

void MainWindowHarness::StartLoaded(int unitType,
                                    const std::array<std::uint8_t, MemoryImageSize>& image) {
    Start();
    LoadAfterConnect(unitType, image);
}

void MainWindowHarness::LoadAfterConnect(int unitType,
                                         const std::array<std::uint8_t, MemoryImageSize>& image) {
    tick(500);  // the line is quiet: the connect frames leave
    // The type travels in the upper 16 bits of the register: unitType 1 is fed as 0x00010000. The
    // 500 in the ticks around it is a timer id, not a duration.
    feedRegister(addr::UnitIdentity, static_cast<std::uint32_t>(unitType) << 16);
    tick(500);
    feedImage(image);
    tick(500);  // decoded: "Load Complete!!", poll and monitor timers again
    port.clearWritten();
}

bool MainWindowHarness::tick(int id, std::source_location where) {
    if (timers.tick(id)) return true;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "tick of timer " << id << ", which does not run";
    return false;
}

void MainWindowHarness::ticks(int id, int n, std::source_location where) {
    for (int i = 0; i < n; ++i) {
        // Stops at the first tick that fails, so a stopped timer is reported once and not n times.
        if (!tick(id, where)) return;
    }
}

void MainWindowHarness::tickExpectingStopped(int id, std::source_location where) {
    // The tick is itself the probe: a timer that does run has already delivered it when the
    // failure is recorded.
    if (timers.tick(id)) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "timer " << id << " runs, but the test expected it stopped";
    }
}

void MainWindowHarness::monitorTick(std::source_location where) {
    if (!monitorTimers().tick(0)) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "tick of the monitor's timer, which does not run";
    }
}

void MainWindowHarness::feed(const Bytes& bytes) {
    port.feed(bytes);
    // One notification drains at most 2047 bytes; the port announces the rest again.
    while (port.isOpen() && port.waitingInput() > 0) port.raise(IPort::DataReceived);
}

void MainWindowHarness::feedRegister(std::uint16_t address, std::uint32_t value) {
    feed(RegisterValueFrame(address, value));
}

void MainWindowHarness::askRegister(std::uint16_t address) {
    // Four digits and the terminator fit; address 0x1F becomes "001F".
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", address);
    main.setText(main_ids::EditAddress, hex);
    press(main_ids::BtnRead);
}

void MainWindowHarness::feedPositionReport(std::array<std::int32_t, 4> counts,
                                           std::uint32_t flags) {
    feed(PositionReportFrame(counts, flags));
}

void MainWindowHarness::feedImage(const std::array<std::uint8_t, MemoryImageSize>& image) {
    feed(MemoryBlockFrame(image));
}

std::size_t MainWindowHarness::parameterRuns() const {
    std::size_t n = 0;
    for (const auto& run : windows.modalRuns()) {
        if (run.which == WindowTemplate::ParameterSetup) ++n;
    }
    return n;
}

}  // namespace vorn::test
