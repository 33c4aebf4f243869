#pragma once

#include <cstddef>

namespace vorn {

// What the Parameter Setup dialog is opened for. The channel panel opens it with one of these,
// the dialog shows and hands back that kind's values, and the register codec writes them.
enum class EntryKind {
    Ratio = 0,
    Window = 1,
    Pulse = 2,
    TypeAndDirection = 3,
    HomeMethod = 4,
    Compensation = 5,
    PulsesPerRevolution = 6,
};

inline constexpr std::size_t EntryKindCount = 7;

// False for a number outside the seven kinds, which the dialog refuses at once.
constexpr bool IsEntryKind(EntryKind kind) {
    return static_cast<int>(kind) >= 0 && static_cast<std::size_t>(kind) < EntryKindCount;
}

// The kind's place in a table of the seven kinds; only for a kind IsEntryKind accepts.
constexpr std::size_t IndexOf(EntryKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace vorn
