#pragma once

#include <cstdint>
#include <string_view>

#include "config/ChannelModel.h"

namespace vorn {

// The start-up state: every connector record and the unit-wide block (unit type code through
// the parameter block and its type byte cell) zero; the derived compensation values follow the
// cleared words. The selected connector is left to the caller.
void ClearModel(ChannelModel& model);

// Compensation interpolation factor (bits 3-4: 1, 2, 4, 8) and distance (bits 5-6: 8192,
// 16384, 32768, 131072) of a compensation word.
CompensationDerived DeriveCompensation(int compensationWord);
// Sets CN1's (connector 1) or CN2's compensation word and its derived values together.
void SetCompensationWord(ChannelModel& model, int connector, int compensationWord);

// The connector flags word and the record fields it carries: on flag, reverse, signal type of
// every connector, window range on of CN2..CN4, compensation on of CN1 and CN2, or of all four
// when `compensationOfAll` (the memory image sets it for every connector).
void ApplyConnectorFlags(ChannelModel& model, std::uint32_t word, bool compensationOfAll);

// The text of field 1054 into the resolution: in the resolution presentation the text is the
// resolution in nanometres; otherwise it is the scale pitch in micrometres and the resolution is
// pitch * 1000 / divisor of the interpolation code (unchanged for code 4). The text is read as
// a decimal number from its start after leading blanks ("12.5abc" reads 12.5); a text that does
// not start with a number leaves its target unchanged.
void RecomputeResolution(ChannelModel& model, std::string_view fieldText);

}  // namespace vorn
