/*
 * Formats a model's connector counts and single register values, each as a line of text and as a
 * matching JSON object. The text and JSON forms share the same helpers, so the CN2 exception and
 * the hexadecimal spelling agree between them.
 */
#include "cli/UnitReports.h"

#include <cstdio>

namespace vorn::cli {
namespace {

// Resolution units carry no position on CN2.
bool HasCount(const ChannelModel& model, int k) {
    return !(k == 2 && model.resolutionPresentation());
}

// Digits are not padded, so 1000 gives 0x3e8; the longest result, 0x and eight digits, fits the
// buffer with its terminator.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string CountsText(const ChannelModel& model) {
    std::string text;
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) text += "  ";
        text += "CN" + std::to_string(k) + " ";
        text += HasCount(model, k) ? std::to_string(model.connector(k).positionCount) : "N/A";
    }
    return text;
}

Json CountsJson(const ChannelModel& model) {
    Json counts = Json::Array();
    Json on = Json::Array();
    for (int k = 1; k <= 4; ++k) {
        // A null is pushed rather than nothing, so index k - 1 stays connector k in both arrays;
        // the on flag is given even where the count is null.
        counts.Push(HasCount(model, k) ? Json(model.connector(k).positionCount) : Json());
        on.Push(model.connector(k).onFlag != 0);
    }
    Json members = Json::Object();
    members.Add("counts", std::move(counts)).Add("on", std::move(on));
    return members;
}

UnitEvent CountsEvent(const ChannelModel& model) {
    return {"counts", CountsText(model), CountsJson(model)};
}

std::string AddressText(std::uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(address));
    return text;
}

// The 32 bits are read as two's complement for the decimal part only: 0xffffffff prints as -1
// (0xffffffff).
std::string RegisterText(std::uint16_t address, std::uint32_t value) {
    return AddressText(address) + " = " + std::to_string(static_cast<std::int32_t>(value)) + " (" +
           Hex(value) + ")";
}

Json RegisterJson(std::uint16_t address, std::uint32_t value) {
    Json members = Json::Object();
    // The cast to 32 bits signed comes before the widening; widening the unsigned value directly
    // would turn -1 into 4294967295.
    members.Add("address", AddressText(address))
        .Add("value", static_cast<std::int64_t>(static_cast<std::int32_t>(value)))
        .Add("hex", Hex(value));
    return members;
}

}  // namespace vorn::cli
