/*
 * Runs the main window against a fake port, dialogs and window system, and plays the unit's side
 * of the serial line. A test first gets a folder of its own, then starts the window, alone or
 * through a whole connect and load. The feed methods build the unit's frames, low byte first, and
 * pass them through one routine that raises the port's notification. The frame builders give the
 * bytes a test expects the window to have sent.
 */
#include "MainWindowHarness.h"

#include <random>
#include <string>

namespace vorn::test {

void MainWindowHarness::SetUp() {
    std::random_device seed;
    dir = std::filesystem::temp_directory_path() /
          ("vorn-app-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    // The folder is new, so no remembered port exists until a test or the window writes one.
    options.rememberedPortFile = (dir / "init.cfg").string();
    options.deviceFormat = (dir / "COM%d").string();
    options.helpFile = "VORN-1000Manager.chm";
}

void MainWindowHarness::TearDown() {
    // The window goes before the folder its options point into. The error code keeps a failed
    // removal from throwing.
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void MainWindowHarness::Start() {
    // Options are handed over here, so a test that changes one must do so before starting.
    window = std::make_unique<CVORNDlg>(port, dialogs, windows, options);
    window->Attach(main, timers);
    window->OnInitDialog();
}

void MainWindowHarness::StartLoaded(int unitType,
                                    const std::array<std::uint8_t, MemoryImageSize>& image) {
    Start();
    tick(500);  // the connect frames leave
    // The unit type sits in the upper 16 bits: type 1 is sent as 65536.
    feedRegister(addr::UnitIdentity, static_cast<std::uint32_t>(unitType) << 16);
    tick(500);
    feedImage(image);
    tick(500);  // decoded: "Load Complete!!", poll and monitor timers again
    // Drops the connect frames, so a test sees only what its own steps send.
    port.clearWritten();
}

void MainWindowHarness::feed(const Bytes& bytes) {
    port.feed(bytes);
    // One notification drains at most 2047 bytes; the port announces the rest again.
    while (port.isOpen() && port.waitingInput() > 0) port.raise(IPort::DataReceived);
}

void MainWindowHarness::feedRegister(std::uint16_t address, std::uint32_t value) {
    feed({rsp::RegisterValue, static_cast<std::uint8_t>(address & 0xFF),
          static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(value),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 24)});
}

void MainWindowHarness::feedPositionReport(std::array<std::int32_t, 4> counts,
                                           std::uint32_t flags) {
    Bytes frame{rsp::PositionReport};
    const auto put = [&frame](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) frame.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // A negative count goes out as two's complement: -1 is four 0xFF bytes. The frame is 1 + 16 +
    // 4 = 21 bytes.
    for (std::int32_t c : counts) put(static_cast<std::uint32_t>(c));
    put(flags);
    feed(frame);
}

void MainWindowHarness::feedImage(const std::array<std::uint8_t, MemoryImageSize>& image) {
    Bytes frame{rsp::MemoryBlock};
    frame.insert(frame.end(), image.begin(), image.end());
    // With its leading byte a 2048-byte image makes 2049, more than one notification drains.
    feed(frame);
}

Bytes MainWindowHarness::WriteFrame(std::uint16_t address, std::uint32_t value) {
    // Seven bytes: address 0x80FC goes as FC 80, then the four value bytes.
    return {cmd::RegisterWrite,
            static_cast<std::uint8_t>(address & 0xFF),
            static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(value),
            static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 24)};
}

Bytes MainWindowHarness::ReadFrame(std::uint16_t address) {
    return {cmd::RegisterRead, static_cast<std::uint8_t>(address & 0xFF),
            static_cast<std::uint8_t>(address >> 8)};
}

Bytes MainWindowHarness::Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::size_t MainWindowHarness::parameterRuns() const {
    std::size_t n = 0;
    for (const auto& run : windows.modalRuns()) {
        if (run.which == WindowTemplate::ParameterSetup) ++n;
    }
    return n;
}

}  // namespace vorn::test
