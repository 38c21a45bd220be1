#pragma once

// What the player does when its X display goes away under it (the server ended, the
// connection broke): it cannot show anything more, so it ends.
namespace LostDisplay {

// Makes a lost X display end the process at once with exit code 1, after a log line. Xlib's
// own handler ends it through exit(), whose handlers and destructors then take down what the
// player's other threads (the loaders, the sound feeder, the driver's) go on using, which
// crashed the process.
void EndProcessOnLoss();

}  // namespace LostDisplay
