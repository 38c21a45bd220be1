#pragma once

#include <string_view>

// The key strings of the game's file formats. They belong to the formats: files made by
// the authoring tool and savegames written by earlier versions can only be read with
// exactly these texts, so they must never change.

// Every game container: the game file and its extra containers.
inline constexpr std::string_view kGameKeyString = "MZQWTJ5H";
// Savegame files.
inline constexpr std::string_view kSaveGameKeyString = "HRLQZEWNYPC58";
// The enciphered first bytes of external movie files.
inline constexpr std::string_view kMovieKeyString = "BRQX7NTL";
