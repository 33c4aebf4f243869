#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorn {

// The text of a point file, byte list or laser-calibration file as its reader takes it. An editor
// may have saved it as UTF-16 ("Unicode" text, with its byte order mark) or with a UTF-8 byte
// order mark; read byte for byte, the numbers of the one would be lost between its zero bytes and
// the first number of the other behind the mark. So a UTF-16 text becomes the same text in UTF-8,
// a UTF-8 mark is dropped, and any other file is its bytes as they are.
std::string FileText(std::span<const std::uint8_t> bytes);

}  // namespace vorn
