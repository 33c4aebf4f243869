/*
 * Polls the unit again and again and emits the counts from each answer. Poll and OnFrame alternate
 * through m_polling: one sets it with the request, the other clears it with the report, and OnTick
 * starts the next round, so two polls are never out together.
 */
#include "cli/CountWatchOperation.h"

#include <string>

#include "cli/UnitReports.h"
#include "protocol/Frames.h"

namespace vorn::cli {

void CountWatchOperation::Begin(UnitContext& unit) {
    Poll(unit);
}

void CountWatchOperation::Poll(UnitContext& unit) {
    unit.Queue(cmd::IdlePoll, {});
    m_polling = true;
    // The interval runs from poll to poll, not from the answer. At 100 ms, an answer after 30 ms
    // leaves 70 ms to wait; one after 250 ms lets the next tick poll at once.
    m_lastPoll = unit.Now();
    unit.Await(TransferTimeout::Awaited::Answer, ExitCode::NoAnswer,
               "No position report from the unit after " + std::to_string(m_reports) + " reports");
}

void CountWatchOperation::OnFrame(UnitContext& unit, std::uint8_t code,
                                  std::span<const std::uint8_t> /*payload*/) {
    // A position report that no poll is waiting for is neither counted nor printed.
    if (code != rsp::PositionReport || !m_polling) return;
    m_polling = false;
    // Nothing is due from the unit between polls, so the pause must not run against the answer
    // timeout.
    unit.StopWaiting();
    ++m_reports;
    unit.Emit(CountsEvent(unit.Model()));
    if (unit.Options().count > 0 && m_reports >= unit.Options().count) End(unit);
}

void CountWatchOperation::OnTick(UnitContext& unit) {
    if (!m_polling && unit.Now() - m_lastPoll >= unit.Options().interval) Poll(unit);
}

void CountWatchOperation::OnInterrupt(UnitContext& unit) {
    End(unit);
}

void CountWatchOperation::End(UnitContext& unit) {
    UnitResult result;
    result.text = std::to_string(m_reports) + " position reports";
    result.json.Add("reports", m_reports);
    unit.Finish(std::move(result));
}

}  // namespace vorn::cli
