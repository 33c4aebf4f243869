#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

// The tool's end of the line, reduced to what a test needs: open a device raw at 19200 8N1,
// write bytes (paced one per pause, or all at once), read with a bounded wait.
//
//   vorn::test::LineClient line;
//   ASSERT_TRUE(line.Open(sim.LinkPath()));
//   line.WritePaced({0x70});                         // 15 ms between bytes by default
//   auto answer = line.Read(9, std::chrono::seconds(2));
class LineClient {
  public:
    LineClient() = default;
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool Open(const std::string& device);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // One byte at a time, each at least `pause` after the byte written before it (also the
    // last byte of an earlier write), as the tool's pacer sends.
    bool WritePaced(const std::vector<std::uint8_t>& bytes,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(15));
    // All bytes in one write: the unit sees them without gaps.
    bool WriteTogether(const std::vector<std::uint8_t>& bytes);
    // Up to `count` bytes, returning early once they are all there.
    std::vector<std::uint8_t> Read(std::size_t count, std::chrono::milliseconds timeout);

  private:
    int m_fd = -1;
    std::optional<std::chrono::steady_clock::time_point> m_lastWrite;
};

}  // namespace vorn::test
