/*
 * Asks the unit for one register and finishes with the first value that comes back for that
 * address. Begin queues the read and sets the wait; OnFrame sifts the frames through
 * RegisterValueFor, which the register write shares.
 */
#include "cli/RegisterReadOperation.h"

#include "cli/UnitReports.h"
#include "protocol/Frames.h"

namespace vorn::cli {

std::optional<std::uint32_t> RegisterValueFor(std::uint16_t address, std::uint8_t code,
                                              std::span<const std::uint8_t> payload) {
    // The code is tested first because the fixed-length first<>() needs a payload at least that
    // long, which other frames need not have.
    if (code != rsp::RegisterValue) return std::nullopt;
    const RegisterValue response = ParseRegisterValue(payload.first<rsp::RegisterValueLength>());
    if (response.address != address) return std::nullopt;
    return response.value;
}

void RegisterReadOperation::Begin(UnitContext& unit) {
    const std::uint16_t address = unit.Options().address;
    unit.Queue(cmd::RegisterRead, BuildRegisterRead(address));
    unit.Await(TransferTimeout::Awaited::Answer, ExitCode::NoAnswer,
               "No answer from the unit to the read of register " + AddressText(address));
}

void RegisterReadOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                    std::span<const std::uint8_t> payload) {
    const std::uint16_t address = unit.Options().address;
    const auto value = RegisterValueFor(address, code, payload);
    if (!value) return;
    unit.Finish({ExitCode::Success, RegisterText(address, *value), RegisterJson(address, *value)});
}

}  // namespace vorn::cli
