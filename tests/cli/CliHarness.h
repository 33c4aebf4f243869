#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestFrames.h"
#include "cli/CliOptions.h"
#include "cli/Operations.h"
#include "cli/UnitSession.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakePort.h"
#include "wire/Codes.h"

namespace vorn::cli::test {

using vorn::test::Bytes;
using namespace std::chrono_literals;

inline constexpr const char* kDevice = "/dev/ttyUSB0";
// The unit identity of a scale pitch unit with tables: unit type 1, interpolation x800 (code 3).
inline constexpr std::uint32_t kIdentity = (1u << 16) | 3u;
inline constexpr int kOsVersion = 0x241105;

using Image = std::array<std::uint8_t, MemoryImageSize>;

// A parameter memory image: the OS version, interpolation x800, CN1's compensation word 0 (factor
// 1, distance 8192) and CN2's 0x28 (factor 2, distance 16384), and CN3's ratio 1000 / 7.
Image TestImage();

// One unit's session on a fake port that writes at once, with files in memory and a clock the
// test moves. Options default to one unit, kDevice, and a 1 s timeout.
class UnitHarness {
  public:
    explicit UnitHarness(OperationKind operation);
    explicit UnitHarness(CliOptions options);

    // Opens and connects: the session's own frames are taken from what was written; the unit
    // answers with its identification (unless told not to), its identity and, when the
    // operation needs it, the image.
    void Connect(std::uint32_t identity = kIdentity, const Image& image = TestImage(),
                 bool identification = true);
    void Start();
    // A tick long enough for a register value on a quiet line to count as whole.
    void Tick(std::chrono::milliseconds by = UnitSession::HoldQuiet);
    // Ticks until nothing queued is left to go out (every tick writes up to a slice).
    void TickUntilIdle();
    void Feed(const Bytes& bytes);
    // What was written since the last call.
    Bytes TakeWritten();
    // The written bytes as the frames the unit would cut from them, by the command's payload.
    static std::vector<Bytes> CommandFrames(const Bytes& bytes);

    UnitSession& Session() { return *m_session; }
    const UnitResult& Result() const { return *m_session->Result(); }
    bool Finished() const { return m_session->Finished(); }

    FakePort port;
    FakeFiles files;

  private:
    CliOptions m_options;
    std::unique_ptr<UnitSession> m_session;
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
    std::size_t m_taken = 0;
};

CliOptions OptionsFor(OperationKind operation);

}  // namespace vorn::cli::test
