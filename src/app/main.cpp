/*
 * Gives the message-box check the arguments first, then exits with the player's result.
 */
#include <string>
#include <vector>

#include "app/shell/player.h"
#include "platform/message_box.h"

int main(int argc, char** argv) {
    BecomeMessageBoxWhenAsked(argc, argv);
    std::vector<std::string> args(argv, argv + argc);
    TPlayer player;
    return player.Run(args);
}
