#include "protocol/HexEntry.h"

namespace vorn {

std::optional<LeadingNumber<std::uint32_t>> ReadHexEntry(std::string_view text) {
    NumberRules rules;
    rules.base = 16;
    rules.sign = false;
    // The prefix counts only when a digit follows it; "0x" alone reads as the 0 before the x.
    rules.hexPrefix = true;
    rules.blanks = NumberRules::Blanks::SpaceAndTab;
    return ReadLeadingNumberAndEnd<std::uint32_t>(text, rules);
}

}  // namespace vorn
