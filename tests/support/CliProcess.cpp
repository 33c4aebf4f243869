/*
 * Runs the command line program as a child and turns its end into a CliOutcome. The folder and the
 * stdout path are kept until Start builds a ChildSetup from them; waiting, signalling and
 * collecting then go to the one ChildProcess. A set m_stdoutPath sends stdout past the pipe, so
 * WaitForLines and Wait check it before they use the child's output.
 */
#include "CliProcess.h"

#include <sstream>

namespace vorn::test {

// A last line without its line end counts too: "a\nb" gives two lines, "a\n" one, empty text none.
std::vector<std::string> CliOutcome::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

CliProcess::CliProcess(std::string folder) : m_folder(std::move(folder)) {}

std::string CliProcess::DefaultCliPath() {
#ifdef VORN_CLI_PATH
    return VORN_CLI_PATH;
#else
    return "vorn-cli";
#endif
}

void CliProcess::SendStdoutTo(std::string path) {
    m_stdoutPath = std::move(path);
}

bool CliProcess::Start(const std::vector<std::string>& arguments) {
    ChildSetup setup;
    setup.arguments = arguments;
    setup.folder = m_folder;
    setup.in = ChildStream::ToNull();
    setup.out = m_stdoutPath ? ChildStream::ToFile(*m_stdoutPath) : ChildStream::ToPipe();
    setup.err = ChildStream::ToPipe();
    return m_child.Start(DefaultCliPath(), setup);
}

bool CliProcess::WaitForLines(std::size_t lines, std::chrono::milliseconds timeout) {
    if (m_stdoutPath) return false;
    const auto enough = [&] {
        CliOutcome sofar;
        sofar.out = m_child.Out();
        return sofar.Lines().size() >= lines;
    };
    // This wait also succeeds when the child ends early, so its result cannot stand for the lines;
    // they are counted again.
    m_child.WaitUntil([&] { return enough() || !m_child.Running(); }, timeout);
    return enough();
}

void CliProcess::Signal(int signal) {
    m_child.Signal(signal);
}

CliOutcome CliProcess::Wait(std::chrono::milliseconds timeout) {
    CliOutcome outcome;
    const ChildExit exit = m_child.End(timeout);
    // An exit with 3 gives 3; an end by a signal gives -1, whatever the signal.
    outcome.status = exit.exited ? exit.code : -1;
    // A device such as /dev/full is never read: it would give bytes without end.
    if (!m_stdoutPath) outcome.out = m_child.Out();
    outcome.err = m_child.Err();
    return outcome;
}

CliOutcome RunCli(const std::string& folder, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds timeout) {
    CliProcess cli(folder);
    // A failed start gives the default outcome: status -1, both texts empty.
    if (!cli.Start(arguments)) return {};
    return cli.Wait(timeout);
}

CliOutcome RunCliWithStdout(const std::string& folder, const std::string& stdoutPath,
                            const std::vector<std::string>& arguments,
                            std::chrono::milliseconds timeout) {
    CliProcess cli(folder);
    cli.SendStdoutTo(stdoutPath);
    if (!cli.Start(arguments)) return {};
    return cli.Wait(timeout);
}

}  // namespace vorn::test
