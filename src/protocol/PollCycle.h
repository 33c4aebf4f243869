#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "config/ChannelModel.h"
#include "wire/Codes.h"

namespace vorn {

// The link state of the timer cycle and the decisions each tick makes: whether frames are cut,
// whether an idle poll goes out, the link indicator's blink phase, and when the unit counts as
// lost.
// The window runs the steps in order; keeping the decisions here lets them be checked alone.
class PollCycle {
  public:
    static constexpr int PollTimer = 0;
    static constexpr int MonitorTimer = 50;
    static constexpr int TransferTimer = 500;
    static constexpr int PollPeriodMs = 50;
    static constexpr int MonitorPeriodMs = 20;
    static constexpr int TransferPeriodMs = 100;

    // Ticks granted after a port open (the unit still has to load) and after each report.
    static constexpr int WatchdogAfterOpen = 50;
    static constexpr int WatchdogAfterReport = 30;

    bool Connected() const { return m_connected; }
    void SetConnected(bool connected) { m_connected = connected; }
    int Watchdog() const { return m_watchdog; }
    void ArmAfterOpen() { m_watchdog = WatchdogAfterOpen; }
    // Frames are only cut and dispatched, and slices only counted, while a unit is taken to be
    // there on an open port.
    bool CutsFrames(bool portOpen) const { return portOpen && m_connected; }

    // The pacer writes asynchronously, so a slice that took nothing may still be going out:
    // only an empty transmit ring means the line is really idle.
    static bool WantsIdlePoll(int timerId, int takenByExtraSlice, int transmitCount,
                              bool transferRunning);

    // The link indicator's phase for this tick (which of its two pictures), then flips it, so it
    // blinks; the window's appearance chooses the pictures.
    bool NextIndicatorPhase();
    void ResetIndicatorPhase() { m_indicatorPhase = false; }

    // The watchdog at the end of a tick. While busy or a table-memory read is out the watchdog
    // pauses; while a transfer runs it may run out but does not fire. A tick that began while an
    // earlier slice was still going out does not count either: a writer that waited out every byte
    // on the window thread would not have had that tick, and the unit cannot answer a poll still
    // queued behind the slice. True when the link was lost on this tick (connected is then clear;
    // the window closes the port and shrinks).
    bool CountDown(bool busy, bool tableMemorySaveMode, bool transferRunning,
                   bool sliceWasGoingOut);

    // A position report: the counts and the masked on flags of CN1..CN4; re-arms the watchdog.
    void ApplyPositionReport(ChannelModel& model,
                             std::span<const std::uint8_t, rsp::PositionReportLength> payload);
    // An identification response: the OS and IP versions.
    static void ApplyIdentification(
        ChannelModel& model, std::span<const std::uint8_t, rsp::IdentificationLength> payload);

  private:
    bool m_connected = false;
    int m_watchdog = 0;
    bool m_indicatorPhase = false;
};

}  // namespace vorn
