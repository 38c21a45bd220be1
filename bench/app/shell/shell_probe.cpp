// The shell's probe program: "start" runs the bare start-up, anything else the bare demo
// frames.
#include <cstring>

#include "shell_probes.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "start") == 0)
        return RunStartProbe(argc, argv);
    return RunDemoFramesProbe(argc, argv);
}
