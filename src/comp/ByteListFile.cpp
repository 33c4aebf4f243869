#include "comp/ByteListFile.h"

#include <cstdint>

#include "comp/TextCursor.h"

namespace vorn {

TableEntries ReadByteListFile(std::string_view text, const TableEntries& previous) {
    TableEntries entries = previous;
    TextCursor cursor(text);
    for (std::int8_t& entry : entries) {
        std::int32_t number = 0;
        if (cursor.ReadInt(number)) {
            entry = static_cast<std::int8_t>(static_cast<std::uint8_t>(number & 0xFF));
        }
        // A last line without a line feed is not read again for the entries after it.
        cursor.DropLine();
    }
    return entries;
}

std::string WriteByteListFile(const TableEntries& entries) {
    std::string text;
    for (const std::int8_t entry : entries) {
        text += std::to_string(entry);
        text += "\r\n";
    }
    return text;
}

}  // namespace vorn
