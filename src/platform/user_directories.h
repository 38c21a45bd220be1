#pragma once

#include <string>

// Where per-user files live.
namespace UserDirectories {

// The per-user application-data folder ($XDG_DATA_HOME, else ~/.local/share), without a
// trailing "/". The local and the roaming folder are the same on this system.
std::string LocalDataDirectory();
std::string RoamingDataDirectory();

// The user's home directory ($HOME, else the password database's entry).
std::string HomeDirectory();

// The logged-on user's name (the user id as text when it has none).
std::string UserName();

// The directory of the running program, from /proc/self/exe, without a trailing "/".
std::string ProgramDirectory();

}  // namespace UserDirectories
