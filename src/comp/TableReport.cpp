/*
 * Formats the table entries as text rows, giving each the address of its two-byte word.
 */
#include "comp/TableReport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "wire/Codes.h"

namespace vorn {

std::string WriteTableReport(const TableEntries& entries) {
    std::string text = "Line, Position(um), Data(counts)\r\n";
    text += std::string(36, '-');
    text += "\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const unsigned address = addr::TableHalf0 + 2u * static_cast<unsigned>(i);
        const int entry = entries[i];
        // Going through an unsigned byte prints -3 as 0xfd instead of a sign-extended 0xfffffffd.
        const unsigned bits = static_cast<std::uint8_t>(entries[i]);
        // The longest rows, such as "1023, 0x97fe, -128(0x80)", fit with room to spare.
        char row[48];
        std::snprintf(row, sizeof row, "%zu, 0x%x, %d(0x%x)\r\n", i, address, entry, bits);
        text += row;
    }
    return text;
}

}  // namespace vorn
