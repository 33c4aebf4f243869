/*
 * Plays the unit's side of the line. Receive checks the pace of the bytes, Accept gathers them
 * into one command, Execute acts on it, and every answer passes through Respond, which applies the
 * fault options and queues a frame for TakeOutput. Nothing happens without a call: store reports
 * and a pending ratio update wait for Advance. Register writes land in m_parameters, and the
 * motion sees new ratios only when ApplyRatios copies them from there.
 */
#include "SimUnit.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "FactoryConfiguration.h"
#include "SimLogFormat.h"
#include "wire/Codes.h"
#include "wire/LittleEndian.h"

namespace vorn::sim {

namespace {

constexpr std::uint8_t kStrayByte = 0x00;  // no response code: the tool drops it alone

// Payload bytes after a command byte; -1 for a byte that is no command.
constexpr int CommandPayloadLength(std::uint8_t command) {
    switch (command) {
        case cmd::ReadTableMemory:
            return 0;
        case cmd::RegisterRead:
            return 2;
        case cmd::StartRequest:
            return 0;
        case cmd::IdlePoll:
            return 0;
        case cmd::ReadParameterMemory:
            return 0;
        case cmd::RegisterWrite:
            return 6;
        case cmd::StoreConfiguration:
            return 0;
        case cmd::BlockWrite:
            // The address comes first, then the data; this is the longest command, and the
            // constructor reserves room for it.
            return 2 + BlockWriteDataSize;
        default:
            return -1;
    }
}

constexpr bool IsCommandRegister(std::uint16_t address) {
    return address == addr::UpdateNow || address == addr::UpdateAtOrigin ||
           address == addr::CountClear;
}

// ParameterEnd is exclusive, and registers are whole words: 0x800A fails the multiple-of-4 test
// wherever the range lies.
constexpr bool IsParameterRegister(std::uint16_t address) {
    return address >= addr::ParameterBase && address < addr::ParameterEnd && address % 4 == 0;
}

// The four bytes at `offset` of a memory or payload.
template <std::size_t Size>
std::span<std::uint8_t, 4> Word(std::array<std::uint8_t, Size>& bytes, std::size_t offset) {
    // The caller keeps offset + 4 within Size; first<4> gives the run-time slice its fixed length.
    return std::span(bytes).subspan(offset).template first<4>();
}

// A command's address, its first two payload bytes.
std::uint16_t AddressOf(std::span<const std::uint8_t> frame) {
    return le::Read16(frame.subspan<1, 2>());
}

// The format takes exactly one unsigned value, and text beyond 63 characters is cut.
std::string Hex(const char* format, unsigned value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// The events object is held by reference and must outlive the unit. ApplyRatios reads
// m_parameters, so it runs in the body, after the factory memory is in place, and starts the
// motion with those ratios at time 0.
SimUnit::SimUnit(const UnitSettings& settings, ISimEvents& events)
    : m_settings(settings),
      m_events(events),
      m_motion((settings.unitType & 4) == 0),
      m_parameters(FactoryConfiguration::ParameterMemory(settings)),
      m_table(FactoryConfiguration::TableMemory()) {
    m_frame.reserve(1 + 2 + BlockWriteDataSize);
    ApplyRatios(0);
}

void SimUnit::Receive(std::span<const std::uint8_t> bytes, std::int64_t nowUs) {
    if (bytes.empty()) return;
    // All bytes of one read share nowUs; an empty read has already returned and does not start a
    // new one in the meter.
    m_meter.StartRead(nowUs);
    for (const std::uint8_t byte : bytes) {
        const PacingMeter::Byte measured = m_meter.Next();
        // A late read is the simulator's, not the line's: the unit would have had its 10 ms.
        if (measured.lateRead) m_events.LateRead(*measured.gapUs, *measured.previousGapUs, byte);
        if (measured.violation) {
            m_events.PacingViolation(*measured.gapUs, byte);
            // An overrun unit loses the byte that came too soon.
            if (m_settings.strict) continue;
        }
        // A byte dropped above never gets here, so the command stays one short and takes the next
        // accepted byte as its own: a register read that loses an address byte is completed by the
        // following command's code.
        Accept(byte, measured.gapUs, nowUs);
    }
}

void SimUnit::Accept(std::uint8_t byte, std::optional<std::int64_t> gapUs, std::int64_t nowUs) {
    // Only the first byte is looked up as a command; later ones are payload whatever their value,
    // until m_frameLength is reached.
    if (m_frame.empty()) {
        const int payload = CommandPayloadLength(byte);
        if (payload < 0) {
            m_events.UnknownByte(byte);
            return;
        }
        m_frameLength = 1 + static_cast<std::size_t>(payload);
        m_frameMinGapUs.reset();
        m_frameFirstUs = nowUs;
    }
    // The reset above comes first, so the gap before the command byte counts too. A byte without a
    // measured gap leaves the minimum alone.
    if (gapUs) m_frameMinGapUs = m_frameMinGapUs ? std::min(*m_frameMinGapUs, *gapUs) : *gapUs;
    m_frame.push_back(byte);

    // Three bytes are command and address, the rest data. Requiring more than 3 keeps out a count
    // of 0, which also divides by 64; the first report goes out at frame size 67.
    if (m_frame.front() == cmd::BlockWrite && m_frame.size() > 3) {
        const auto received = static_cast<int>(m_frame.size() - 3);
        if (received % kProgressStep == 0)
            SendProgress(static_cast<std::uint16_t>(received), nowUs);
    }
    // A command without payload has length 1 and completes on its first byte. The frame is cleared
    // only after Execute, which works on a view of it.
    if (m_frame.size() == m_frameLength) {
        m_events.FrameReceived({m_frame, m_frameMinGapUs, m_frameFirstUs, nowUs});
        Execute(nowUs);
        m_frame.clear();
    }
}

// Expects a complete frame: the fixed offsets below rely on Accept having counted the payload.
void SimUnit::Execute(std::int64_t nowUs) {
    const std::span<const std::uint8_t> frame = m_frame;
    switch (frame[0]) {
        case cmd::StartRequest: {
            std::array<std::uint8_t, rsp::IdentificationLength> payload{};
            // Versions go out as 24 bits in a little-endian word: 0x241105 becomes 05 11 24 00.
            le::Write32(Word(payload, 0), m_settings.osVersion & 0xFFFFFF);
            le::Write32(Word(payload, 4), m_settings.ipVersion & 0xFFFFFF);
            Respond(rsp::Identification, payload, nowUs);
            break;
        }
        case cmd::IdlePoll:
            SendPositionReport(nowUs);
            break;
        case cmd::RegisterRead:
            SendRegisterValue(AddressOf(frame), nowUs);
            break;
        case cmd::RegisterWrite: {
            const std::uint32_t value = le::Read32(frame.subspan<3, 4>());
            WriteRegister(AddressOf(frame), value, nowUs);
            // The answer is read back after the write, so an ignored write shows the old value and
            // a command register shows 0.
            SendRegisterValue(AddressOf(frame), nowUs);
            break;
        }
        case cmd::ReadParameterMemory:
            Respond(rsp::MemoryBlock, m_parameters, nowUs);
            break;
        case cmd::ReadTableMemory:
            Respond(rsp::MemoryBlock, m_table, nowUs);
            break;
        case cmd::StoreConfiguration:
            // A second request while one runs starts the store over.
            m_storeStartUs = nowUs;
            // No answer is sent here; Advance sends the reports as they fall due from the new
            // start.
            m_storeReportsSent = 0;
            break;
        case cmd::BlockWrite:
            StoreBlock(AddressOf(frame), frame.subspan(3), nowUs);
            break;
        default:
            break;
    }
}

std::uint32_t SimUnit::Stored(std::size_t offset) const {
    return le::Read32(std::span(m_parameters).subspan(offset).first<4>());
}

// An address below the base would wrap to a huge offset, so callers test IsParameterRegister first
// or pass a known register.
std::size_t SimUnit::OffsetOf(std::uint16_t address) {
    return static_cast<std::size_t>(address - addr::ParameterBase);
}

std::uint32_t SimUnit::RegisterValue(std::uint16_t address) const {
    if (address == addr::UnitIdentity) {
        // The codes the unit runs with, as its configuration register holds them.
        const std::uint32_t codes = Stored(OffsetOf(addr::UnitConfiguration)) & 0x3F;
        // The unit type sits in bits 16 to 19 above the six code bits: type 1 with codes 0x05
        // reads 0x10005.
        return codes | (static_cast<std::uint32_t>(m_settings.unitType & 0xF) << 16);
    }
    // Command registers act on being written and hold nothing.
    if (!IsParameterRegister(address) || IsCommandRegister(address)) return 0;
    return Stored(OffsetOf(address));
}

// A write to an ordinary register changes memory only. New ratios there do not move the counts
// until an update command, a parameter block or a pending origin update applies them.
void SimUnit::WriteRegister(std::uint16_t address, std::uint32_t value, std::int64_t nowUs) {
    if (!IsParameterRegister(address)) {
        m_events.Note(logfile::kClient,
                      Hex("write to 0x%04x ignored: no parameter register", address));
        return;
    }
    switch (address) {
        case addr::OsVersion:
            m_events.Note(logfile::kClient, "write to 0x8008 ignored: the OS version is read only");
            return;
        case addr::CountClear:
            m_motion.Clear(nowUs);
            // Matches the cleared counter; an old -500 here would make a count of 3 look like a
            // pass through the origin.
            m_lastCn1 = 0;
            // A count clear puts CN1 at its origin.
            if (m_ratiosAtOrigin) ApplyRatios(nowUs);
            return;
        case addr::UpdateNow:
            ApplyRatios(nowUs);
            return;
        case addr::UpdateAtOrigin:
            m_ratiosAtOrigin = true;
            // Passing the origin counts from now on, not since the last look at CN1.
            m_lastCn1 = m_motion.Cn1(nowUs);
            // Already at the origin, so it applies at once. WatchOrigin could miss it, as going
            // from 0 to 5 is no change of sign.
            if (m_lastCn1 == 0) ApplyRatios(nowUs);
            return;
        default:
            le::Write32(Word(m_parameters, OffsetOf(address)), value);
    }
}

void SimUnit::StoreBlock(std::uint16_t address, std::span<const std::uint8_t> data,
                         std::int64_t nowUs) {
    if (address == addr::ParameterBase) {
        // Saved before the copy overwrites it.
        const std::uint32_t osVersion = Stored(OffsetOf(addr::OsVersion));
        std::copy(data.begin(), data.end(), m_parameters.begin());
        // A configuration from another unit does not change this unit's firmware version,
        // and the command registers still hold nothing.
        le::Write32(Word(m_parameters, OffsetOf(addr::OsVersion)), osVersion);
        // A register read gives 0 for these anyway, but ReadParameterMemory sends the memory as it
        // stands, so the words themselves must be zero.
        for (const std::uint16_t command :
             {addr::UpdateNow, addr::UpdateAtOrigin, addr::CountClear})
            le::Write32(Word(m_parameters, OffsetOf(command)), 0);
        // A downloaded configuration takes effect as a whole.
        ApplyRatios(nowUs);
    } else if (address == addr::TableHalf0 || address == addr::TableHalf1) {
        // Each half of the table is one block; the other half keeps its contents.
        const std::size_t offset = address == addr::TableHalf0 ? 0 : BlockWriteDataSize;
        std::copy(data.begin(), data.end(), std::span(m_table).subspan(offset).begin());
    } else {
        // No memory there: the block is lost, and finishing it would tell the tool it landed.
        m_events.Note(logfile::kClient,
                      Hex("block write to 0x%04x discarded: no memory there", address));
        // The reports for every 64 bytes have gone out by now; only the final one is held back.
        return;
    }
    SendFinished(nowUs);
}

void SimUnit::SendRegisterValue(std::uint16_t address, std::int64_t nowUs) {
    std::array<std::uint8_t, rsp::RegisterValueLength> payload{};
    le::Write16(std::span(payload).first<2>(), address);
    le::Write32(Word(payload, 2), RegisterValue(address));
    Respond(rsp::RegisterValue, payload, nowUs);
}

void SimUnit::SendPositionReport(std::int64_t nowUs) {
    std::array<std::uint8_t, rsp::PositionReportLength> payload{};
    // Four counts fill bytes 0 to 15 and the flags follow at 16. A negative count keeps its two's
    // complement bits: -1 goes out as FF FF FF FF.
    const auto counts = m_motion.Counts(nowUs);
    for (std::size_t k = 0; k < counts.size(); ++k)
        le::Write32(Word(payload, 4 * k), static_cast<std::uint32_t>(counts[k]));
    // The on flags are bit 0 of each connector byte, in place.
    le::Write32(Word(payload, 16), Stored(OffsetOf(addr::ConnectorFlags)) & 0x01010101);
    Respond(rsp::PositionReport, payload, nowUs);
}

void SimUnit::SendProgress(std::uint16_t count, std::int64_t nowUs) {
    std::array<std::uint8_t, rsp::ProgressReportLength> payload{};
    le::Write16(payload, count);
    Respond(rsp::ProgressReport, payload, nowUs);
}

// Block writes and the configuration store both end here, so one option withholds the final report
// of either.
void SimUnit::SendFinished(std::int64_t nowUs) {
    if (m_settings.noFinalProgress) {
        m_events.Note(logfile::kFault, logfile::kWithheldNote);
        return;
    }
    SendProgress(rsp::ProgressFinished, nowUs);
}

void SimUnit::ApplyFaults(const FaultControl& control, std::int64_t nowUs) {
    // Respond compares with >=, so an answer at this same nowUs is already silenced; frames queued
    // earlier still go out.
    m_settings.silentAfterUs = control.silent ? nowUs : -1;
    m_settings.strayEvery = control.strayEvery;
    m_settings.dropEvery = control.dropEvery;
    m_settings.noFinalProgress = control.noFinalProgress;
    // A silence that begins again is noted again.
    m_silenceNoted = false;
}

// Respond counts first, so every = 3 hits responses 3, 6 and 9. Testing for > 0 first also avoids
// a division by zero.
bool SimUnit::EveryNth(int every) const {
    return every > 0 && m_responses % static_cast<std::uint64_t>(every) == 0;
}

void SimUnit::Respond(std::uint8_t code, std::span<const std::uint8_t> payload,
                      std::int64_t nowUs) {
    // Silenced answers return before the count, so they do not advance the every-Nth faults.
    if (m_settings.silentAfterUs >= 0 && nowUs >= m_settings.silentAfterUs) {
        if (!m_silenceNoted) m_events.Note(logfile::kFault, logfile::kSilentNote);
        m_silenceNoted = true;
        return;
    }
    ++m_responses;
    WireFrame frame;
    frame.code = code;
    // Room for a stray byte and the code besides the payload.
    frame.bytes.reserve(2 + payload.size());
    if (EveryNth(m_settings.strayEvery)) {
        frame.bytes.push_back(kStrayByte);
        m_events.Note(logfile::kFault,
                      std::string(logfile::kStrayNote) + Hex(" 00 before %02x", code));
    }
    frame.bytes.push_back(code);
    frame.bytes.insert(frame.bytes.end(), payload.begin(), payload.end());
    frame.payloadLength = static_cast<int>(payload.size());
    // Both faults can hit one response: with 2 and 3 set, the sixth gets a stray byte and loses
    // its last. The stray byte is not part of payloadLength.
    if (EveryNth(m_settings.dropEvery)) {
        // The last byte is lost: the tool takes the next response's code as this one's payload.
        frame.bytes.pop_back();
        --frame.payloadLength;
        m_events.Note(logfile::kFault, std::string(logfile::kLostNote) + Hex(" %02x lost", code));
    }
    m_output.push_back(std::move(frame));
}

void SimUnit::ApplyRatios(std::int64_t nowUs) {
    std::array<EncoderMotion::Ratio, 3> ratios{};
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        // CN2..CN4: the denominator at the group's base, the numerator after it.
        const std::size_t base = OffsetOf(addr::GroupBase(static_cast<int>(k) + 2));
        ratios[k].denominator = static_cast<std::int32_t>(Stored(base));
        ratios[k].numerator = static_cast<std::int32_t>(Stored(base + 4));
    }
    m_motion.SetRatios(ratios, nowUs);
    // Whatever caused the update, the new ratios are now in use, so a pending origin update is
    // settled too.
    m_ratiosAtOrigin = false;
}

void SimUnit::WatchOrigin(std::int64_t nowUs) {
    const std::int32_t cn1 = m_motion.Cn1(nowUs);
    // CN1 may jump over zero between two calls, so a change of sign counts as well: from -3 to 4
    // is a pass.
    const bool passed = cn1 == 0 || (m_lastCn1 < 0 && cn1 > 0) || (m_lastCn1 > 0 && cn1 < 0);
    if (m_ratiosAtOrigin && passed) ApplyRatios(nowUs);
    m_lastCn1 = cn1;
}

void SimUnit::Advance(std::int64_t nowUs) {
    // Runs before the early return, as the origin is watched whether or not a store is running.
    WatchOrigin(nowUs);
    if (!m_storeStartUs) return;
    // Catches up after a late call: 350 ms after the start with none sent, three reports go out
    // together.
    while (m_storeReportsSent < kStoreReports &&
           nowUs >= *m_storeStartUs + (m_storeReportsSent + 1) * kStoreReportUs) {
        ++m_storeReportsSent;
        // Multiplying before dividing makes the tenth report exactly ParameterBlockSize.
        SendProgress(
            static_cast<std::uint16_t>(m_storeReportsSent * ParameterBlockSize / kStoreReports),
            nowUs);
    }
    // The tenth report and the final one leave in the same call, and the reset keeps them from
    // repeating.
    if (m_storeReportsSent == kStoreReports) {
        m_storeStartUs.reset();
        SendFinished(nowUs);
    }
}

std::vector<WireFrame> SimUnit::TakeOutput() {
    std::vector<WireFrame> output;
    output.swap(m_output);
    return output;
}

// The memories, a running store, a pending origin update and the response count all carry on; the
// next command byte sets the frame's length and times afresh.
void SimUnit::LineBreak() {
    m_frame.clear();
    m_output.clear();
}

}  // namespace vorn::sim
