#pragma once

namespace vorn {

// When the port list looks at the devices again: about once a second while the COM panel is
// shown, counted on the timer cycle's ticks, and never while it is hidden. The poll timer's ticks
// count when the window is idle, the transfer timer's while it loads or waits for a unit that
// does not answer; the monitor timer ticks beside the poll timer and adds nothing.
class PortListRefresh {
  public:
    static constexpr int PeriodMs = 1000;

    // The panel has just been shown and its list refreshed: the next refresh is a period away.
    void Restart() { m_elapsedMs = 0; }
    // A tick of timer id; true when the list is due now.
    bool OnTick(int id, bool panelShown);

  private:
    int m_elapsedMs = 0;
};

}  // namespace vorn
