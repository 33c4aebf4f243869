#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <source_location>
#include <vector>

#include "TestFrames.h"
#include "app/AppOptions.h"
#include "app/CVORNDlg.h"
#include "fakes/FakeControls.h"
#include "fakes/FakeDeviceList.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakePort.h"
#include "fakes/FakeTimers.h"
#include "fakes/FakeWindowSystem.h"
#include "wire/Codes.h"

namespace vorn::test {

// The main window on fakes: a port that records what leaves it, timers that tick by hand,
// scripted boxes and dialogs, files in memory, devices the test plugs in, and the remembered port
// in a temporary folder.
class MainWindowHarness : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window and runs its initialisation (which opens the port unless scripted not to).
    void Start();
    // Start-up against a unit that answers the identity read with unitType and the parameter
    // read with image; leaves the window idle with nothing recorded on the port yet.
    void StartLoaded(int unitType = 1, const std::array<std::uint8_t, MemoryImageSize>& image = {});
    // After a Connect: its frames leave on the first quiet tick, and the unit answers as above.
    void LoadAfterConnect(int unitType = 1,
                          const std::array<std::uint8_t, MemoryImageSize>& image = {});

    void press(int id) { window->OnCommand(id); }
    // A tick of the main window's timer `id`. The test fails when that timer does not run: a
    // tick the window would never get shows nothing but a wrong rhythm. Returns whether it ran.
    bool tick(int id, std::source_location where = std::source_location::current());
    void ticks(int id, int n, std::source_location where = std::source_location::current());
    // For a test that means to show the timer stopped: it must not run, and nothing is delivered.
    void tickExpectingStopped(int id, std::source_location where = std::source_location::current());
    // A tick of the monitor window's own timer, failing as tick() does.
    void monitorTick(std::source_location where = std::source_location::current());
    int pump() { return dialogs.pump(); }

    // Bytes from the unit, drained into the window as the port announces them.
    void feed(const Bytes& bytes);
    void feedRegister(std::uint16_t address, std::uint32_t value);
    // The operator's READ of a register, so that the window owes the unit's value for it: the
    // window takes a register value only for a read or write it queued.
    void askRegister(std::uint16_t address);
    void feedPositionReport(std::array<std::int32_t, 4> counts, std::uint32_t flags = 0);
    void feedImage(const std::array<std::uint8_t, MemoryImageSize>& image);

    Bytes written() const { return port.written(); }

    FakeControls& monitor() { return windows.modeless(WindowTemplate::Monitor)->controls; }
    FakeTimers& monitorTimers() { return windows.modeless(WindowTemplate::Monitor)->timers; }
    std::size_t parameterRuns() const;

    std::filesystem::path dir;
    AppOptions options;
    FakePort port;
    FakeDialogs dialogs;
    FakeFiles files;
    // The files the window reads and writes: those in memory, unless a test brings real ones.
    IFiles* windowFiles = &files;
    FakeWindowSystem windows;
    FakeDeviceList devices;
    FakeControls main;
    FakeTimers timers;
    std::unique_ptr<CVORNDlg> window;
};

}  // namespace vorn::test
