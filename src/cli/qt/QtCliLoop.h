#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <string>

#include "cli/CliRun.h"
#include "cli/FileOutputStream.h"
#include "cli/OutputWriter.h"

namespace vorn::cli {

// Turns a CliRun on a QCoreApplication's event loop: a precise timer ticks every unit, the
// results go to stdout as they come (a failure in text to stderr too), a question is asked on
// stderr and its answer read from stdin without blocking the loop (the other units' lines keep
// being paced meanwhile), progress goes to stderr only when that is a terminal, and SIGINT or
// SIGTERM interrupt the run.
class QtCliLoop {
  public:
    static constexpr int TickMs = 10;

    explicit QtCliLoop(CliRun& run);
    QtCliLoop(const QtCliLoop&) = delete;
    QtCliLoop& operator=(const QtCliLoop&) = delete;

    // Runs until every unit has ended; returns the exit status.
    int Exec();

  private:
    void OnTick();
    void AfterTurn();
    void Print();
    void AskNext();
    // Answers the question from the input read so far; false while its line is incomplete.
    bool TakeAnswer();
    void OnInput();
    void ShowProgress();
    void ClearProgress();
    // The run's exit status, NotWritten once its results could not all be written.
    int ExitStatus() const;

    CliRun& m_run;
    FileOutputStream m_out{stdout};
    FileOutputStream m_err{stderr};
    OutputWriter m_writer;
    QTimer m_timer;
    std::unique_ptr<QSocketNotifier> m_input;
    std::unique_ptr<QSocketNotifier> m_stop;
    bool m_progressTerminal = false;
    bool m_progressShown = false;
    std::string m_progressLine;  // what the terminal shows of it
    bool m_asking = false;
    bool m_inputEnded = false;
    std::string m_line;  // what was read from the input and not yet taken as an answer
};

}  // namespace vorn::cli
