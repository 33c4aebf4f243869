/*
 * Runs whole command lines over two units at once and checks what a user would see: result lines,
 * questions, progress, the combined exit code and the frame logs. Each test sets up files and
 * failing ports before Start, then lets the line go quiet so that the connect's frames leave,
 * feeds the units' answers and ticks until the run has finished. Output is taken, not just read,
 * so a line seen by one TakeOutput is gone from the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CliHarness.h"
#include "TestFrames.h"
#include "cli/CliRun.h"
#include "files/ConfigurationTexts.h"
#include "session/QuietLine.h"

namespace vorn::cli::test {
namespace {

using vorn::test::MemoryBlockFrame;
using vorn::test::ProgressFrame;
using vorn::test::RegisterValueFrame;

// A run over several units on fake ports the test reaches by the units' order.
class RunHarness {
  public:
    // The run owns the ports its factory returns, while the harness keeps plain pointers to them
    // in the order they were made, which is the order of the devices. The factory is called during
    // construction, as the tests reach the ports before Start.
    explicit RunHarness(CliOptions options)
        : m_run(
              std::move(options), files,
              [this] {
                  auto port = std::make_unique<FakePort>();
                  ports.push_back(port.get());
                  return port;
              },
              [this] { return m_now; }) {}

    void Start() { m_run.Start(m_now); }
    void Tick(std::chrono::milliseconds by = UnitSession::HoldQuiet) {
        // The clock moves first, so the time passed to the run and the one its clock function
        // returns are the same.
        m_now += by;
        m_run.Tick(m_now);
    }
    // The unit's answers to the connect: its identity and, as asked, the image.
    void Answer(std::size_t unit, bool image) {
        ports[unit]->feed(RegisterValueFrame(addr::UnitIdentity, kIdentity));
        // An operation that needs the configuration waits for the image too, so leaving it out
        // would keep such a unit from going on.
        if (image) ports[unit]->feed(MemoryBlockFrame(TestImage()));
    }

    CliRun& Run() { return m_run; }
    FakeFiles files;
    std::vector<FakePort*> ports;

  private:
    // Before the run, whose frame logs read it from their start.
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
    // Has to stay the last member: its constructor already calls the factory that fills ports, and
    // it gets files and the clock, so they must exist before it.
    CliRun m_run;
};

std::vector<std::string> LinesOf(const FrameLog& log) {
    std::vector<std::string> lines;
    // Starting from 0 gives the log from its first line.
    log.ForEachSince(0, [&lines](const std::string& line) { lines.push_back(line); });
    return lines;
}

CliOptions TwoUnits(OperationKind operation) {
    CliOptions options = OptionsFor(operation);
    options.devices = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    return options;
}

TEST(Run, EveryUnitGetsItsOwnPortAndOneResultLineAndTheExitCodeCombinesThem) {
    CliOptions options = TwoUnits(OperationKind::ReadRegister);
    options.address = 0x8044;
    RunHarness run(options);
    ASSERT_EQ(run.ports.size(), 2u);
    // Set before Start, which is where the ports are opened.
    run.ports[0]->failEveryOpen(OpenFailure::NoDevice);
    run.Start();
    // The unit without a device says so at once; the other goes on.
    EXPECT_EQ(run.Run().TakeOutput(),
              std::vector<std::string>{
                  "/dev/ttyUSB0: FAILED (3, no device): No device /dev/ttyUSB0: plug in the "
                  "unit's USB adapter or choose another port"});
    EXPECT_FALSE(run.Run().Finished());
    run.Tick(QuietLine::QuietFor);  // the line is quiet: the connect's frames leave
    run.Answer(1, false);
    // The first of these ticks reads the identity, the second finds the line quiet behind it and
    // sends the register read. Only then may the value be fed as its answer.
    run.Tick();
    run.Tick();
    run.ports[1]->feed(RegisterValueFrame(0x8044, 1000));
    run.Tick();
    run.Tick();  // a value counts as whole once the line has stayed quiet behind it
    EXPECT_EQ(run.Run().TakeOutput(),
              std::vector<std::string>{"/dev/ttyUSB1: 0x8044 = 1000 (0x3e8)"});
    ASSERT_TRUE(run.Run().Finished());
    // A unit that succeeded doesn't dilute the failure: with a single reason among the units, that
    // reason's code is the exit code.
    EXPECT_EQ(run.Run().Exit(), ExitCode::NoDevice);
    EXPECT_EQ(run.ports[1]->openedDevices(), std::vector<std::string>{"/dev/ttyUSB1"});
}

TEST(Run, UnitsThatFailForDifferentReasonsGiveTheMixedCode) {
    RunHarness run(TwoUnits(OperationKind::ClearCounts));
    run.ports[0]->failEveryOpen(OpenFailure::InUse);
    run.Start();
    // The second unit never answers, so the run ends by its 1 s timeout. A tick is 30 ms, as the
    // times in the frame log test show, which makes 3.6 s in all.
    for (int i = 0; i < 120; ++i) run.Tick();
    ASSERT_TRUE(run.Run().Finished());
    // In use and no answer are different reasons, and neither of their codes would be right for
    // both units.
    EXPECT_EQ(run.Run().Exit(), ExitCode::Mixed);
    const std::vector<std::string> lines = run.Run().TakeOutput();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("/dev/ttyUSB1: FAILED (4, no answer)"), std::string::npos) << lines[1];
}

TEST(Run, ACompareExitsOneWhenAnyUnitDiffersAndSaysItOnStdoutOnly) {
    const Image image = TestImage();
    // A configuration file as the compare expects it is the image's parameter block with one more
    // byte behind it.
    std::vector<std::uint8_t> same(image.begin(), image.begin() + ParameterBlockSize);
    same.push_back(1);
    std::vector<std::uint8_t> changed = same;
    // Offset 0x74 is register 0x8074, where TestImage puts 1000. Flipping the lowest bit makes it
    // 1001, so exactly one setting differs.
    changed[0x74] ^= 0x01;  // CN3's numerator
    struct Case {
        const char* name;
        std::vector<std::uint8_t> second;
        ExitCode exit;
        const char* secondSays;
    };
    const Case cases[] = {
        {"both hold the unit's", same, ExitCode::Success,
         "the file holds the unit's configuration"},
        {"the second differs", changed, ExitCode::Differs, "1 setting differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliOptions options = TwoUnits(OperationKind::CompareConfig);
        options.file = "cfg-{unit}.dat";
        RunHarness run(options);
        run.files.put("cfg-ttyUSB0.dat", same);
        run.files.put("cfg-ttyUSB1.dat", c.second);
        run.Start();
        run.Tick(QuietLine::QuietFor);  // the line is quiet: the connect's frames leave
        run.Answer(0, true);
        run.Answer(1, true);
        run.Tick();
        ASSERT_TRUE(run.Run().Finished());
        EXPECT_EQ(run.Run().Exit(), c.exit);
        const std::vector<std::string> lines = run.Run().TakeOutput();
        ASSERT_FALSE(lines.empty());
        // Looks at the last line because a compare may print the single differences before its
        // result.
        EXPECT_EQ(lines.back(), std::string("/dev/ttyUSB1: ") + c.secondSays);
        // A difference is a result and not a failure, so nothing goes to stderr even though the
        // exit code isn't 0.
        EXPECT_TRUE(run.Run().TakeErrorOutput().empty());
    }
}

TEST(Run, QuestionsAreAskedOneUnitAtATimeInCommandLineOrder) {
    CliOptions options = TwoUnits(OperationKind::DownloadConfig);
    options.file = "cfg.dat";
    RunHarness run(options);
    const Image image = TestImage();
    std::vector<std::uint8_t> file(image.begin(), image.begin() + ParameterBlockSize);
    file.push_back(1);
    run.files.put("cfg.dat", file);
    run.Start();
    run.Tick(QuietLine::QuietFor);  // the line is quiet: the connect's frames leave
    // The second unit answers first on purpose: the questions must follow the command line and not
    // the order in which the units became ready.
    run.Answer(1, true);
    run.Answer(0, true);
    run.Tick();
    const std::string question(config_text::ApplyQuestion);
    ASSERT_TRUE(run.Run().Question().has_value());
    EXPECT_EQ(run.Run().Question()->device, "/dev/ttyUSB0");
    EXPECT_EQ(run.Run().Question()->text, question);
    // Declining ends the first unit and brings up the second one's question at once, with no tick
    // in between.
    run.Run().Answer(false);
    ASSERT_TRUE(run.Run().Question().has_value());
    EXPECT_EQ(run.Run().Question()->device, "/dev/ttyUSB1");
    EXPECT_EQ(run.Run().Question()->text, question);
    run.Run().Answer(true);
    EXPECT_FALSE(run.Run().Question().has_value());
    const std::vector<std::string> lines = run.Run().TakeOutput();
    // Each unit's compare, then the first one's end.
    ASSERT_EQ(lines.size(), 3u);
    // Both compares were printed before any question was answered, so they come ahead of the first
    // unit's end.
    EXPECT_EQ(lines[0], "/dev/ttyUSB0: " + std::string(config_text::DownloadChangesNothing));
    EXPECT_EQ(lines[1], "/dev/ttyUSB1: " + std::string(config_text::DownloadChangesNothing));
    EXPECT_EQ(lines[2],
              "/dev/ttyUSB0: FAILED (8, declined): not downloaded: the question was not answered "
              "Yes");
    // The second unit's download shows its progress while it goes out.
    run.Tick();
    run.Tick();
    // No report has come from the unit yet, so these 128 bytes are counted from what was sent. The
    // first unit has ended and no longer appears in the line.
    EXPECT_EQ(run.Run().ProgressLine(), "/dev/ttyUSB1 parameters 128/1034");
    run.ports[1]->feed(ProgressFrame(600));
    run.Tick();
    // Once the unit reports, its own number is shown: 600 of the same 1034.
    EXPECT_EQ(run.Run().ProgressLine(), "/dev/ttyUSB1 parameters 600/1034");
}

TEST(Run, JsonGivesOneObjectPerLineForEveryUnit) {
    CliOptions options = TwoUnits(OperationKind::Identify);
    options.json = true;
    RunHarness run(options);
    run.Start();
    run.Tick(QuietLine::QuietFor);  // the line is quiet: the connect's frames leave
    run.Answer(0, true);
    run.Answer(1, true);
    run.Tick();
    ASSERT_TRUE(run.Run().Finished());
    EXPECT_EQ(run.Run().Exit(), ExitCode::Success);
    const std::vector<std::string> lines = run.Run().TakeOutput();
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the start of the object is fixed, up to the status; the fields behind it depend on
        // the operation. The lines come in the order of the devices.
        EXPECT_EQ(lines[i].rfind("{\"device\":\"/dev/ttyUSB" + std::to_string(i) +
                                     "\",\"event\":\"result\",\"operation\":\"identify\","
                                     "\"ok\":true,\"exit\":0,\"status\":\"ok\",",
                                 0),
                  0u)
            << lines[i];
        // Together with the count of two lines this shows that an object isn't broken over several
        // lines.
        EXPECT_EQ(lines[i].back(), '}');
    }
}

TEST(Run, AFailedUnitsTextLineIsForStderrTooAndJsonStaysOnStdout) {
    for (const bool json : {false, true}) {
        CliOptions options = TwoUnits(OperationKind::Identify);
        options.json = json;
        RunHarness run(options);
        run.ports[0]->failEveryOpen(OpenFailure::NoDevice);
        run.Start();
        run.Tick(QuietLine::QuietFor);  // the line is quiet: the connect's frames leave
        run.Answer(1, true);
        run.Tick();
        ASSERT_TRUE(run.Run().Finished());
        const std::vector<std::string> lines = run.Run().TakeOutput();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("/dev/ttyUSB0"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("/dev/ttyUSB1"), std::string::npos) << lines[1];
        // Only the failure, as it stands on stdout; the unit that succeeded is not repeated.
        EXPECT_EQ(run.Run().TakeErrorOutput(),
                  json ? std::vector<std::string>{} : std::vector<std::string>{lines[0]});
        EXPECT_TRUE(run.Run().TakeErrorOutput().empty()) << "taken once";
    }
}

TEST(Run, AnInterruptEndsEveryUnit) {
    RunHarness run(TwoUnits(OperationKind::ReadTable));
    run.Start();
    run.Tick();
    // Comes after a single short tick, before the line has been quiet long enough for the connect,
    // so units that haven't sent anything must end as well.
    run.Run().Interrupt();
    ASSERT_TRUE(run.Run().Finished());
    // Both units stopped for the same reason, so this is not the mixed code.
    EXPECT_EQ(run.Run().Exit(), ExitCode::Interrupted);
    // An interrupted unit still gives its result line.
    EXPECT_EQ(run.Run().TakeOutput().size(), 2u);
}

TEST(Run, WithAFrameLogEachUnitLogsItsOwnFramesInTheOrderTheyWentAndCame) {
    CliOptions options = TwoUnits(OperationKind::ReadRegister);
    options.address = 0x8044;
    options.frameLogFile = "frames-{unit}.log";
    RunHarness run(options);
    ASSERT_EQ(run.Run().Units(), 2u);
    EXPECT_EQ(run.Run().FrameLogFile(0), "frames-ttyUSB0.log");
    EXPECT_EQ(run.Run().FrameLogFile(1), "frames-ttyUSB1.log");
    // The logs exist before Start, so even the first frame is caught.
    ASSERT_NE(run.Run().Frames(0), nullptr);
    ASSERT_NE(run.Run().Frames(1), nullptr);
    run.Start();
    run.Tick(QuietLine::QuietFor);  // the line is quiet: the connect's frames leave
    // Only the first unit answers, so an entry that strayed into the other log would show up
    // there.
    run.Answer(0, false);
    run.Tick();
    run.Tick();
    run.ports[0]->feed(RegisterValueFrame(0x8044, -5));
    run.Tick();
    // The second unit stays silent after the connect's frames.
    for (int i = 0; i < 110 && !run.Run().Finished(); ++i) run.Tick();
    ASSERT_TRUE(run.Run().Finished());

    // On the fake port, which writes at once, a sent frame's line is written as it is queued;
    // the times are the run's clock since the log began, the connect's after its quiet line.
    EXPECT_EQ(LinesOf(*run.Run().Frames(0)),
              (std::vector<std::string>{
                  "     0.100 sent  start request  | 70",
                  "     0.100 sent  register read 0x8804 (unit identity)  | 6D 04 88",
                  "     0.130 recv  register value 0x8804 (unit identity) = 65539  | AE 04 88 03 "
                  "00 01 00",
                  "     0.160 sent  register read 0x8044  | 6D 44 80",
                  "     0.190 recv  register value 0x8044 = -5  | AE 44 80 FB FF FF FF",
              }));
    // The timeout itself adds no line: the log holds frames and not the unit's result.
    EXPECT_EQ(LinesOf(*run.Run().Frames(1)),
              (std::vector<std::string>{
                  "     0.100 sent  start request  | 70",
                  "     0.100 sent  register read 0x8804 (unit identity)  | 6D 04 88",
              }));
}

TEST(Run, WithoutAFrameLogNoUnitKeepsOne) {
    RunHarness run(TwoUnits(OperationKind::Identify));
    // A null pointer, and not an empty log, stands for a unit without one, so it has to be tested
    // before use.
    EXPECT_EQ(run.Run().Frames(0), nullptr);
    EXPECT_EQ(run.Run().Frames(1), nullptr);
    EXPECT_FALSE(run.Run().FrameLogFile(1).has_value());
}

}  // namespace
}  // namespace vorn::cli::test
