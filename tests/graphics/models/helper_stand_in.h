#pragma once

// The first lines of a shell script standing in for the import helper: it reads its job from
// the player as the helper does, then has the player's pid, the name to import and the scene
// file as $1, $2 and $3.
inline constexpr const char* kStandInJob =
    "#!/bin/sh\n"
    "read job; read scene; set -- \"$1\" \"${job#import }\" \"${scene#scene }\"\n";
