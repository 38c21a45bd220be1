#include <string>
#include <vector>

#include "app/shell/player.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    TPlayer player;
    return player.Run(args);
}
