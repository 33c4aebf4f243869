/*
 * Turns the command line into one SimOptions value, or into an error text for the first argument
 * that does not fit. Parse() walks the arguments from left to right and fills a value that starts
 * out with the defaults. The small parsers check that a whole text is well formed, and Parse()
 * adds the limits that belong to one option. Options may come in any order and a repeated one
 * keeps its last value, so the required link is checked after the walk.
 */
#include "SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "FactoryConfiguration.h"

namespace vorn::sim {

namespace {

// Succeeds when the whole text is one number that fits T. from_chars takes no leading space or
// plus sign, and a minus only for signed types. "12x" is refused because result.ptr stops short of
// end, but value may hold 12 by then, so it counts only after true.
template <typename T>
bool ParseNumber(const std::string& text, T& value, int base = 10) {
    const char* end = text.data() + text.size();
    // from_chars does not know the 0x prefix and would stop after the 0, so the prefix is cut off
    // first: 0x241105 and 241105 read the same. A bare "0x" is too short for this branch and is
    // refused below.
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseNumber(text.substr(2), value, 16);
    const auto result = std::from_chars(text.data(), end, value, base);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Bytes, or with K or M kibibytes or mebibytes: 0, 4096, 512K, 4M.
bool ParseSize(const std::string& text, std::uint64_t& bytes) {
    std::string digits = text;
    std::uint64_t unit = 1;
    // Only capital letters are units: 512K gives 512 * 1024 = 524288, while in "4k" the k stays
    // among the digits and the text is refused. A lone "K" leaves no digits and is refused too.
    if (!digits.empty() && (digits.back() == 'K' || digits.back() == 'M')) {
        unit = digits.back() == 'K' ? 1024 : 1024 * 1024;
        digits.pop_back();
    }
    std::uint64_t count = 0;
    // Dividing the limit first finds an overflow before the multiplication could wrap. With M the
    // largest count is 17592186044415; one more would be 2^64 bytes.
    if (!ParseNumber(digits, count) || count > UINT64_MAX / unit) return false;
    // Written only on success, so a refused size leaves the caller's value as it was.
    bytes = count * unit;
    return true;
}

bool ParseSeconds(const std::string& text, double& seconds) {
    // stod throws when the text holds no number or one out of double's range; both become a plain
    // refusal.
    try {
        std::size_t used = 0;
        seconds = std::stod(text, &used);
        // stod stops quietly at the first character it cannot use: "5s" uses 1 of 2 characters and
        // is refused. It also reads "inf" and "nan", which isfinite turns away.
        return used == text.size() && std::isfinite(seconds) && seconds >= 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& arguments,
                                            std::string& error) {
    // Filled in place as the walk goes on; an error returns nothing, so a half-filled value never
    // reaches the caller.
    SimOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Moves i past the value it takes, so the loop does not read that value as the next
        // option. The argument is taken as it stands, even when it begins with dashes.
        const auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        // Holds text by reference, so the message shows what value() has put there since:
        // "--unit-type 16: the unit type code is 0 to 15". Returning nullopt lets a branch set the
        // error and leave in one statement.
        const auto bad = [&](const char* what) {
            error = name + " " + text + ": " + what;
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--strict") {
            options.unit.strict = true;
        } else if (name == "--no-final-progress") {
            options.unit.noFinalProgress = true;
        } else if (name == "--link") {
            if (!value(options.linkPath)) return std::nullopt;
        } else if (name == "--log") {
            if (!value(options.logPath)) return std::nullopt;
        } else if (name == "--log-limit") {
            if (!value(text)) return std::nullopt;
            if (!ParseSize(text, options.logLimitBytes))
                return bad("bytes, or with K or M (0: no limit)");
        } else if (name == "--control") {
            if (!value(options.controlPath)) return std::nullopt;
        } else if (name == "--unit-type") {
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, options.unit.unitType) || options.unit.unitType < 0 ||
                options.unit.unitType > 15)
                return bad("the unit type code is 0 to 15");
        } else if (name == "--os-version" || name == "--ip-version") {
            if (!value(text)) return std::nullopt;
            // 32 bits leave room above the 24 allowed, so 1000000 still parses and is caught by
            // the limit. The setting changes only once the version is accepted.
            std::uint32_t version = 0;
            if (!ParseNumber(text, version, 16) || version > 0xFFFFFF)
                return bad("a version is up to 6 hexadecimal digits");
            (name == "--os-version" ? options.unit.osVersion : options.unit.ipVersion) = version;
        } else if (name == "--silent-after") {
            double seconds = 0;
            if (!value(text)) return std::nullopt;
            if (!ParseSeconds(text, seconds)) return bad("seconds, 0 or more");
            // The unit's clock counts microseconds since start, so 1.5 becomes 1500000.
            options.unit.silentAfterUs = std::llround(seconds * 1e6);
        } else if (name == "--hangup-after" || name == "--replug-after") {
            if (!value(text)) return std::nullopt;
            // Parses straight into the chosen field. As negative seconds are refused, the -1 that
            // means no hang-up can come only from the default.
            double& seconds =
                name == "--hangup-after" ? options.hangupAfterS : options.replugAfterS;
            if (!ParseSeconds(text, seconds)) return bad("seconds, 0 or more");
        } else if (name == "--stray-every" || name == "--drop-every") {
            if (!value(text)) return std::nullopt;
            int& every = name == "--stray-every" ? options.unit.strayEvery : options.unit.dropEvery;
            // 0 is FaultControl's value for off and is refused here; 1 already means every
            // response.
            if (!ParseNumber(text, every) || every < 1) return bad("a count, 1 or more");
        } else {
            error = "unknown option " + name + " (see --help)";
            return std::nullopt;
        }
    }
    // --help alone is a valid command line, so it is let through without a link. An empty path
    // given to --link is caught here as well.
    if (!options.help && options.linkPath.empty()) {
        error = "--link PATH is required (see --help)";
        return std::nullopt;
    }
    return options;
}

// The defaults and log lines in this text are written out by hand: a change to SimOptions, the
// unit's defaults or SimLogFormat.h must be repeated here. Only the factory configuration is
// generated, from default settings. The text is a raw string, so a closing parenthesis directly
// followed by a double quote would end it early.
std::string SimOptions::HelpText() {
    return R"(vorn-sim: a simulated VORN-1000 unit on a pseudo-terminal, to try the service tool
without a unit.

usage: vorn-sim --link PATH [options]

  --link PATH            make PATH a link to the simulated unit's serial device (its folder is
                         created; a stale link is replaced); the link goes at exit
  --log FILE             write one line per event to FILE, flushed line by line
  --log-limit SIZE       once FILE would pass SIZE bytes (K, M: kibi-, mebibytes; default 1M),
                         move it to FILE.1, replacing that, and start FILE afresh; 0: no limit
  --unit-type N          unit type code 0-15 (default 1: scale pitch presentation, compensation
                         tables available); bit 2 set: resolution presentation, CN2 no position
  --os-version HEX       OS version, 24 bits (default 241105, shown as "OS: 051124")
  --ip-version HEX       IP version, 24 bits (default 230901, shown as "IP: 010923")
  --strict               drop bytes that arrive less than 10 ms after the one before, as an
                         overrun unit would (they are counted as pacing violations in any case);
                         a late read (see LATE below) is no violation and is kept
faults:
  --silent-after S       stop answering S seconds after start (still receives and logs)
  --stray-every N        a stray byte 0x00 before every Nth response
  --drop-every N         lose the last byte of every Nth response
  --hangup-after S       pull the cable S seconds after start: the tool's port sees a hang-up
                         and the link goes; plugged back after --replug-after S (default 1)
                         with a fresh pseudo-terminal and the link renewed
  --no-final-progress    never send the final progress report 0xFFFF
  --control FILE         on SIGHUP, take the faults from FILE instead, one a line: silent,
                         stray-every N, drop-every N, no-final-progress (those not named are
                         off); "dump PATH" writes the parameter and table memory to PATH
  SIGUSR1                pull the cable, or plug it back in (no automatic replug)
  SIGINT, SIGTERM        remove the link, print the totals, exit

answers: 'p' identification 255; 'q' position report 112; 'm' register value 174 (0x8804 the
unit identity: codes of 0x8004 bits 0-5, unit type in bits 16-19; unknown addresses 0);
's' stores a parameter register and echoes 174 with the value it now holds (0x80FC clears the
counts, 0x80F4 applies the ratios now, 0x80F8 when CN1 next passes count 0; these hold 0;
0x8008 is read only); 'r' / 'f' memory block 165 with parameter / table memory; 'x' block
write to 0x8000, 0x9000 or 0x9400 with a progress report every 64 data bytes, then 0xFFFF;
'v' store configuration: ten progress reports over a second, then 0xFFFF. Other bytes are
ignored. Output is paced at 19200 baud (about 0.52 ms a byte).

counts: CN1 swings +-20000 counts over 16 s; CN2-CN4 follow CN1 through their numerator /
denominator; the on flags are bit 0 of each connector byte of 0x8000.

factory configuration (unit type 1):
)" + FactoryConfiguration::Describe(UnitSettings{}) +
           R"(
log lines: "<ms> RX <frame bytes in hex> mingap_us=<n> first_us=<t> last_us=<t>" (t: when
the reads that brought the frame's first and last byte came, in us since start),
"<ms> TX <code> len=<payload>", "<ms> VIOLATION gap_us=<n> byte=<hex>",
"<ms> LATE gap_us=<n> before_us=<n> byte=<hex>" (a gap under 10 ms right after one that made up
for it: the two span at least 20 ms, so it was read late, not sent too soon),
"<ms> CABLE pulled|plugged", "<ms> UNKNOWN byte=<hex>", "<ms> CLIENT ...", "<ms> FAULT ...",
and at exit "TOTAL rx_bytes=<n> violations=<m> min_gap_us=<g> tx_frames=<k> late_reads=<l>"
(also on stderr; -1 = none).
)";
}

}  // namespace vorn::sim
