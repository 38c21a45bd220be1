/*
 * Converts a loaded game by running a table of version steps on it in ascending order, each
 * working on the model as the earlier ones left it, and then completes it.
 */
#include "data_upgrade.h"

#include "base/log.h"
#include "load_completions.h"
#include "upgrade_steps.h"

namespace {

struct TUpgradeStep {
    // Exclusive bound: a file of exactly this version skips the step.
    int32_t belowVersion;
    void (*convert)(TQuorvellan& model);
};

// In ascending order of version: a file runs every step above its own version.
constexpr TUpgradeStep kSteps[] = {
    {100, UpgradeBelow100}, {101, UpgradeBelow101}, {102, UpgradeBelow102}, {103, UpgradeBelow103},
    {105, UpgradeBelow105}, {106, UpgradeBelow106}, {107, UpgradeBelow107}, {108, UpgradeBelow108},
    {109, UpgradeBelow109}, {110, UpgradeBelow110}, {111, UpgradeBelow111}, {112, UpgradeBelow112},
    {113, UpgradeBelow113}, {115, UpgradeBelow115}, {118, UpgradeBelow118}, {119, UpgradeBelow119},
    {121, UpgradeBelow121}, {122, UpgradeBelow122}, {123, UpgradeBelow123}, {127, UpgradeBelow127},
    {131, UpgradeBelow131}, {134, UpgradeBelow134}, {135, UpgradeBelow135}, {137, UpgradeBelow137},
    {140, UpgradeBelow140}, {142, UpgradeBelow142}, {144, UpgradeBelow144},
};

}  // namespace

bool UpgradeGameData(TQuorvellan& model, int32_t fileVersion) {
    if (fileVersion < kOldestConvertibleVersion) {
        LogError(
            "only games in Version >= 99 are supported... (please convert your game from 2.x to "
            "3.0 with the converter tool)");
        return false;
    }
    // A file of version 140 runs only the steps for 142 and 144, while one of version 99 runs them
    // all.
    for (const TUpgradeStep& step : kSteps) {
        if (fileVersion < step.belowVersion)
            step.convert(model);
    }
    // Runs even when no step applied. If it fails, the conversions above have already changed the
    // model.
    return CompleteLoadedGame(model);
}
