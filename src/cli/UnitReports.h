#pragma once

#include <cstdint>
#include <string>

#include "cli/Json.h"
#include "cli/UnitReport.h"
#include "config/ChannelModel.h"

// The pieces of output more than one operation prints.
namespace vorn::cli {

// The four live counts as the monitor shows them, CN2 of a resolution unit "N/A" (null in
// JSON): "CN1 1200  CN2 N/A  CN3 600  CN4 0", and {"counts":[...],"on":[...]}.
std::string CountsText(const ChannelModel& model);
Json CountsJson(const ChannelModel& model);
UnitEvent CountsEvent(const ChannelModel& model);

// A register's value as the raw register tool lists it, signed decimal then hexadecimal:
// "0x8044 = 1000 (0x3e8)", and {"address":"0x8044","value":1000,"hex":"0x3e8"}.
std::string RegisterText(std::uint16_t address, std::uint32_t value);
Json RegisterJson(std::uint16_t address, std::uint32_t value);

// "0x8044": a unit address as four hexadecimal digits.
std::string AddressText(std::uint16_t address);

}  // namespace vorn::cli
