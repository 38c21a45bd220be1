// The player's command line: the input's texts between zero bytes are the arguments after
// the program name.

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/command_line.h"
#include "support/fuzz_support.h"

namespace {

// The log file option opens the file it names at once; a fuzzed name could be any file.
bool NamesLogFile(const std::string& arg) {
    return arg.starts_with("-lf") || arg.starts_with("--logfile");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = Fuzz::SplitAtZeros(data, size);
    for (const std::string& arg : args) {
        if (NamesLogFile(arg)) return -1;
    }
    args.insert(args.begin(), "qvplayer");
    TStartupSettings settings;
    std::string errors;
    bool parsed = ParseCommandLine(args, settings, errors);
    Fuzz::Check(parsed == errors.empty(), "a failed parse says why, a good one says nothing");
    Fuzz::Check(!parsed || settings.given.gameFile, "a parsed command line decides the file");
    return 0;
}
