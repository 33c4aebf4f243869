/*
 * Drives a single UnitSession by hand: the test feeds the unit's bytes to a fake port, moves the
 * clock with Tick and takes back what the session wrote. Connect plays the opening exchange that
 * an operation needs before its own frames, and removes those frames from the written bytes, so a
 * later TakeWritten starts with the operation itself.
 */
#include "CliHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/Frames.h"
#include "wire/LittleEndian.h"

namespace vorn::cli::test {

Image TestImage() {
    Image image{};
    // The image begins at ParameterBase, so a register's address less that base is its offset. An
    // address outside the image would be undefined behaviour in subspan.
    const auto word = [&](std::uint16_t address, std::uint32_t value) {
        le::Write32(std::span(image).subspan(address - addr::ParameterBase).first<4>(), value);
    };
    word(addr::UnitConfiguration, 3);
    word(addr::OsVersion, kOsVersion);
    // One register holds both words: CN2's 0x28 in the upper half, CN1's 0 in the lower.
    word(addr::CompensationWords, 0x0028u << 16);
    word(0x8070, 7);     // CN3 denominator
    word(0x8074, 1000);  // CN3 numerator
    return image;
}

CliOptions OptionsFor(OperationKind operation) {
    CliOptions options;
    options.operation = operation;
    options.devices = {kDevice};
    options.timeout = 1s;
    return options;
}

UnitHarness::UnitHarness(OperationKind operation) : UnitHarness(OptionsFor(operation)) {}

// Reads m_options and not the parameter, which has been moved from by then. This relies on
// m_options being declared before m_session.
UnitHarness::UnitHarness(CliOptions options)
    : m_options(std::move(options)),
      m_session(std::make_unique<UnitSession>(m_options.devices.front(), port, files, m_options,
                                              MakeOperation(m_options.operation))) {}

void UnitHarness::Start() {
    m_session->Start(m_now);
}

// An ASSERT in here ends only this function, not the test that called it.
void UnitHarness::Connect(std::uint32_t identity, const Image& image, bool identification) {
    Start();
    // Opening can already end the session, and its text then explains the failure.
    ASSERT_FALSE(Finished()) << Result().text;
    TickUntilIdle();
    const std::vector<Bytes> sent = CommandFrames(TakeWritten());
    const bool configuration = MakeOperation(m_options.operation)->NeedsConfiguration();
    std::vector<Bytes> expected{vorn::test::Frame(cmd::StartRequest),
                                vorn::test::ReadFrame(addr::UnitIdentity)};
    if (configuration) expected.push_back(vorn::test::Frame(cmd::ReadParameterMemory));
    ASSERT_EQ(sent, expected);
    if (identification) Feed(vorn::test::IdentificationFrame(kOsVersion, 0x230901));
    Feed(vorn::test::RegisterValueFrame(addr::UnitIdentity, identity));
    if (configuration) Feed(vorn::test::MemoryBlockFrame(image));
    Tick();
    // The identity value counts as whole once the line has stayed quiet behind it.
    if (!configuration) Tick();
}

void UnitHarness::Tick(std::chrono::milliseconds by) {
    m_now += by;
    m_session->Tick(m_now);
}

void UnitHarness::TickUntilIdle() {
    // The limit makes a session that never gets idle fail the test instead of hanging it.
    for (int i = 0; i < 100 && !m_session->LineIdle(); ++i) Tick();
    ASSERT_TRUE(m_session->LineIdle());
}

void UnitHarness::Feed(const Bytes& bytes) {
    port.feed(bytes);
}

// m_taken counts the bytes handed out so far; the port's record itself is left whole.
Bytes UnitHarness::TakeWritten() {
    const std::vector<std::uint8_t>& written = port.written();
    Bytes taken(written.begin() + static_cast<std::ptrdiff_t>(m_taken), written.end());
    m_taken = written.size();
    return taken;
}

std::vector<Bytes> UnitHarness::CommandFrames(const Bytes& bytes) {
    const auto payloadLength = [](std::uint8_t code) -> std::size_t {
        switch (code) {
            case cmd::RegisterRead:
                return RegisterReadPayloadLength;
            case cmd::RegisterWrite:
                return RegisterWritePayloadLength;
            case cmd::BlockWrite:
                return BlockWritePayloadLength;
            // Other commands are a single byte: 70 6D 04 88 is cut into 70 and 6D 04 88.
            default:
                return 0;
        }
    };
    std::vector<Bytes> frames;
    for (std::size_t at = 0; at < bytes.size();) {
        // At least the command byte is taken, so the loop advances; a frame broken off at the end
        // is kept short.
        const std::size_t length = std::min(bytes.size() - at, 1 + payloadLength(bytes[at]));
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return frames;
}

}  // namespace vorn::cli::test
