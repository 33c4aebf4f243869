/*
 * Puts a command or response frame into words for the log. Command and Response pick the wording
 * by code and compare the payload length with what that code needs before any field is read, so a
 * frame of the wrong size is described instead of decoded. Addresses pass through RegisterName,
 * which adds a name where one is known. Hex works apart from all this and shows the raw bytes
 * whatever the words say. Nothing here keeps state between calls.
 */
#include "protocol/FrameText.h"

#include <array>
#include <cstdio>

#include "protocol/Frames.h"
#include "wire/Codes.h"
#include "wire/LittleEndian.h"

namespace vorn::frame_text {
namespace {

// Four padded digits make six characters, which fit the buffer with the terminator. An address
// without a name stays bare, as in "0x8074".
std::string Address(std::uint16_t address) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%04X", address);
    std::string out = text.data();
    const std::string name = RegisterName(address);
    if (!name.empty()) out += " (" + name + ")";
    return out;
}

std::string ByteHex(std::uint8_t value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%02X", value);
    return text.data();
}

// Written as a number, most significant byte first, so 0x241105 gives "0x241105", whereas
// VersionDigits shows the same version as "051124".
std::string Version(int value) {
    std::array<char, 12> text{};
    std::snprintf(text.data(), text.size(), "0x%06X", static_cast<unsigned>(value));
    return text.data();
}

// The payload must hold at least two bytes; callers check the full length first, since first<2>()
// does no run-time check of its own.
std::uint16_t AddressOf(std::span<const std::uint8_t> payload) {
    return le::Read16(payload.first<2>());
}

// The words for a payload of another length than its code's.
std::string Misfit(const std::string& what, std::size_t got, std::size_t expected) {
    // A register read with three payload bytes becomes "register read with 3 payload bytes (2
    // expected)".
    return what + " with " + std::to_string(got) + " payload bytes (" + std::to_string(expected) +
           " expected)";
}

}  // namespace

// Single registers are matched first, then the start of each connector's group. Only the base
// address of a group has a name; an address further inside it gives the empty string, which
// Address takes as no name.
std::string RegisterName(std::uint16_t address) {
    switch (address) {
        case addr::ConnectorFlags:
            return "connector flags";
        case addr::UnitConfiguration:
            return "unit configuration";
        case addr::OsVersion:
            return "OS version";
        case addr::CompensationWords:
            return "compensation words";
        case addr::HomeMethods:
            return "home methods";
        case addr::UpdateNow:
            return "update now";
        case addr::UpdateAtOrigin:
            return "update at origin";
        case addr::CountClear:
            return "count clear";
        case addr::UnitIdentity:
            return "unit identity";
        case addr::TableHalf0:
            return "table memory, first half";
        case addr::TableHalf1:
            return "table memory, second half";
        default:
            break;
    }
    // Output groups are looked up for connectors 2 to 4, the rotary ones below for 1 and 2, so CN2
    // can appear under either name.
    for (int connector = 2; connector <= 4; ++connector) {
        if (address == addr::GroupBase(connector))
            return "CN" + std::to_string(connector) + " group";
    }
    for (int connector = 1; connector <= 2; ++connector) {
        if (address == addr::RotaryBase(connector)) {
            return "CN" + std::to_string(connector) + " rotary";
        }
    }
    return "";
}

std::string Command(std::uint8_t code, std::span<const std::uint8_t> payload) {
    // For commands that are their code alone: any payload at all is a misfit.
    const auto alone = [&](const char* what) {
        return payload.empty() ? std::string(what) : Misfit(what, payload.size(), 0);
    };
    switch (code) {
        case cmd::StartRequest:
            return alone("start request");
        case cmd::IdlePoll:
            return alone("idle poll");
        case cmd::ReadParameterMemory:
            return alone("read parameter memory");
        case cmd::ReadTableMemory:
            return alone("read table memory");
        case cmd::StoreConfiguration:
            return alone("store configuration");
        case cmd::RegisterRead:
            // This check has to come before AddressOf, which takes two bytes for granted.
            if (payload.size() != RegisterReadPayloadLength) {
                return Misfit("register read", payload.size(), RegisterReadPayloadLength);
            }
            return "register read " + Address(AddressOf(payload));
        case cmd::RegisterWrite:
            if (payload.size() != RegisterWritePayloadLength) {
                return Misfit("register write", payload.size(), RegisterWritePayloadLength);
            }
            // The value is shown signed. Payload 74 80 E8 03 00 00 reads as "register write 0x8074
            // = 1000", and FF FF FF FF in the value bytes would show as -1.
            return "register write " + Address(AddressOf(payload)) + " = " +
                   std::to_string(static_cast<std::int32_t>(le::Read32(payload.subspan<2, 4>())));
        case cmd::BlockWrite:
            if (payload.size() != BlockWritePayloadLength) {
                return Misfit("block write", payload.size(), BlockWritePayloadLength);
            }
            // Only the address and the size are put into words; the data itself is left to the hex
            // part of the line.
            return "block write " + Address(AddressOf(payload)) + ", " +
                   std::to_string(BlockWriteDataSize) + " bytes";
        default:
            return "unknown command " + ByteHex(code) + " with " + std::to_string(payload.size()) +
                   " payload bytes";
    }
}

std::string Response(std::uint8_t code, std::span<const std::uint8_t> payload) {
    // The expected length comes from the code table, and a length of 0 marks a code the table does
    // not know. Each case below breaks out on a wrong length and so reaches the misfit text at the
    // end.
    const auto expected = static_cast<std::size_t>(rsp::PayloadLength(code));
    if (expected == 0) return "unknown response " + ByteHex(code);
    switch (code) {
        case rsp::PositionReport:
            if (payload.size() != expected) break;
            {
                const PositionReport report =
                    ParsePositionReport(payload.first<rsp::PositionReportLength>());
                std::string text = "position report";
                std::string on;
                // One pass builds two lists: every connector's count goes into `text`, while `on`
                // collects just the connectors whose flag is set. If none is set, the line ends in
                // "on none".
                for (std::size_t k = 0; k < report.counts.size(); ++k) {
                    const std::string cn = "CN" + std::to_string(k + 1);
                    text += " " + cn + " " + std::to_string(report.counts[k]);
                    // The flags are masked bits such as 0x100, so they are compared with zero and
                    // not with 1.
                    if (report.onFlags[k] != 0) on += " " + cn;
                }
                return text + ", on" + (on.empty() ? std::string(" none") : on);
            }
        case rsp::ProgressReport:
            if (payload.size() != expected) break;
            {
                const std::uint16_t count =
                    ParseProgressCount(payload.first<rsp::ProgressReportLength>());
                // The finished mark travels in the count field, so it must be told apart before
                // the number is printed as a count.
                if (count == rsp::ProgressFinished) return "progress report, finished";
                return "progress report " + std::to_string(count);
            }
        case rsp::RegisterValue:
            if (payload.size() != expected) break;
            {
                const RegisterValue value =
                    ParseRegisterValue(payload.first<rsp::RegisterValueLength>());
                return "register value " + Address(value.address) + " = " +
                       std::to_string(value.signedValue());
            }
        case rsp::Identification:
            if (payload.size() != expected) break;
            {
                const Identification id =
                    ParseIdentification(payload.first<rsp::IdentificationLength>());
                return "identification, OS version " + Version(id.osVersion) + ", IP version " +
                       Version(id.ipVersion);
            }
        case rsp::MemoryBlock:
            if (payload.size() != expected) break;
            return "memory block, " + std::to_string(payload.size()) + " bytes";
        default:
            // Codes with a known length but no wording of their own are told by number and size.
            if (payload.size() != expected) break;
            return "response " + std::to_string(code) + ", " + std::to_string(payload.size()) +
                   " bytes";
    }
    return Misfit("response " + std::to_string(code), payload.size(), expected);
}

// Code 0x6D with payload 74 80 gives "6D 74 80". Three characters are reserved per byte, one more
// than needed because the first byte has no space before it.
std::string Hex(std::uint8_t code, std::span<const std::uint8_t> payload) {
    static constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string text;
    text.reserve(3 * (1 + payload.size()));
    const auto put = [&](std::uint8_t b) {
        if (!text.empty()) text += ' ';
        // The high half comes first: 0xA5 picks digit 10, 'A', then digit 5.
        text += digits[b >> 4];
        text += digits[b & 0xF];
    };
    put(code);
    for (const std::uint8_t b : payload) put(b);
    return text;
}

}  // namespace vorn::frame_text
