/*
 * Carries loaded game data forward from the version of its file. UpgradeData refuses versions that
 * are too old, runs the needed steps on the model in table order and last calls
 * CompleteLoadedGame, whose result it returns.
 */
#include "base/log.h"
#include "model/game/quorvellan_game.h"
#include "model/upgrade/load_completions.h"
#include "model/upgrade/upgrade_steps.h"

namespace {

// The oldest data version whose games can be converted.
constexpr int32_t kOldestConvertibleVersion = 99;

struct TUpgradeStep {
    int32_t belowVersion;
    void (*convert)(TQuorvellanGame& model);
};

void UpgradeBelow129(TQuorvellanGame& model) {
    model.SortOutfitAnimations();
}

// In ascending order of version: a file runs every step above its own version.
constexpr TUpgradeStep kSteps[] = {
    {100, UpgradeBelow100}, {101, UpgradeBelow101}, {102, UpgradeBelow102}, {103, UpgradeBelow103},
    {104, UpgradeBelow104}, {105, UpgradeBelow105}, {106, UpgradeBelow106}, {107, UpgradeBelow107},
    {108, UpgradeBelow108}, {109, UpgradeBelow109}, {110, UpgradeBelow110}, {111, UpgradeBelow111},
    {112, UpgradeBelow112}, {113, UpgradeBelow113}, {114, UpgradeBelow114}, {115, UpgradeBelow115},
    {118, UpgradeBelow118}, {119, UpgradeBelow119}, {121, UpgradeBelow121}, {122, UpgradeBelow122},
    {123, UpgradeBelow123}, {124, UpgradeBelow124}, {127, UpgradeBelow127}, {129, UpgradeBelow129},
    {131, UpgradeBelow131}, {134, UpgradeBelow134}, {135, UpgradeBelow135}, {137, UpgradeBelow137},
    {140, UpgradeBelow140}, {142, UpgradeBelow142}, {144, UpgradeBelow144},
};

}  // namespace

bool TQuorvellanGame::UpgradeData(int32_t fileVersion) {
    if (fileVersion < kOldestConvertibleVersion) {
        LogError(
            "only games in Version >= 99 are supported... (please convert your game from 2.x to "
            "3.0 with the converter tool)");
        return false;
    }
    for (const TUpgradeStep& step : kSteps) {
        // The comparison uses the file's own version, which does not rise along the way: a file of
        // version 130 skips the step for 129 and runs those for 131, 134 and on to 144.
        if (fileVersion < step.belowVersion)
            step.convert(*this);
    }
    // Runs for every accepted version, even one that needs no step.
    return CompleteLoadedGame(*this);
}
