#pragma once

#include <cstdint>

#include "wire/Codes.h"

namespace vorn {

// What a command frame asks of the unit, and so which answer belongs to it.
enum class RequestKind {
    StartRequest,         // answered by an identification
    RegisterRead,         // a register value for its address
    RegisterWrite,        // the same, the unit's echo
    ParameterMemoryRead,  // a memory block: the parameter memory
    TableMemoryRead,      // a memory block: the table memory
    BlockWrite,           // progress reports, the last 0xFFFF
    StoreConfiguration,   // the same
    IdlePoll,             // a position report
    Other,                // nothing the tool waits for
};

constexpr RequestKind KindOfCommand(std::uint8_t code) {
    switch (code) {
        case cmd::StartRequest:
            return RequestKind::StartRequest;
        case cmd::RegisterRead:
            return RequestKind::RegisterRead;
        case cmd::RegisterWrite:
            return RequestKind::RegisterWrite;
        case cmd::ReadParameterMemory:
            return RequestKind::ParameterMemoryRead;
        case cmd::ReadTableMemory:
            return RequestKind::TableMemoryRead;
        case cmd::BlockWrite:
            return RequestKind::BlockWrite;
        case cmd::StoreConfiguration:
            return RequestKind::StoreConfiguration;
        case cmd::IdlePoll:
            return RequestKind::IdlePoll;
        default:
            return RequestKind::Other;
    }
}

constexpr bool IsMemoryRead(RequestKind kind) {
    return kind == RequestKind::ParameterMemoryRead || kind == RequestKind::TableMemoryRead;
}

}  // namespace vorn
