/*
 * Reads the command line into checked options, or into a message with an exit status. A single
 * pass sorts the arguments into positionals and options and checks an option's value as it
 * arrives. What depends on the whole line waits until the pass is over: the options' fit with the
 * operation, the operation's arguments, the units' devices, then the output file names, which need
 * the devices. The first failure ends the parse, and its message is what the caller gets. Two
 * tables, of operations and of options, hold what the steps look up.
 */
#include "cli/CliArguments.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string_view>

#include "files/LanguageChoice.h"
#include "link/DeviceRule.h"
#include "protocol/HexEntry.h"
#include "wire/LeadingNumber.h"

#ifndef VORN_VERSION
#define VORN_VERSION "unknown"
#endif

namespace vorn::cli {
namespace {

using Kind = OperationKind;

// An operation: its name, and the names of its own arguments in the order they come.
struct OperationRule {
    Kind kind;
    std::initializer_list<std::string_view> arguments;
};

// The length of a row's list is the exact number of arguments the operation takes, and its words
// make the usage text of an error, such as "CN FILE" for two arguments. The command line name
// comes from OperationName, so a new kind needs a name there, a row here and, if it takes
// arguments, a case in TakeOperationArguments.
const std::array<OperationRule, 12> kOperations{{
    {Kind::Identify, {}},
    {Kind::ReadRegister, {"ADDRESS"}},
    {Kind::WriteRegister, {"ADDRESS", "VALUE"}},
    {Kind::SaveConfig, {"FILE"}},
    {Kind::CompareConfig, {"FILE"}},
    {Kind::DownloadConfig, {"FILE"}},
    {Kind::DownloadTable, {"CN", "FILE"}},
    {Kind::ClearTable, {"CN"}},
    {Kind::ReadTable, {"FILE"}},
    {Kind::StoreConfig, {}},
    {Kind::ClearCounts, {}},
    {Kind::WatchCounts, {}},
}};

// An option: whether it takes a value, and the operations it goes with (none: every one).
struct OptionRule {
    std::string_view name;
    bool value;
    std::initializer_list<Kind> only;
};

// Names are matched whole, so a short form such as -y has a row of its own, whose list must stay
// the same as that of --yes. A new option needs a row here and a branch in TakeOption, which would
// otherwise accept it and do nothing.
const std::array<OptionRule, 20> kOptions{{
    {"--device", true, {}},
    {"--port", true, {}},
    {"--device-format", true, {}},
    {"--json", false, {}},
    {"--timeout", true, {}},
    {"--frame-log", true, {}},
    {"--lang", true, {}},
    {"--yes",
     false,
     {Kind::DownloadConfig, Kind::DownloadTable, Kind::ClearTable, Kind::StoreConfig}},
    {"--dry-run", false, {Kind::DownloadTable, Kind::ClearTable}},
    {"--report", true, {Kind::DownloadTable, Kind::ClearTable}},
    {"--mem", true, {Kind::DownloadTable, Kind::ClearTable}},
    {"--offset", true, {Kind::DownloadTable}},
    {"--scale-pitch", true, {Kind::DownloadTable}},
    {"--resolution", true, {Kind::DownloadTable}},
    {"--count", true, {Kind::WatchCounts}},
    {"--interval", true, {Kind::WatchCounts}},
    {"--help", false, {}},
    {"--version", false, {}},
    {"-h", false, {}},
    {"-y", false, {Kind::DownloadConfig, Kind::DownloadTable, Kind::ClearTable, Kind::StoreConfig}},
}};

const OptionRule* FindOption(std::string_view name) {
    for (const OptionRule& rule : kOptions)
        if (rule.name == name) return &rule;
    return nullptr;
}

const OperationRule* FindOperation(std::string_view name) {
    for (const OperationRule& rule : kOperations)
        if (OperationName(rule.kind) == name) return &rule;
    return nullptr;
}

// A whole argument as a number, locale-free: nothing may follow the digits.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text) {
    const auto read = ReadLeadingNumberAndEnd<Number>(text);
    // Text left after the number makes end fall short of the size: "12x" gives 2 against 3. Empty
    // text and a leading space are refused here as well, whatever the reader makes of them.
    if (!read || read->end != text.size() || text.empty() || text.front() == ' ')
        return std::nullopt;
    return read->value;
}

// Gives a 32-bit value, so a caller with a narrower field, such as ADDRESS, checks the range
// itself.
std::optional<std::uint32_t> WholeHex(std::string_view text) {
    const auto read = ReadHexEntry(text);
    if (!read || read->end != text.size()) return std::nullopt;
    return read->value;
}

std::optional<int> Connector(std::string_view text) {
    if (text == "1" || text == "CN1" || text == "cn1") return 1;
    if (text == "2" || text == "CN2" || text == "cn2") return 2;
    return std::nullopt;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    // Without this test the start of the compared tail would lie before the beginning of text.
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) {
                          // Folds A to Z by hand, so the result does not depend on the locale:
                          // "SCAN.RTL" ends with ".rtl".
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                          };
                          return lower(a) == lower(b);
                      });
}

std::optional<TableSource> SourceOf(std::string_view file) {
    if (EndsWithNoCase(file, ".rtl")) return TableSource::Calibration;
    if (EndsWithNoCase(file, ".comp") || EndsWithNoCase(file, ".csv"))
        return TableSource::PointFile;
    return std::nullopt;
}

// One unit as the command line names it: a device, or a port number for the device rule.
struct UnitArgument {
    bool port = false;
    std::string text;
};

// Serves one command line: the lists are not cleared and Parse moves m_options out at the end, so
// ParseArguments makes a new parser per call.
class Parser {
  public:
    ParsedArguments Parse(const std::vector<std::string>& arguments);

  private:
    // Returns false so that a check can report and stop in one expression. A second call would
    // replace the message, which is why callers stop at the first.
    bool Fail(std::string message) {
        m_error = "vorn-cli: " + std::move(message) + " (see vorn-cli --help)\n";
        return false;
    }
    bool TakeOption(const OptionRule& rule, const std::string& value);
    bool CheckOptionsFit();
    bool TakeOperationArguments();
    bool ResolveUnits();
    bool CheckOutputFile(const std::optional<std::string>& pattern, std::string_view what);

    CliOptions m_options;
    std::vector<std::string> m_positional;
    std::vector<UnitArgument> m_units;
    std::vector<std::string_view> m_given;  // the options given, for the fit check
    // Kept until the units are resolved, since --device-format may come after the --port it
    // applies to.
    std::optional<std::string> m_deviceFormat;
    const OperationRule* m_operation = nullptr;
    bool m_help = false;
    bool m_version = false;
    std::string m_error;
};

// Stores one option that Parse has found in the table, with an empty value if it takes none.
// Repeating --device or --port adds a unit; for the other options with a value the last one given
// wins. False means Fail has set the message.
bool Parser::TakeOption(const OptionRule& rule, const std::string& value) {
    const std::string_view name = rule.name;
    // The view is of the table's name, not of the argument, so it stays valid after Parse's own
    // string is gone.
    m_given.push_back(name);
    if (name == "--help" || name == "-h") {
        m_help = true;
    } else if (name == "--version") {
        m_version = true;
    } else if (name == "--json") {
        m_options.json = true;
    } else if (name == "--lang") {
        m_options.language = LanguageChoice::FromCode(value);
        if (!m_options.language) return Fail("--lang " + value + ": ko or en");
    } else if (name == "--yes" || name == "-y") {
        m_options.yes = true;
    } else if (name == "--dry-run") {
        m_options.dryRun = true;
    } else if (name == "--device") {
        if (value.empty()) return Fail("--device needs a device path");
        m_units.push_back({false, value});
    } else if (name == "--port") {
        const auto port = WholeNumber<int>(value);
        if (!port || *port < 1) return Fail("--port " + value + ": a port number, 1 or more");
        // Written back from the number that was read, so std::stoi in ResolveUnits gets plain
        // digits that fit an int.
        m_units.push_back({true, std::to_string(*port)});
    } else if (name == "--device-format") {
        // The format names a device; it is expanded by the tool itself, never by printf.
        if (!DeviceRule::IsValidFormat(value))
            return Fail("--device-format needs exactly one %d (and %% for a percent sign): " +
                        value);
        m_deviceFormat = value;
    } else if (name == "--timeout") {
        const auto seconds = WholeNumber<double>(value);
        // Written as !(x > 0) because a NaN is neither above nor below 0 and would slip past x <=
        // 0. The upper bound keeps the product below at 3600000 or less.
        if (!seconds || !(*seconds > 0.0) || *seconds > 3600.0)
            return Fail("--timeout " + value + ": seconds, more than 0 and up to 3600");
        // The cast drops the fraction: 1.5 gives 1500 ms, but 0.0004 gives 0.4 and so 0, which the
        // next line raises to 1 ms so that a positive timeout does not become zero.
        m_options.timeout = std::chrono::milliseconds(static_cast<std::int64_t>(*seconds * 1000.0));
        if (m_options.timeout.count() == 0) m_options.timeout = std::chrono::milliseconds(1);
    } else if (name == "--frame-log") {
        if (value.empty()) return Fail("--frame-log needs a file name");
        m_options.frameLogFile = value;
    } else if (name == "--report") {
        if (value.empty()) return Fail("--report needs a file name");
        m_options.reportFile = value;
    } else if (name == "--mem") {
        if (value.empty()) return Fail("--mem needs a file name");
        m_options.memFile = value;
    } else if (name == "--offset") {
        const auto offset = WholeNumber<std::int32_t>(value);
        if (!offset) return Fail("--offset " + value + ": a whole number of counts");
        m_options.offset = *offset;
    } else if (name == "--scale-pitch" || name == "--resolution") {
        // The number is read just to check it; the option keeps the text as typed, which is the
        // form the table build reads.
        const auto number = WholeNumber<double>(value);
        if (!number || !(*number > 0.0))
            return Fail(std::string(name) + " " + value + ": a number above 0");
        (name == "--scale-pitch" ? m_options.scalePitch : m_options.resolution) = value;
    } else if (name == "--count") {
        const auto count = WholeNumber<int>(value);
        if (!count || *count < 0) return Fail("--count " + value + ": a count, 0 or more");
        m_options.count = *count;
    } else if (name == "--interval") {
        const auto ms = WholeNumber<int>(value);
        if (!ms || *ms < 10 || *ms > 3600000)
            return Fail("--interval " + value + ": milliseconds, 10 or more");
        m_options.interval = std::chrono::milliseconds(*ms);
    }
    return true;
}

// Needs m_options.operation, so it runs after the pass and not in TakeOption: an option may stand
// before the operation's name. It stops at the first misfit in command line order.
bool Parser::CheckOptionsFit() {
    for (const std::string_view name : m_given) {
        // No null test, since m_given holds names taken from the table itself.
        const OptionRule& rule = *FindOption(name);
        if (rule.only.size() == 0) continue;
        if (std::find(rule.only.begin(), rule.only.end(), m_options.operation) != rule.only.end())
            continue;
        std::string with;
        for (const Kind kind : rule.only) {
            with += with.empty() ? "" : ", ";
            with += OperationName(kind);
        }
        return Fail(std::string(name) + " goes only with " + with);
    }
    return true;
}

// Checks the count, then reads the arguments by position. The first positional is the operation's
// name, so argument(0) is m_positional[1]. Parse has refused an empty list, so size() - 1 cannot
// wrap round.
bool Parser::TakeOperationArguments() {
    const std::size_t wanted = m_operation->arguments.size();
    const std::string name(OperationName(m_options.operation));
    if (m_positional.size() - 1 != wanted) {
        std::string usage = name;
        for (const std::string_view argument : m_operation->arguments)
            usage += " " + std::string(argument);
        return Fail(m_positional.size() - 1 < wanted ? "missing argument: " + usage
                                                     : "too many arguments: " + usage);
    }
    const auto argument = [this](std::size_t i) -> const std::string& {
        return m_positional[i + 1];
    };
    switch (m_options.operation) {
        case Kind::ReadRegister:
        case Kind::WriteRegister: {
            const auto address = WholeHex(argument(0));
            // The range is checked before the cast to 16 bits, which would otherwise turn
            // hexadecimal 12345 into 2345 and name another register.
            if (!address || *address > 0xFFFF)
                return Fail("ADDRESS " + argument(0) + ": a hexadecimal unit address, 0 to FFFF");
            m_options.address = static_cast<std::uint16_t>(*address);
            if (m_options.operation == Kind::WriteRegister) {
                const auto value = WholeHex(argument(1));
                if (!value) return Fail("VALUE " + argument(1) + ": a hexadecimal 32-bit value");
                m_options.value = *value;
            }
            return true;
        }
        case Kind::SaveConfig:
        case Kind::CompareConfig:
        case Kind::DownloadConfig:
        case Kind::ReadTable:
            m_options.file = argument(0);
            return !m_options.file.empty() || Fail("FILE must not be empty");
        case Kind::DownloadTable:
        case Kind::ClearTable: {
            const auto connector = Connector(argument(0));
            if (!connector)
                return Fail("CN " + argument(0) + ": CN1 or CN2, the tables' connectors");
            m_options.connector = *connector;
            // clear-table has no FILE, so argument(1) must not be read for it.
            if (m_options.operation == Kind::ClearTable) return true;
            m_options.file = argument(1);
            const auto source = SourceOf(m_options.file);
            if (!source)
                return Fail("FILE " + m_options.file +
                            ": a point file (.comp, .csv) or a laser-calibration file (.rtl)");
            m_options.source = *source;
            // CheckOptionsFit knows just the operation, so this rule, which hangs on FILE's
            // extension, is checked here. It looks in m_given because the stored offset cannot
            // tell a missing option from "--offset 0".
            if (m_options.source == TableSource::PointFile &&
                std::find(m_given.begin(), m_given.end(), "--offset") != m_given.end())
                return Fail("--offset goes only with a laser-calibration file (.rtl)");
            return true;
        }
        default:
            return true;
    }
}

bool Parser::ResolveUnits() {
    if (m_units.empty()) return Fail("no unit: give --device PATH or --port N");
    DeviceRule rule;
    // Without --device-format the default rule stands. The format passed IsValidFormat in
    // TakeOption, and the unchecked dereference relies on that.
    if (m_deviceFormat) rule = *DeviceRule::FromFormat(*m_deviceFormat);
    std::set<std::string> seen;
    for (const UnitArgument& unit : m_units) {
        const std::string device = unit.port ? rule.DeviceFor(std::stoi(unit.text)) : unit.text;
        // Compared after ports have become paths, so --port 5 and --device /dev/ttyUSB0 count as
        // the same unit under the default rule.
        if (!seen.insert(device).second) return Fail("the same unit twice: " + device);
        m_options.devices.push_back(device);
    }
    return true;
}

// Keeps the units from sharing one output file. With no pattern or a single unit nothing can
// clash, so a plain name passes. The text in what names the option or argument in the message.
bool Parser::CheckOutputFile(const std::optional<std::string>& pattern, std::string_view what) {
    if (!pattern || m_options.devices.size() < 2) return true;
    if (pattern->find(UnitPlaceholder) == std::string::npos)
        return Fail(std::string(what) + " " + *pattern + ": with several units it needs " +
                    std::string(UnitPlaceholder) + ", the device's name, so each unit has a file");
    // The placeholder alone is not enough: it stands for the last part of the path, so /dev/a/tty0
    // and /dev/b/tty0 would both turn cfg-{unit}.dat into cfg-tty0.dat.
    std::set<std::string> names;
    for (const std::string& device : m_options.devices) {
        const std::string name = UnitFileName(*pattern, device);
        if (!names.insert(name).second)
            return Fail(std::string(what) + " " + *pattern + ": two units give the same file " +
                        name);
    }
    return true;
}

ParsedArguments Parser::Parse(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    // To be called after Fail: it copies the message into the result and leaves options empty, so
    // the caller has nothing to run.
    const auto failed = [&] {
        parsed.message = m_error;
        parsed.exit = ExitCode::Usage;
        return parsed;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and a negative number are arguments, not options.
        const bool negative =
            argument.size() > 1 && argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9';
        // An empty argument is taken as a positional, so an empty FILE reaches its own check.
        // After "--" even a name such as "-x.dat" is a positional.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-" || negative) {
            m_positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // The first "=" splits, so "--report=a=b.txt" has the value "a=b.txt"; with no "=", find
        // gives npos and substr takes the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionRule* rule = FindOption(name);
        if (!rule) {
            Fail("unknown option " + name);
            return failed();
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!rule->value) {
                Fail(name + " takes no value");
                return failed();
            }
            value = argument.substr(equals + 1);
        } else if (rule->value) {
            if (i + 1 >= arguments.size()) {
                Fail(name + " needs a value");
                return failed();
            }
            // Takes the next argument whatever it looks like and steps over it, so "--offset -5"
            // works, and "--report --json" names a file "--json".
            value = arguments[++i];
        }
        if (!TakeOption(*rule, value)) return failed();
    }
    // Help wins over the version, and both come before the checks below, so neither needs an
    // operation or a unit. They come after the pass, though, so a bad option still ends in an
    // error.
    if (m_help) {
        parsed.message = HelpText();
        return parsed;
    }
    if (m_version) {
        parsed.message = std::string("vorn-cli ") + VORN_VERSION + "\n";
        return parsed;
    }
    if (m_positional.empty()) {
        Fail("no operation");
        return failed();
    }
    m_operation = FindOperation(m_positional.front());
    if (!m_operation) {
        Fail("unknown operation " + m_positional.front());
        return failed();
    }
    // Set before the checks, which read it. Their order decides which error is shown: a misplaced
    // option first, then the arguments, then the units.
    m_options.operation = m_operation->kind;
    if (!CheckOptionsFit() || !TakeOperationArguments() || !ResolveUnits()) return failed();
    // These two write FILE; elsewhere it is read or absent, and several units may share one source
    // file, so no pattern is passed for it.
    const bool writesFile =
        m_options.operation == Kind::SaveConfig || m_options.operation == Kind::ReadTable;
    if (!CheckOutputFile(writesFile ? std::optional(m_options.file) : std::nullopt, "FILE") ||
        !CheckOutputFile(m_options.reportFile, "--report") ||
        !CheckOutputFile(m_options.memFile, "--mem") ||
        !CheckOutputFile(m_options.frameLogFile, "--frame-log"))
        return failed();
    parsed.options = std::move(m_options);
    return parsed;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    return Parser().Parse(arguments);
}

// Lays fixed text around a list of exit statuses made from AllExitCodes, so that list follows the
// codes by itself. The operations and options are written out by hand and must be kept in step
// with kOperations and kOptions.
std::string HelpText() {
    std::string text = R"(vorn-cli: the VORN-1000 service tool's operations without a window.

usage: vorn-cli OPERATION [ARGUMENTS] (--device PATH | --port N)... [OPTIONS]

Operations:
  identify                      unit type, firmware versions, interpolation and minimum edge
  read-register ADDRESS         a register's value
  write-register ADDRESS VALUE  write a register, then read it back
  save-config FILE              the unit's configuration into FILE (.dat, 1025 bytes)
  compare-config FILE           what downloading FILE would change; nothing is sent
  download-config FILE          the compare, the question, then FILE into the unit
  download-table CN FILE        build CN1's or CN2's table from a point file (.comp, .csv) or a
                                laser-calibration file (.rtl), ask, and download it
  clear-table CN                download an all-zero table for CN1 or CN2
  read-table FILE               the unit's table memory into FILE (.mem, 2048 bytes)
  store-config                  ask, then have the unit store its configuration (Write to MEM)
  clear-counts                  clear the four position counts and show them
  watch-counts                  one line per position report, until --count or Ctrl-C
  ADDRESS and VALUE are hexadecimal, "0x" optional, as in the window's raw register tool.

Units (several run the same operation at once, one result line each):
  --device PATH                 a unit's serial device, e.g. /dev/ttyUSB0; repeatable
  --port N                      a unit by the tool's port number (COM005 is 5) through the
                                device rule (5 is /dev/ttyUSB0) or --device-format; repeatable
  --device-format FORMAT        the device of a port number, one %d: /tmp/vorn/COM%d

Options:
  -y, --yes                     answer Yes to the question before a download or a store
  --json                        one JSON object per line instead of text
  --timeout SECONDS             how long an answer may take once the line is idle (10)
  --frame-log FILE              append every frame sent and received to FILE, one line each:
                                its time, its words, its hex, and the gaps before sent bytes
  --lang CODE                   the questions' language: ko (the given texts) or en (English);
                                without it the language chosen in the window's menu
  --dry-run                     download-table, clear-table: build and write the files only
  --report FILE                 download-table, clear-table: the table report, written first
  --mem FILE                    download-table, clear-table: the table memory it leaves (.mem)
  --offset COUNTS               download-table from a .rtl: the offset in counts (0)
  --scale-pitch UM              download-table on a scale pitch unit: the scale pitch (20)
  --resolution NM               download-table on a resolution unit: the resolution (100)
  --count N                     watch-counts: stop after N reports (0: until Ctrl-C)
  --interval MS                 watch-counts: from one poll to the next (100)
  -h, --help                    this text
  --version                     the version

In a FILE, {unit} stands for the device's name (ttyUSB0 for /dev/ttyUSB0); with several units
every file written needs it. Results go to stdout (in text, failures to stderr as well),
progress to stderr when it is a terminal; results stdout cannot take end with exit status 7.

Exit status:
)";
    for (const ExitCode code : AllExitCodes) {
        std::string number = std::to_string(Status(code));
        // Pads the number to four columns so that the meanings line up: "7" becomes "7" and three
        // spaces. A number of more than four digits would be cut.
        number.resize(4, ' ');
        text += "  " + number + std::string(ExitCodeMeaning(code)) + "\n";
    }
    text += R"(
Example, a production line: every unit identified at once, one JSON line each:
  vorn-cli identify --device /dev/ttyUSB0 --device /dev/ttyUSB1 --json || echo "failed: $?"
)";
    return text;
}

}  // namespace vorn::cli
