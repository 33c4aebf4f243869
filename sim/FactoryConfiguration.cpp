/*
 * Builds the unit's starting parameter memory, its table memory and a printable description.
 * Registers is the one source for the register values: ParameterMemory stores them by address and
 * Describe prints them, so a changed entry shows in both. The closing lines of Describe are fixed
 * text and must be edited by hand when the working area or the table changes. No state is kept
 * between calls; the settings supply just the unit type and the OS version.
 */
#include "FactoryConfiguration.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "wire/Codes.h"
#include "wire/LittleEndian.h"

namespace vorn::sim {

namespace {

// Delay goes in the top byte, width in the lower 24 bits: width 250 with delay 4 gives 0x040000FA.
// A wider width is masked, and a delay above 255 loses its upper bits in the shift.
constexpr std::uint32_t PulseShape(std::uint32_t width, std::uint32_t delay) {
    return (delay << 24) | (width & 0xFFFFFF);
}

// Keeps the two's complement bits: -3600 becomes 0xFFFFF1F0.
constexpr std::uint32_t Signed(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// The unit's working area behind the registers: the tool must not read meaning into it.
constexpr std::uint8_t WorkingAreaByte(std::size_t index) {
    // Index 1024 gives 0x5A and 1025 gives 0x7F. As 37 is odd, 256 bytes in a row are all
    // different.
    return static_cast<std::uint8_t>((index * 37 + 0x5A) & 0xFF);
}

}  // namespace

std::vector<FactoryConfiguration::Register> FactoryConfiguration::Registers(
    const UnitSettings& settings) {
    // Four bits are kept, and 0x353 ends at bit 9, so the two never overlap: type 2 gives 0x10353.
    const auto type = static_cast<std::uint32_t>(settings.unitType & 0xF);
    return {
        {0x8000, 0x120D1523,
         "connector bytes: CN1 0x23 on, reverse, compensation on; CN2 0x15 on, TTL U/D, "
         "window range on; CN3 0x0D on, TTL P/D; CN4 0x12 off, reverse, TTL A/B, window range on"},
        {0x8004, 0x353 | (type << 15),
         "unit configuration: interpolation code 3 (x800), minimum edge code 16 (c. 181ns), "
         "bits 6, 8, 9 and the unit type code << 15, as \"Set Config.\" writes it"},
        {0x8008, settings.osVersion & 0xFFFFFF, "OS version (read only)"},
        {0x800C, 0x003D004A,
         "compensation words: CN1 0x004A (2. 7.5MHz, x2, 32768), CN2 0x003D (5. 4.3MHz, x8, "
         "16384)"},
        {0x8010, 0x0102, "home methods: CN1 2 (User Input1 Rise & First Z phase), CN2 1 (First Z)"},
        {0x8030, 3600, "CN1 pulses per revolution"},
        {0x8034, Signed(-3600), "CN1 negative pulses per revolution"},
        {0x8038, 3599, "CN1 pulses per revolution minus one"},
        {0x803C, 1800, "CN1 half pulses per revolution"},
        {0x8040, 7, "CN2 denominator"},
        {0x8044, 1000, "CN2 numerator (ratio 1000 / 7)"},
        {0x8048, Signed(-5000), "CN2 window minimum"},
        {0x804C, 25000, "CN2 window maximum"},
        {0x8050, 3, "CN2 division offset"},
        {0x8054, PulseShape(250, 4), "CN2 pulse shape: width 250, delay 4"},
        {0x8060, 2000, "CN2 pulses per revolution"},
        {0x8064, Signed(-2000), "CN2 negative pulses per revolution"},
        {0x8068, 1999, "CN2 pulses per revolution minus one"},
        {0x806C, 1000, "CN2 half pulses per revolution"},
        {0x8070, 4, "CN3 denominator"},
        {0x8074, 1, "CN3 numerator (ratio 1 / 4)"},
        {0x807C, 10000, "CN3 window maximum (minimum 0)"},
        {0x8084, PulseShape(1000, 2), "CN3 pulse shape: width 1000, delay 2"},
        {0x80A0, 3, "CN4 denominator"},
        {0x80A4, 5, "CN4 numerator (ratio 5 / 3)"},
        {0x80A8, Signed(-20000), "CN4 window minimum"},
        {0x80AC, 20000, "CN4 window maximum"},
        {0x80B0, 1, "CN4 division offset"},
        {0x80B4, PulseShape(50, 10), "CN4 pulse shape: width 50, delay 10"},
    };
}

std::array<std::uint8_t, FactoryConfiguration::kMemorySize> FactoryConfiguration::ParameterMemory(
    const UnitSettings& settings) {
    // Starts zeroed, so a register missing from the list, such as 0x8078, reads 0.
    std::array<std::uint8_t, kMemorySize> memory{};
    for (const auto& reg : Registers(settings)) {
        const auto offset = static_cast<std::size_t>(reg.address - addr::ParameterBase);
        // Register 0x8030 lands in bytes 48-51 as 10 0E 00 00. An address must lie inside the
        // memory with four bytes left, since the span does not check it.
        le::Write32(std::span(memory).subspan(offset).first<4>(), reg.value);
    }
    for (std::size_t i = ParameterBlockSize; i < memory.size(); ++i) memory[i] = WorkingAreaByte(i);
    return memory;
}

std::array<std::uint8_t, FactoryConfiguration::kMemorySize> FactoryConfiguration::TableMemory() {
    // A gentle correction on CN1's byte lane, none on CN2's: a saved table shows real data.
    std::array<std::uint8_t, kMemorySize> table{};
    constexpr std::size_t kWords = kMemorySize / 2;
    for (std::size_t j = 0; j < kWords; ++j) {
        // Word 256 gives +12, stored as 0x0C, and word 768 gives -12, stored as 0xF4.
        const double entry = 12.0 * std::sin(2.0 * std::numbers::pi * static_cast<double>(j) /
                                             static_cast<double>(kWords));
        // Writes the even bytes alone; the odd ones, CN2's lane, keep their zeros.
        table[2 * j] = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(entry)));
    }
    return table;
}

std::string FactoryConfiguration::Describe(const UnitSettings& settings) {
    std::string text;
    // The formatted part takes 23 characters; the meaning is appended outside the buffer, so its
    // length is not limited by it.
    char line[64];
    for (const auto& reg : Registers(settings)) {
        std::snprintf(line, sizeof line, "  0x%04X = 0x%08X  ", reg.address, reg.value);
        text += line + reg.meaning + "\n";
    }
    text +=
        "  all other registers 0; parameter memory bytes 1024-2047: a working-area pattern\n"
        "  table memory: CN1 lane a sine of +-12 over the 1024 words, CN2 lane 0\n";
    return text;
}

}  // namespace vorn::sim
