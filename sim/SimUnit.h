#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "EncoderMotion.h"
#include "FaultControl.h"
#include "ISimEvents.h"
#include "PacingMeter.h"
#include "UnitSettings.h"
#include "WireFrame.h"

namespace vorn::sim {

// The simulated VORN-1000: fed the bytes of each read of the line with the time they arrived,
// it keeps the unit's memories and counts and produces the response frames. Time is
// microseconds since start, given by the caller, so tests inject gaps and time passing.
class SimUnit {
  public:
    static constexpr int kMemorySize = 2048;
    static constexpr int kProgressStep = 64;                 // block write report spacing
    static constexpr int kStoreReports = 10;                 // store configuration reports...
    static constexpr std::int64_t kStoreReportUs = 100'000;  // ...one every 100 ms

    SimUnit(const UnitSettings& settings, ISimEvents& events);

    // The bytes one read of the line delivered, at nowUs.
    void Receive(std::span<const std::uint8_t> bytes, std::int64_t nowUs);
    // Time passes: timed answers fall due and "update at origin" waits for CN1's origin.
    void Advance(std::int64_t nowUs);
    // The responses produced since the last call, in order.
    std::vector<WireFrame> TakeOutput();
    // A pulled cable: a half-received command is lost, answers not yet sent too.
    void LineBreak();
    // The faults of a control read at nowUs replace those of the command line and any control
    // before: silence starts now, the counted faults count on from the responses sent so far.
    void ApplyFaults(const FaultControl& control, std::int64_t nowUs);

    // The value a register read of this address answers.
    std::uint32_t RegisterValue(std::uint16_t address) const;
    std::span<const std::uint8_t, kMemorySize> ParameterMemory() const { return m_parameters; }
    std::span<const std::uint8_t, kMemorySize> TableMemory() const { return m_table; }
    std::array<std::int32_t, 4> Counts(std::int64_t nowUs) const { return m_motion.Counts(nowUs); }
    const PacingMeter& Pacing() const { return m_meter; }

  private:
    void Accept(std::uint8_t byte, std::optional<std::int64_t> gapUs, std::int64_t nowUs);
    void Execute(std::int64_t nowUs);
    void WriteRegister(std::uint16_t address, std::uint32_t value, std::int64_t nowUs);
    void StoreBlock(std::uint16_t address, std::span<const std::uint8_t> data, std::int64_t nowUs);
    void SendRegisterValue(std::uint16_t address, std::int64_t nowUs);
    void SendPositionReport(std::int64_t nowUs);
    void SendProgress(std::uint16_t count, std::int64_t nowUs);
    void SendFinished(std::int64_t nowUs);
    void Respond(std::uint8_t code, std::span<const std::uint8_t> payload, std::int64_t nowUs);
    // Whether the response just counted is a fault option's every Nth; never for 0.
    bool EveryNth(int every) const;
    void ApplyRatios(std::int64_t nowUs);
    void WatchOrigin(std::int64_t nowUs);
    // The register word at this offset into the parameter memory.
    std::uint32_t Stored(std::size_t offset) const;
    static std::size_t OffsetOf(std::uint16_t address);

    UnitSettings m_settings;
    ISimEvents& m_events;
    PacingMeter m_meter;
    EncoderMotion m_motion;
    std::array<std::uint8_t, kMemorySize> m_parameters;
    std::array<std::uint8_t, kMemorySize> m_table;

    std::vector<std::uint8_t> m_frame;  // the command being received
    std::size_t m_frameLength = 0;
    std::optional<std::int64_t> m_frameMinGapUs;
    std::int64_t m_frameFirstUs = 0;  // when its first byte came

    bool m_ratiosAtOrigin = false;  // "update at origin" written, CN1 not yet at its origin
    std::int32_t m_lastCn1 = 0;
    std::optional<std::int64_t> m_storeStartUs;
    int m_storeReportsSent = 0;

    std::uint64_t m_responses = 0;
    bool m_silenceNoted = false;
    std::vector<WireFrame> m_output;
};

}  // namespace vorn::sim
