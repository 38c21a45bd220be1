#include "app/savegames/savegame_list.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/savegames/savegame_directory.h"
#include "base/atomic_file.h"

namespace SavegameDirectory {
namespace {

constexpr std::string_view kSavegamePrefix = "savegame";

// "savegame*.*": the prefix, then anything, then a dot somewhere after it. The temporary
// file of a save that has not finished (or never will) is no savegame.
bool IsSavegameName(const std::string& name) {
    return name.starts_with(kSavegamePrefix) &&
           name.find('.', kSavegamePrefix.size()) != std::string::npos &&
           !IsTemporaryFileName(name);
}

// What saves that were killed left behind goes first.
template <typename TVisit>
void ForEachSavegameName(TVisit visit) {
    RemoveAbandonedTemporaryFilesIn(GetSavegameDir());
    std::error_code error;
    std::filesystem::directory_iterator entries(GetSavegameDir(), error);
    if (error) return;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (IsSavegameName(name) && !visit(name)) return;
    }
}

}  // namespace

bool AnySavegameExists() {
    bool found = false;
    ForEachSavegameName([&](const std::string&) { return !(found = true); });
    return found;
}

bool ListSavegameIndices(std::vector<int>& numbers) {
    numbers.clear();
    ForEachSavegameName([&](const std::string& name) {
        std::string_view digits(name);
        digits = digits.substr(kSavegamePrefix.size(), name.find('.') - kSavegamePrefix.size());
        int number = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
            numbers.push_back(number);
        return true;
    });
    std::sort(numbers.begin(), numbers.end());
    return !numbers.empty();
}

}  // namespace SavegameDirectory
