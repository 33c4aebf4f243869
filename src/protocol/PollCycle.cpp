#include "protocol/PollCycle.h"

#include "protocol/Frames.h"

namespace vorn {
bool PollCycle::WantsIdlePoll(int timerId, int takenByExtraSlice, int transmitCount,
                              bool transferRunning) {
    return timerId == PollTimer && takenByExtraSlice == 0 && transmitCount == 0 && !transferRunning;
}

bool PollCycle::NextIndicatorPhase() {
    const bool phase = m_indicatorPhase;
    m_indicatorPhase = !m_indicatorPhase;
    return phase;
}

bool PollCycle::CountDown(bool busy, bool tableMemorySaveMode, bool transferRunning,
                          bool sliceWasGoingOut) {
    // Ticks are not counted while the link has a reason to be quiet.
    if (m_connected && !busy && !tableMemorySaveMode && !sliceWasGoingOut) --m_watchdog;
    // During a transfer the loss is held back, though the count may go on falling. Clearing
    // m_connected makes a loss return true once.
    if (m_watchdog < 0 && !transferRunning && m_connected) {
        m_connected = false;
        return true;
    }
    return false;
}

void PollCycle::ApplyPositionReport(
    ChannelModel& model, std::span<const std::uint8_t, rsp::PositionReportLength> payload) {
    const PositionReport report = ParsePositionReport(payload);
    for (std::size_t k = 0; k < 4; ++k) {
        model.connectors[k].positionCount = report.counts[k];
        model.connectors[k].onFlag = report.onFlags[k];
    }
    m_watchdog = WatchdogAfterReport;
}

void PollCycle::ApplyIdentification(
    ChannelModel& model, std::span<const std::uint8_t, rsp::IdentificationLength> payload) {
    const Identification id = ParseIdentification(payload);
    model.osVersion = id.osVersion;
    model.ipVersion = id.ipVersion;
}

}  // namespace vorn
