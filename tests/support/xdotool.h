#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Runs xdotool with the command, without a shell: real X input for the display tests. False
// when it failed.
inline bool RunXdotool(const std::vector<std::string>& command) {
    std::vector<std::string> args = {"xdotool"};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The test's preloaded sanitizer runtime is not xdotool's.
        unsetenv("LD_PRELOAD");
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
