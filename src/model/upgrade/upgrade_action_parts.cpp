/*
 * Converts action parts saved by older data versions to later command numbers and parameter
 * layouts. Steps that only renumber a command or shuffle its parameters are tables run by
 * ApplyRules; those that must inspect values use ForEachPartWithCommand or a walk of their own.
 * The steps build on each other's results and have to run in ascending version order: command 41
 * becomes 141 with A 1 below 105, and only then does the step below 106 turn that A into 0. Run
 * out of order or twice, several of them would misread values that are already converted.
 */
#include <span>

#include "base/log.h"

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/for_each_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/upgrade/upgrade_steps.h"

namespace {

// Where a new parameter value comes from: left as it is, a constant, one of the old values,
// or the old A turned into a flag (0 becomes 1, anything else 0) or with 0 and 1 exchanged.
enum TSource : int8_t { eKeep, eConstant, eOldA, eOldB, eOldC, eFlagOfOldA, eSwappedOldA };

// The value counts only with eConstant. The default source keeps the parameter, so a rule can
// leave out the parameters it does not change.
struct TParameter {
    TSource source = eKeep;
    int32_t value = 0;
};

constexpr TParameter kKeep{};
constexpr TParameter kOldA{eOldA};
constexpr TParameter kOldB{eOldB};
constexpr TParameter kOldC{eOldC};
constexpr TParameter kFlagOfOldA{eFlagOfOldA};
constexpr TParameter kSwappedOldA{eSwappedOldA};
constexpr TParameter Set(int32_t value) {
    return {eConstant, value};
}

// An action part with the old command gets the new command and parameters A, B, C, all
// computed from the values before the step.
struct TCommandRule {
    // Old and new command may be equal, for a rule that only changes parameters.
    int32_t oldCommand;
    int32_t newCommand;
    TParameter a = kKeep;
    TParameter b = kKeep;
    TParameter c = kKeep;
};

// The parameters as they were before a rule writes anything, so that rules can exchange them
// freely.
struct TParameters {
    int32_t a;
    int32_t b;
    int32_t c;
};

// The third argument is what the target parameter holds itself, and it matters only for eKeep. The
// old set serves the sources that take their value from a particular parameter.
int32_t NewValue(const TParameter& parameter, const TParameters& old, int32_t current) {
    switch (parameter.source) {
        case eKeep:
            return current;
        case eConstant:
            return parameter.value;
        case eOldA:
            return old.a;
        case eOldB:
            return old.b;
        case eOldC:
            return old.c;
        case eFlagOfOldA:
            return old.a == 0 ? 1 : 0;
        case eSwappedOldA:
            // Values other than 0 and 1 pass through unchanged: 5 stays 5.
            return old.a == 0 ? 1 : old.a == 1 ? 0 : old.a;
    }
    return current;
}

// The command is read once and the loop ends at the first match, so a part goes through at most
// one rule per call. A result is not fed into another rule of the same table: below 106, command
// 20 becomes 19 without also getting the parameter shift of the rule for 19.
void ApplyRules(TQuorvellan& model, std::span<const TCommandRule> rules) {
    ForEachObject(model, eActionParts, [rules](TQuorvellanObject& part) {
        int32_t command = part.GetInt(ActionPartCommand);
        for (const TCommandRule& rule : rules) {
            if (rule.oldCommand != command)
                continue;
            // All three are read before the first write. With the rule for 112, parameters 1, 2, 3
            // become 3, 1, 2; reading A after it was overwritten would give 3, 3, 2.
            TParameters old{part.GetInt(ActionPartInt), part.GetInt(ActionPartAltInt),
                            part.GetInt(ActionPartAltInt2)};
            part.SetInt(ActionPartCommand, rule.newCommand, eWriteQuiet);
            part.SetInt(ActionPartInt, NewValue(rule.a, old, old.a), eWriteQuiet);
            part.SetInt(ActionPartAltInt, NewValue(rule.b, old, old.b), eWriteQuiet);
            part.SetInt(ActionPartAltInt2, NewValue(rule.c, old, old.c), eWriteQuiet);
            break;
        }
    });
}

// Both links are fetched before either is written, otherwise the second assignment would copy the
// first one's result.
void SwapLinks(TQuorvellanObject& part) {
    TQuorvellanObject link = part.GetLink(ActionPartLink);
    TQuorvellanObject alternative = part.GetLink(ActionPartAltLink);
    AssignLinkOf(part, ActionPartLink, alternative);
    AssignLinkOf(part, ActionPartAltLink, link);
}

// Waits kept milliseconds; they now name their unit in B: 0 ms, 1 s, 2 min.
void ConvertWaitTime(TQuorvellanObject& part) {
    constexpr int32_t kMinute = 60000;
    constexpr int32_t kSecond = 1000;
    // A wait with a link keeps its number and just gets unit 0.
    if (!part.GetLink(ActionPartLink).IsEmpty()) {
        part.SetInt(ActionPartAltInt, 0, eWriteQuiet);
        return;
    }
    int32_t time = part.GetInt(ActionPartInt);
    // Minutes are tested first because each multiple of 60000 also divides by 1000. 120000 becomes
    // 2 with unit 2, 5000 becomes 5 with unit 1, and 1500 keeps its milliseconds with unit 0. A
    // time of 0 counts as 0 minutes.
    if (time % kMinute == 0) {
        part.SetInt(ActionPartInt, time / kMinute, eWriteQuiet);
        part.SetInt(ActionPartAltInt, 2, eWriteQuiet);
    } else if (time % kSecond == 0) {
        part.SetInt(ActionPartInt, time / kSecond, eWriteQuiet);
        part.SetInt(ActionPartAltInt, 1, eWriteQuiet);
    } else {
        part.SetInt(ActionPartAltInt, 0, eWriteQuiet);
    }
}

template <typename F>
void ForEachPartWithCommand(TQuorvellan& model, int32_t command, F convert) {
    ForEachObject(model, eActionParts, [command, &convert](TQuorvellanObject& part) {
        if (part.GetInt(ActionPartCommand) == command)
            convert(part);
    });
}

// IF_CURRENT_OBJECT used to take its object kind from A and B together; A alone names it
// now, and B is no longer used. -1 marks settings that meant nothing.
struct TCurrentObjectTest {
    // The new A, which is -1 when the old settings were not valid.
    int32_t a;
    bool valid;
};

// B names a kind only from 1 to 3, which becomes 2 to 4 in the new A. Old A decides what B means:
// 0 needs a kind, 1 falls back to 0 without one, and 2 allows none. So (0, 2) gives 3, (1, 0)
// gives 0, (2, 0) gives 1, and (2, 2) is invalid.
TCurrentObjectTest ConvertCurrentObjectTest(int32_t a, int32_t b) {
    bool kindInB = b >= 1 && b <= 3;
    switch (a) {
        case 0:
            return kindInB ? TCurrentObjectTest{b + 1, true} : TCurrentObjectTest{-1, false};
        case 1:
            return {kindInB ? b + 1 : 0, true};
        case 2:
            return kindInB ? TCurrentObjectTest{-1, false} : TCurrentObjectTest{1, true};
        default:
            return {a, true};
    }
}

// The caller has already overwritten A and B, so the message identifies the part by its id and by
// the action and owner found two parents up.
void ReportInvalidCurrentObjectTest(const TQuorvellan& model, const TQuorvellanObject& part) {
    TQuorvellanObject action = part.GetParent();
    TQuorvellanObject owner = action.GetParent();
    LogWarning(
        "IF_CURRENT_OBJECT action part (id: %d) of action '%s' (id: %d) contains invalid "
        "settings. Action is stored in '%s' (id %d, table: %s). Please correct this settings.",
        part.GetId().objectId, action.GetName(), action.GetId().objectId, owner.GetName(),
        owner.GetId().objectId, model.GetTableSingularName(owner.GetId().tableId, false));
}

}  // namespace

// Gives the field the same kind of link as the target: any object, none, or one particular object,
// each through its own call. It stands outside the unnamed namespace because UpgradeBelow107 needs
// it in another file.
void AssignLinkOf(TQuorvellanObject& holder, int fieldId, const TQuorvellanObject& target) {
    if (target.IsAnyObject()) {
        holder.SetLinkAny(fieldId, false);
    } else if (target.IsEmpty()) {
        holder.ClearLink(fieldId, false);
    } else {
        holder.SetLink(fieldId, target, false);
    }
}

void ConvertActionPartsBelow100(TQuorvellan& model) {
    ForEachObject(model, eActionParts, [](TQuorvellanObject& part) {
        int32_t command = part.GetInt(ActionPartCommand);
        if (command == 11) {
            part.SetInt(ActionPartCommand, 59, eWriteQuiet);
        } else if (command == 31 || command == 50 || command == 81 || command == 97 ||
                   command == 119) {
            SwapLinks(part);
        } else if (command == 80) {
            // The copy has to come before the alternative link is cleared. Whatever the first link
            // held is replaced.
            AssignLinkOf(part, ActionPartLink, part.GetLink(ActionPartAltLink));
            part.ClearLink(ActionPartAltLink, false);
        }
    });
}

// Pairs of commands become one command whose A tells them apart. These flags are turned round
// again by UpgradeBelow109, so command 1 gets A 1 here and ends with A 0.
void UpgradeBelow101(TQuorvellanGame& model) {
    static constexpr TCommandRule kRules[] = {
        {1, 139, Set(1)}, {2, 139, Set(0)}, {3, 140, Set(1)}, {4, 140, Set(0)}};
    ApplyRules(model, kRules);
    TQuorvellanObject game = model.GetGameObject();
    game.SetInt(GameDisableInteractionDuringAnim, 0, eWriteQuiet);
    if (game.GetInt(GameLeftMouseHolding) == 3)
        game.SetInt(GameLeftMouseHolding, 4, eWriteQuiet);
}

// Gives existing parts the 0 that sets them apart from the variants UpgradeBelow105 merges in with
// 1. Run after that step, it would reset the A of a former 119 to 0.
void UpgradeBelow102(TQuorvellanGame& model) {
    static constexpr TCommandRule kRules[] = {{31, 31, Set(0)},
                                              {97, 31, Set(0)},
                                              {47, 47, kKeep, kKeep, Set(0)},
                                              {96, 47, kKeep, kKeep, Set(0)}};
    ApplyRules(model, kRules);
}

// Command 104 becomes 30 with its parameters untouched, so UpgradeBelow110 later converts its time
// too.
void UpgradeBelow105(TQuorvellanGame& model) {
    static constexpr TCommandRule kRules[] = {
        {119, 31, Set(1)},        {120, 47, kKeep, kKeep, Set(1)},
        {118, 19, kKeep, Set(1)}, {104, 30},
        {41, 141, Set(1)},        {42, 141, Set(0)},
        {43, 142, Set(1)},        {44, 142, Set(0)}};
    ApplyRules(model, kRules);
}

// A now selects the variant, and old A and B move to B and C where they are still needed: 108 with
// A 7 and B 3 becomes 143 with 0, 7, 3. A former 118 with A 7 arrives as 19 with B 1 and leaves
// with 0, 7, 1.
void UpgradeBelow106(TQuorvellanGame& model) {
    static constexpr TCommandRule kRules[] = {{108, 143, Set(0), kOldA, kOldB},
                                              {109, 143, Set(1), kOldA, kOldB},
                                              {67, 144, Set(0)},
                                              {68, 144, Set(1)},
                                              {65, 145, Set(0), kOldA, kOldB},
                                              {64, 145, Set(1), kOldA, kOldB},
                                              {36, 146, Set(0), kOldA},
                                              {35, 146, Set(1), kOldA},
                                              {74, 147, Set(0), kOldA, kOldB},
                                              {75, 147, Set(1), kOldA, kOldB},
                                              {76, 147, Set(2), kOldA, kOldB},
                                              {15, 148, Set(0)},
                                              {93, 148, Set(1)},
                                              {128, 149, Set(0)},
                                              {129, 149, Set(1)},
                                              {17, 150, Set(0), kOldA},
                                              {18, 150, Set(1), kOldA},
                                              {62, 151, Set(0)},
                                              {63, 151, Set(1)},
                                              {19, 19, Set(0), kOldA, kOldB},
                                              {20, 19, Set(1), Set(0), Set(0)},
                                              {21, 19, Set(1), Set(0), Set(0)},
                                              {23, 23, Set(0)},
                                              {101, 23, Set(1)},
                                              {71, 71, kKeep, kKeep, Set(0)},
                                              {102, 71, kKeep, kKeep, Set(1)},
                                              {141, 141, kFlagOfOldA},
                                              {142, 142, kFlagOfOldA}};
    ApplyRules(model, kRules);
}

// For 56, A 1 and B 7 become A 7 and B 0: the two change places and the flag is inverted on the
// way.
void ConvertActionPartsBelow107(TQuorvellan& model) {
    static constexpr TCommandRule kRules[] = {{56, 56, kOldB, kSwappedOldA},
                                              {112, 112, kOldC, kOldA, kOldB}};
    ApplyRules(model, kRules);
}

void UpgradeBelow109(TQuorvellanGame& model) {
    static constexpr TCommandRule kRules[] = {{24, 24, kOldB, kOldA},  {59, 59, kOldB, kOldA},
                                              {72, 72, kOldB, kOldA},  {77, 77, kOldB, kOldA},
                                              {139, 139, kFlagOfOldA}, {140, 140, kFlagOfOldA}};
    ApplyRules(model, kRules);
}

// Must run once only: 120000 becomes 2 minutes, and a second pass would take that 2 for
// milliseconds.
void UpgradeBelow110(TQuorvellanGame& model) {
    ForEachPartWithCommand(model, 30, ConvertWaitTime);
}

// Folds each nonzero A into 2. UpgradeBelow123 then raises it to 3, so a file from before both
// steps ends with 0 or 3.
void UpgradeBelow122(TQuorvellanGame& model) {
    ForEachPartWithCommand(model, 123, [](TQuorvellanObject& part) {
        if (part.GetInt(ActionPartInt) != 0)
            part.SetInt(ActionPartInt, 2, eWriteQuiet);
    });
}

// Shifts the values from 1 upwards by one, which leaves 1 unused; 0 stays.
void UpgradeBelow123(TQuorvellanGame& model) {
    ForEachPartWithCommand(model, 123, [](TQuorvellanObject& part) {
        int32_t a = part.GetInt(ActionPartInt);
        if (a >= 1)
            part.SetInt(ActionPartInt, a + 1, eWriteQuiet);
    });
}

// Invalid settings are still written, as A -1 and B 0, and then reported, so the load goes on.
void UpgradeBelow124(TQuorvellanGame& model) {
    ForEachPartWithCommand(model, 103, [&model](TQuorvellanObject& part) {
        TCurrentObjectTest test =
            ConvertCurrentObjectTest(part.GetInt(ActionPartInt), part.GetInt(ActionPartAltInt));
        part.SetInt(ActionPartInt, test.a, eWriteQuiet);
        part.SetInt(ActionPartAltInt, 0, eWriteQuiet);
        if (!test.valid)
            ReportInvalidCurrentObjectTest(model, part);
    });
}
