#pragma once

#include <vector>

// The savegame files in the savegame directory, "savegame" followed by the slot number.
namespace SavegameDirectory {

// True when the directory opens and holds an entry named "savegame*.*". Listing the
// directory clears the temporary files that killed saves left in it; they are no savegames.
bool AnySavegameExists();
// The slot numbers of the savegame files, ascending (duplicates stay); bookmarks are not
// listed. False when there are none.
bool ListSavegameIndices(std::vector<int>& numbers);

}  // namespace SavegameDirectory
