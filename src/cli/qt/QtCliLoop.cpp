/*
 * Drives a CliRun from Qt's event loop and moves text between it and the standard streams. Timer
 * ticks, stop signals and completed answers each change the run and then go through AfterTurn,
 * which prints, asks, and either exits or redraws the progress. Input collects in m_line, so an
 * answer may arrive in pieces or ahead of its question.
 */
#include "cli/qt/QtCliLoop.h"

#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

#include "cli/qt/StandardStreams.h"
#include "qt/QtLanguage.h"
#include "qt/QtStopSignals.h"

namespace vorn::cli {
namespace {

// Only the first character after spaces and tabs counts: "  Yes" is true, an empty line false, as
// the [y/N] prompt promises.
bool IsYes(const std::string& answer) {
    const std::size_t first = answer.find_first_not_of(" \t");
    return first != std::string::npos && (answer[first] == 'y' || answer[first] == 'Y');
}

}  // namespace

QtCliLoop::QtCliLoop(CliRun& run) : m_run(run), m_writer(m_out, m_err, StdoutIsStderr()) {
    m_progressTerminal = isatty(STDERR_FILENO) == 1;
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { OnTick(); });

    m_stop = StopOnSignals([this] {
        m_run.Interrupt();
        AfterTurn();
    });
}

int QtCliLoop::Exec() {
    m_run.Start(std::chrono::steady_clock::now());
    AfterTurn();
    // An exit requested before exec starts is lost, so a run that Start already finished returns
    // without entering the loop.
    if (m_run.Finished()) return ExitStatus();
    m_timer.start();
    QCoreApplication::exec();
    return ExitStatus();
}

int QtCliLoop::ExitStatus() const {
    return Status(m_writer.Exit(m_run.Exit()));
}

void QtCliLoop::OnTick() {
    m_run.Tick(std::chrono::steady_clock::now());
    AfterTurn();
}

void QtCliLoop::AfterTurn() {
    Print();
    AskNext();
    // Comes after Print, so the last lines are written, and a failed write can count, before the
    // status is taken.
    if (m_run.Finished()) {
        ClearProgress();
        m_timer.stop();
        QCoreApplication::exit(ExitStatus());
        return;
    }
    // An open question ends its stderr line without a line feed, and a redraw would overwrite it.
    if (!m_asking) ShowProgress();
}

void QtCliLoop::Print() {
    const std::vector<std::string> lines = m_run.TakeOutput();
    const std::vector<std::string> errLines = m_run.TakeErrorOutput();
    if (lines.empty() && errLines.empty()) return;
    ClearProgress();
    m_writer.Write(lines, errLines);
}

void QtCliLoop::AskNext() {
    while (!m_asking) {
        const std::optional<CliRun::AskedQuestion> question = m_run.Question();
        if (!question) return;
        ClearProgress();
        const QByteArray text = QtLanguage::Text(question->text).toUtf8();
        std::fprintf(stderr, "%s: %s [y/N] ", question->device.c_str(), text.constData());
        std::fflush(stderr);
        m_asking = true;
        // A line typed ahead (or piped in) answers at once; otherwise the loop goes on while
        // the answer is awaited, so the other units keep being paced.
        if (!TakeAnswer()) {
            if (!m_input) {
                m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
                QObject::connect(m_input.get(), &QSocketNotifier::activated, [this] { OnInput(); });
            }
            m_input->setEnabled(true);
            return;
        }
        // Shows what the answer produced before the next question is asked.
        Print();
    }
}

bool QtCliLoop::TakeAnswer() {
    const std::size_t end = m_line.find('\n');
    if (end == std::string::npos && !m_inputEnded) return false;
    // At the end of the input what is left is the answer, and every later one is No.
    const std::string answer = m_line.substr(0, end);
    // Keeps what follows the line end for later questions: "y\nn\n" leaves "n\n".
    m_line.erase(0, end == std::string::npos ? std::string::npos : end + 1);
    // A terminal echoes the typed line's end; piped answers and the end of the input get one.
    if (end == std::string::npos || isatty(STDIN_FILENO) != 1) std::fputc('\n', stderr);
    // At the end of the input the notifier would otherwise keep firing.
    if (m_input) m_input->setEnabled(false);
    m_asking = false;
    m_run.Answer(IsYes(answer));
    return true;
}

void QtCliLoop::OnInput() {
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A read error counts as the end too: the open question takes what m_line holds, No when that
    // is empty.
    if (got <= 0) {
        m_inputEnded = true;
    } else {
        m_line.append(buffer, static_cast<std::size_t>(got));
    }
    if (m_asking && TakeAnswer()) AfterTurn();
}

void QtCliLoop::ShowProgress() {
    if (!m_progressTerminal) return;
    const std::string line = m_run.ProgressLine();
    if (line.empty()) {
        ClearProgress();
        return;
    }
    // Drawn again only when it changed, not on every tick.
    if (m_progressShown && line == m_progressLine) return;
    // Erasing to the line's end removes the tail of a longer earlier text.
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    m_progressShown = true;
    m_progressLine = line;
}

void QtCliLoop::ClearProgress() {
    // Only ShowProgress sets this flag, so no escape codes reach a stderr that is not a terminal.
    if (!m_progressShown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_progressShown = false;
}

}  // namespace vorn::cli
