// runehold-sim: plays the real game headless, with an automatic player, as fast as it can.
#include <cstdio>
#include <string>
#include <vector>

#include "sim/ScriptRunner.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"

int main(int argc, char** argv) {
    using namespace runehold::sim;
    std::vector<std::string> args(argv, argv + argc);
    SimOptions options;
    std::string error;
    switch (ParseSimOptions(args, options, error)) {
        case ParseResult::Help:
            std::fputs(SimUsage(), stdout);
            return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "runehold-sim: %s\nTry 'runehold-sim --help'.\n", error.c_str());
            return 2;
        case ParseResult::Ok:
            break;
    }
    // Lines per day come fast; write them in blocks.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const int status =
        options.script.empty() ? RunSim(options, stdout, stderr) : RunScriptFile(options, stdout, stderr);
    std::fflush(stdout);
    return status;
}
