/*
 * Turns lists of words into parsed command lines and checks what comes out: options when the line
 * is sound, otherwise an exit code with a message. Refusals are a table run through one
 * parameterized test, which names each case after the text it expects. Accepted lines have tests
 * of their own, which assert that the options exist before reading them and print the parser's
 * message when they don't. File names with a {unit} placeholder stay unexpanded in the options, so
 * those tests pass them on to UnitFileName with a device. Nothing here opens a port or a file.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliArguments.h"

namespace vorn::cli {
namespace {

using Arguments = std::vector<std::string>;

ParsedArguments Parse(const Arguments& arguments) {
    return ParseArguments(arguments);
}

// A command line the parser must refuse, and a part of what it says.
struct Refused {
    // The words without a program name, so an empty list is a line that names no operation.
    Arguments arguments;
    // Must differ from row to row even after SaysName has dropped its punctuation: the test's name
    // is made from it, and GoogleTest refuses two equal names in one suite.
    const char* says;
};

class RefusedCommandLine : public ::testing::TestWithParam<Refused> {};

// The case named by what the refusal says, its words run together: "--device needs a value" is
// DeviceNeedsAValue, "--count -1" CountMinus1.
std::string SaysName(const ::testing::TestParamInfo<Refused>& test) {
    // Names may hold only letters, digits and underscores, so the text can't be used as it stands.
    const std::string_view says = test.param.says;
    std::string name;
    bool wordStart = true;
    for (std::size_t i = 0; i < says.size(); ++i) {
        const char c = says[i];
        // Keeps a negative number apart from its positive twin: without it "--count -1" and
        // "--count 1" would both become Count1. A dash before a letter, as in "laser-calibration",
        // is a plain separator. The length is checked first because a dash may be the last
        // character.
        if (c == '-' && i + 1 < says.size() &&
            std::isdigit(static_cast<unsigned char>(says[i + 1])))
            name += "Minus";
        // The character is dropped and leaves only the mark that the next one kept starts a word;
        // a run of them, like the two dashes of an option, counts as one break. The cast is needed
        // because isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        // toupper leaves digits as they are, so "--offset 1.5" gives Offset15.
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// Looks for the expected text anywhere in the message, so the words around it can change without
// breaking a row. The exit code is checked as well, because help also comes back without options
// but with Success.
TEST_P(RefusedCommandLine, IsAUsageErrorThatSaysWhy) {
    const ParsedArguments parsed = Parse(GetParam().arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.exit, ExitCode::Usage);
    EXPECT_NE(parsed.message.find(GetParam().says), std::string::npos) << parsed.message;
}

// Added to most rows so that they are refused for the fault they name and not for the lack of a
// unit. It is one word with "=", so it can stand anywhere in a line without taking a neighbour as
// its value.
const char* const kUnit = "--device=/dev/ttyUSB0";

// Numbers sit just past their limits: addresses and values are hexadecimal, so 10000 is one more
// than FFFF and 100000000 one more than the largest 32-bit value. "--frame-log" without a value
// stands last, where no word follows that could be taken for it, while "--frame-log=" has a value
// that is empty and gets another message. /a/COM5 and /b/COM5 are different devices with the same
// last part, so {unit} would send both to cfg-COM5.dat.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCommandLine,
    ::testing::Values(
        Refused{{}, "no operation"}, Refused{{"identify"}, "no unit"},
        Refused{{"identify", "--device"}, "--device needs a value"},
        Refused{{"frobnicate", kUnit}, "unknown operation frobnicate"},
        Refused{{"identify", "--colour", kUnit}, "unknown option --colour"},
        Refused{{"identify", "--json=yes", kUnit}, "--json takes no value"},
        Refused{{"identify", "extra", kUnit}, "too many arguments: identify"},
        Refused{{"read-register", kUnit}, "missing argument: read-register ADDRESS"},
        Refused{{"read-register", "12zz", kUnit}, "ADDRESS 12zz"},
        Refused{{"read-register", "10000", kUnit}, "0 to FFFF"},
        Refused{{"write-register", "8000", "100000000", kUnit}, "VALUE 100000000"},
        Refused{{"write-register", "8000", "-1", kUnit}, "VALUE -1"},
        Refused{{"download-table", "CN3", "a.comp", kUnit}, "CN1 or CN2"},
        Refused{{"download-table", "CN1", "a.txt", kUnit}, "a point file (.comp, .csv)"},
        Refused{{"download-table", "CN1", "a.comp", "--offset", "5", kUnit},
                "--offset goes only with a laser-calibration file"},
        Refused{{"download-table", "CN1", "a.rtl", "--offset", "1.5", kUnit}, "--offset 1.5"},
        Refused{{"identify", "--yes", kUnit}, "--yes goes only with download-config"},
        Refused{{"read-table", "t.mem", "--dry-run", kUnit}, "--dry-run goes only with"},
        Refused{{"identify", "--count", "3", kUnit}, "--count goes only with watch-counts"},
        Refused{{"identify", "--timeout", "0", kUnit}, "--timeout 0"},
        Refused{{"identify", "--lang", "fr", kUnit}, "--lang fr: ko or en"},
        Refused{{"identify", "--timeout", "soon", kUnit}, "--timeout soon"},
        Refused{{"watch-counts", "--interval", "5", kUnit}, "--interval 5"},
        Refused{{"watch-counts", "--count", "-1", kUnit}, "--count -1"},
        Refused{{"download-table", "CN1", "a.comp", "--scale-pitch", "0", kUnit},
                "--scale-pitch 0"},
        Refused{{"identify", "--port", "0"}, "--port 0"},
        Refused{{"identify", "--port", "5", "--device-format", "/tmp/COM"}, "exactly one %d"},
        Refused{{"identify", "--device", "/dev/ttyUSB0", "--port", "5"},
                "the same unit twice: /dev/ttyUSB0"},
        Refused{{"save-config", "cfg.dat", "--device", "/dev/ttyUSB0", "--device", "/dev/ttyUSB1"},
                "needs {unit}"},
        Refused{{"save-config", "cfg-{unit}.dat", "--device", "/a/COM5", "--device", "/b/COM5"},
                "two units give the same file cfg-COM5.dat"},
        Refused{{"download-table", "CN1", "a.comp", "--report", "r.comp", "--device", "/dev/ttyS0",
                 "--device", "/dev/ttyS1"},
                "--report r.comp: with several units"},
        Refused{{"identify", kUnit, "--frame-log"}, "--frame-log needs a value"},
        Refused{{"identify", "--frame-log=", kUnit}, "--frame-log needs a file name"},
        Refused{{"identify", "--frame-log", "frames.log", "--device", "/dev/ttyUSB0", "--device",
                 "/dev/ttyUSB1"},
                "--frame-log frames.log: with several units it needs {unit}"},
        Refused{{"identify", "--frame-log", "f-{unit}.log", "--device", "/a/COM5", "--device",
                 "/b/COM5"},
                "two units give the same file f-COM5.log"}),
    SaysName);

// Options stand before the operation, between it and its arguments, and after them, in both the
// "--port 7" and the "--port=105" form. Only the words that belong to no option may count as
// operation, address and value.
TEST(CommandLine, ReadsTheOperationItsArgumentsAndTheUnitsInTheirOrder) {
    const ParsedArguments parsed =
        Parse({"--json", "write-register", "--port", "7", "0x80fc", "--device", "/tmp/sim/COM9",
               "FFFFFFFF", "--port=105", "--timeout", "2.5"});
    // An assertion rather than an expectation, since the next line dereferences the optional.
    ASSERT_TRUE(parsed.options.has_value()) << parsed.message;
    const CliOptions& options = *parsed.options;
    EXPECT_EQ(options.operation, OperationKind::WriteRegister);
    // Hexadecimal with or without 0x and in either case: the address comes as 0x80fc, the value as
    // bare FFFFFFFF, which is also the largest one that fits.
    EXPECT_EQ(options.address, 0x80FC);
    EXPECT_EQ(options.value, 0xFFFFFFFFu);
    // Port numbers through the fixed rule, in the order they were given among the devices.
    EXPECT_EQ(options.devices,
              (std::vector<std::string>{"/dev/ttyUSB2", "/tmp/sim/COM9", "/dev/ttyACM0"}));
    EXPECT_TRUE(options.json);
    // The timeout is given in seconds and may have a fraction, 2.5 becoming 2500 ms; the interval
    // of watch-counts is given in milliseconds.
    EXPECT_EQ(options.timeout, std::chrono::milliseconds(2500));
}

// The format stands after the first port and still applies to it. Turning each number into a
// device as soon as it is read would give port 5 its usual /dev/ttyUSB0 instead of /tmp/vorn/COM5.
TEST(CommandLine, ADeviceFormatAnywhereNamesTheDeviceOfEveryPort) {
    const ParsedArguments parsed =
        Parse({"identify", "--port", "5", "--device-format", "/tmp/vorn/COM%d", "--port", "6"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.message;
    EXPECT_EQ(parsed.options->devices,
              (std::vector<std::string>{"/tmp/vorn/COM5", "/tmp/vorn/COM6"}));
}

TEST(CommandLine, TablesTakeTheirConnectorAndTheKindOfFileByItsExtension) {
    struct Case {
        Arguments arguments;
        int connector;
        TableSource source;
    };
    // A connector may be written CN1, cn2 or just 2, and an extension in capitals picks the same
    // kind of file. The offset is on the .rtl row because the parser refuses it with a point file.
    const std::vector<Case> cases{
        {{"download-table", "CN1", "points.comp"}, 1, TableSource::PointFile},
        {{"download-table", "cn2", "points.CSV"}, 2, TableSource::PointFile},
        {{"download-table", "2", "laser.RTL", "--offset", "-300"}, 2, TableSource::Calibration},
    };
    for (const Case& c : cases) {
        Arguments arguments = c.arguments;
        // The unit goes behind the row's own words, so the indexes 1 and 2 used below still mean
        // connector and file.
        arguments.push_back(kUnit);
        const ParsedArguments parsed = Parse(arguments);
        ASSERT_TRUE(parsed.options.has_value()) << parsed.message;
        EXPECT_EQ(parsed.options->connector, c.connector) << c.arguments[1];
        EXPECT_EQ(parsed.options->source, c.source) << c.arguments[2];
        // The name is kept as typed; only the choice of the source ignores case.
        EXPECT_EQ(parsed.options->file, c.arguments[2]);
    }
    const ParsedArguments rtl =
        Parse({"download-table", "2", "laser.rtl", "--offset", "-300", "--resolution", "12.5",
               "--yes", "--dry-run", "--mem", "t.mem", "--report", "r.comp", kUnit});
    ASSERT_TRUE(rtl.options.has_value()) << rtl.message;
    // The word after --offset is its value even when it starts with a dash, so -300 isn't mistaken
    // for an option.
    EXPECT_EQ(rtl.options->offset, -300);
    // Compared as text: the resolution is kept as it was typed, unlike the offset, which is a
    // number by now.
    EXPECT_EQ(rtl.options->resolution, "12.5");
    // An option that wasn't given stays empty instead of holding a default, so later code can tell
    // the two apart.
    EXPECT_FALSE(rtl.options->scalePitch.has_value());
    EXPECT_TRUE(rtl.options->yes);
    EXPECT_TRUE(rtl.options->dryRun);
    EXPECT_EQ(rtl.options->memFile, "t.mem");
    EXPECT_EQ(rtl.options->reportFile, "r.comp");
}

TEST(CommandLine, SeveralUnitsWriteFilesOfTheirOwnThroughTheUnitPlaceholder) {
    const ParsedArguments parsed = Parse(
        {"save-config", "cfg-{unit}.dat", "--device", "/dev/ttyUSB0", "--device", "/dev/ttyUSB1"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.message;
    // The placeholder takes the last part of the device's path, so /dev/ttyUSB1 gives ttyUSB1 and
    // no slash gets into the file name.
    EXPECT_EQ(UnitFileName(parsed.options->file, "/dev/ttyUSB1"), "cfg-ttyUSB1.dat");
    // Every placeholder in the name is replaced, and a device without a slash is used whole.
    EXPECT_EQ(UnitFileName("{unit}/{unit}.mem", "COM5"), "COM5/COM5.mem");
    // A name without the placeholder comes back unchanged, the same for each unit. That is why the
    // parser refuses such a name when several units would write to it.
    EXPECT_EQ(UnitFileName("plain.dat", "/dev/ttyUSB0"), "plain.dat");
    // A file read by every unit needs no placeholder.
    EXPECT_TRUE(Parse({"download-config", "cfg.dat", "--device", "/dev/ttyUSB0", "--device",
                       "/dev/ttyUSB1"})
                    .options.has_value());
}

TEST(CommandLine, TheFrameLogGoesWithEveryOperationAndOneFilePerUnit) {
    // Lines of different shapes: no argument, two arguments, and an operation that has an option
    // of its own.
    for (const Arguments& arguments :
         {Arguments{"identify"}, Arguments{"write-register", "8000", "1"},
          Arguments{"download-table", "CN1", "a.comp", "--yes"}, Arguments{"watch-counts"}}) {
        // A copy, because the list's elements are const and the three words have to be added.
        Arguments line = arguments;
        line.insert(line.end(), {"--frame-log", "frames.log", kUnit});
        const ParsedArguments parsed = Parse(line);
        ASSERT_TRUE(parsed.options.has_value()) << arguments[0] << ": " << parsed.message;
        EXPECT_EQ(parsed.options->frameLogFile, "frames.log") << arguments[0];
    }
    EXPECT_FALSE(Parse({"identify", kUnit}).options->frameLogFile.has_value());

    // One unit comes from a port number and one from a device path; both fill the placeholder from
    // the device they end up with, port 5 as ttyUSB0.
    const ParsedArguments several = Parse({"identify", "--frame-log=/tmp/frames-{unit}.log",
                                           "--port", "5", "--device", "/tmp/sim/COM9"});
    ASSERT_TRUE(several.options.has_value()) << several.message;
    EXPECT_EQ(UnitFileName(*several.options->frameLogFile, several.options->devices[0]),
              "/tmp/frames-ttyUSB0.log");
    EXPECT_EQ(UnitFileName(*several.options->frameLogFile, several.options->devices[1]),
              "/tmp/frames-COM9.log");
    // The line break and the two spaces pin the option's own entry in the list, so a mention of it
    // inside another sentence of the help wouldn't do.
    EXPECT_NE(HelpText().find("\n  --frame-log FILE "), std::string::npos);
}

TEST(CommandLine, TheLanguageIsTheOneAskedForOrLeftToTheRememberedChoice) {
    EXPECT_EQ(Parse({"store-config", "--lang", "en", kUnit}).options->language, Language::English);
    // Korean is the enumerator Given. It is a choice like English and not the same as no choice,
    // which leaves the optional empty.
    EXPECT_EQ(Parse({"store-config", "--lang=ko", kUnit}).options->language, Language::Given);
    EXPECT_FALSE(Parse({"store-config", kUnit}).options->language.has_value());
}

TEST(CommandLine, WatchCountsTakesItsCountAndInterval) {
    const ParsedArguments parsed =
        Parse({"watch-counts", "--count", "3", "--interval", "250", kUnit});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.message;
    EXPECT_EQ(parsed.options->count, 3);
    EXPECT_EQ(parsed.options->interval, std::chrono::milliseconds(250));
}

// The unit has to come before the double dash, since behind it even "--device=..." would be read
// as an argument. Without the double dash "-odd.dat" would be looked up as an option.
TEST(CommandLine, DoubleDashEndsTheOptionsSoAFileMayStartWithADash) {
    const ParsedArguments parsed = Parse({"save-config", kUnit, "--", "-odd.dat"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.message;
    EXPECT_EQ(parsed.options->file, "-odd.dat");
}

TEST(CommandLine, HelpAndVersionAreTextForStdoutWithoutOptions) {
    // Help wins over everything else on the line, even an operation that doesn't exist. A caller
    // therefore has to go by the exit code: missing options alone don't mean an error.
    for (const Arguments& arguments :
         {Arguments{"--help"}, Arguments{"identify", "-h"}, Arguments{"bogus", "--help"}}) {
        const ParsedArguments parsed = Parse(arguments);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.exit, ExitCode::Success);
        EXPECT_EQ(parsed.message, HelpText());
    }
    const ParsedArguments version = Parse({"--version"});
    EXPECT_EQ(version.exit, ExitCode::Success);
    // Only the start is compared, so a new version number doesn't break the test.
    EXPECT_EQ(version.message.rfind("vorn-cli ", 0), 0u) << version.message;
}

TEST(CommandLine, TheHelpListsEveryOperationAndEveryExitCode) {
    const std::string help = HelpText();
    // Written out by hand: a new operation is checked only once it is added here, whereas the exit
    // codes below come from AllExitCodes.
    for (const OperationKind kind :
         {OperationKind::Identify, OperationKind::ReadRegister, OperationKind::WriteRegister,
          OperationKind::SaveConfig, OperationKind::CompareConfig, OperationKind::DownloadConfig,
          OperationKind::DownloadTable, OperationKind::ClearTable, OperationKind::ReadTable,
          OperationKind::StoreConfig, OperationKind::ClearCounts, OperationKind::WatchCounts}) {
        // The spaces on both sides make this the whole name in its column; without the last one a
        // longer name with the same beginning would pass.
        EXPECT_NE(help.find("  " + std::string(OperationName(kind)) + " "), std::string::npos)
            << OperationName(kind);
    }
    // One line each: the code in a column of four, then what it means.
    for (const ExitCode code : AllExitCodes) {
        std::string number = std::to_string(Status(code));
        // Pads to the column's width, so code 3 becomes "3" and three spaces. A number of more
        // than four digits would be cut.
        number.resize(4, ' ');
        const std::string line = "\n  " + number + std::string(ExitCodeMeaning(code)) + "\n";
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace vorn::cli
