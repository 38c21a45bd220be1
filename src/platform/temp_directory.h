#pragma once

#include <string>

// The process's private directory for temporary files: made with mkdtemp (mode 0700) under
// $TMPDIR (default /tmp) at first use and removed with everything in it at exit. Files that
// must exist on disk for a while (extracted movies, savegame thumbnails) go there, so no
// other user can read them or plant a link where one of them will be written. The directory
// holds a file "owner" with the process id of the player that made it, locked while that
// player runs.
namespace TempDirectory {

// The directory without a trailing "/"; empty (after an error in the log) when it could
// not be made.
std::string PrivatePath();

// Removes the private directories under $TMPDIR that players of this user left behind when
// they ended abruptly (killed), and nothing else: a directory whose process still runs,
// another user's, a link or anything not named like ours stays. At start-up.
void RemoveLeftBehind();

// Removes the directory, when one was made, for an end that runs no exit handlers (a lost
// display). Makes none.
void RemoveBeforeAbruptEnd();

}  // namespace TempDirectory
