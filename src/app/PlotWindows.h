#pragma once

#include <array>
#include <chrono>
#include <cstddef>

// The time windows the monitor's position plot offers, shortest first: the combo's items and the
// spans the plot shows come from this one table, and the longest is how far back the history
// reaches.
namespace vorn::plot_windows {

struct PlotWindow {
    const char* item;  // as the combo shows it
    std::chrono::seconds span;
};

inline constexpr auto Windows = std::to_array<PlotWindow>({
    {"10 s", std::chrono::seconds(10)},
    {"30 s", std::chrono::seconds(30)},
    {"1 min", std::chrono::minutes(1)},
    {"2 min", std::chrono::minutes(2)},
    {"5 min", std::chrono::minutes(5)},
    {"10 min", std::chrono::minutes(10)},
});

// The plot opens on one minute.
inline constexpr int DefaultIndex = 2;
inline constexpr std::chrono::seconds Longest = Windows.back().span;

inline constexpr auto Items = [] {
    std::array<const char*, Windows.size()> items{};
    for (std::size_t k = 0; k < Windows.size(); ++k) items[k] = Windows[k].item;
    return items;
}();

}  // namespace vorn::plot_windows
