#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorn::test {

// The tool's end of the line, reduced to what a test needs: open a device raw at 19200 8N1,
// write bytes (paced one per pause, or all at once), read with a bounded wait.
//
//   vorn::test::LineClient line;
//   ASSERT_TRUE(line.Open(sim.LinkPath()));
//   line.WritePaced({0x70});                         // 12 ms between bytes by default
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

    // One byte at a time with `pause` between them, as the tool's pacer sends.
    bool WritePaced(std::span<const std::uint8_t> bytes,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(12));
    // All bytes in one write: the unit sees them without gaps.
    bool WriteTogether(std::span<const std::uint8_t> bytes);
    // Up to `count` bytes, returning early once they are all there.
    std::vector<std::uint8_t> Read(std::size_t count, std::chrono::milliseconds timeout);

  private:
    int m_fd = -1;
};

}  // namespace vorn::test
