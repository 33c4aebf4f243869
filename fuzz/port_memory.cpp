// "init.cfg": any text is read for the remembered port. The result is the number after the first
// word or the default, a number read back from the tool's own text is the number written, and the
// port list selects an item exactly for COM002..COM255.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "link/PortList.h"
#include "link/PortMemory.h"

namespace {

using namespace vorn;
using fuzz::Check;

// The remembered port heads the list it builds and is selected; any other selects no item.
void CheckListIndex(int port) {
    const int index = PortList::IndexOf(port, port);
    const bool listed = port >= PortMemory::FirstListedPort && port <= PortMemory::LastListedPort;
    Check(listed ? index == 0 && PortList::PortAt(index, port) == port : index == -1,
          "a listed port selects its own item, any other none");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file is read in one read of at most 128 bytes.
    const std::size_t read = size < PortMemory::MaxRead ? size : PortMemory::MaxRead;
    const std::string_view text(reinterpret_cast<const char*>(data), read);
    const int port = PortMemory::ParseRememberedPort(text);
    CheckListIndex(port);
    // Nothing after a NUL byte counts.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        Check(PortMemory::ParseRememberedPort(text.substr(0, nul)) == port,
              "the text ends at its first NUL byte");
    }
    // Whatever was read, written back it reads the same.
    Check(PortMemory::ParseRememberedPort(PortMemory::RememberedText(port)) == port,
          "a remembered port reads back");
    // And so does any number the input names in its first four bytes.
    if (size >= 4) {
        std::int32_t any = 0;
        std::memcpy(&any, data, sizeof any);
        Check(PortMemory::ParseRememberedPort(PortMemory::RememberedText(any)) == any,
              "any remembered number reads back");
        CheckListIndex(any);
    }
    return 0;
}
