/*
 * Parses the command line and runs one session: status 2 for options that do not parse, 0 after
 * the help text, otherwise whatever the session returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "SimSession.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        vorn::sim::SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "vorn-sim: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(vorn::sim::SimOptions::HelpText().c_str(), stdout);
        return 0;
    }
    vorn::sim::SimSession session(*options);
    return session.Run();
}
