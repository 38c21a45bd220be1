/*
 * Checks how upgrading an old game rewrites the command, parameters and links of an action part.
 * RunCase writes the old state into a database of the given version, upgrades it and reads the
 * part back as a TPartState, with links turned into numbers so that two states compare field by
 * field.
 */
#include <gtest/gtest.h>

#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"

namespace {

// a, b and c stand for ActionPartInt, ActionPartAltInt and ActionPartAltInt2. The cases leave out
// trailing zeros, which the defaults fill in.
struct TPartState {
    int command;
    int a = 0;
    int b = 0;
    int c = 0;
    // The targets that the part's link and alternative link name: 0 none, 1 or 2 one of
    // two values.
    int link = 0;
    int altLink = 0;
};

struct TPartCase {
    int version;
    TPartState before;
    TPartState after;
};

// GoogleTest finds this by its argument type and prints the fields when a comparison fails.
void PrintTo(const TPartState& s, std::ostream* out) {
    *out << "{" << s.command << ", " << s.a << ", " << s.b << ", " << s.c << ", " << s.link << ", "
         << s.altLink << "}";
}

bool operator==(const TPartState& x, const TPartState& y) {
    return x.command == y.command && x.a == y.a && x.b == y.b && x.c == y.c && x.link == y.link &&
           x.altLink == y.altLink;
}

int TargetNumber(const TQuorvellanObject& link, const TQuorvellanObject (&targets)[2]) {
    if (link.IsEmpty())
        return 0;
    // -1 matches no case, so a link that ends at some other object fails the test.
    return link == targets[0] ? 1 : link == targets[1] ? 2 : -1;
}

TPartState RunCase(const TPartCase& test) {
    TGameTestDatabase db(test.version);
    TQuorvellanObject action = db.Create(eActions, db.GetGameObject(), GameActions);
    TQuorvellanObject part = db.Create(eActionParts, action, ActionActionParts);
    TQuorvellanObject targets[2] = {db.Create(eValues, TQuorvellanObject(), -1),
                                    db.Create(eValues, TQuorvellanObject(), -1)};
    part.SetInt(ActionPartCommand, test.before.command, eWriteQuiet);
    part.SetInt(ActionPartInt, test.before.a, eWriteQuiet);
    part.SetInt(ActionPartAltInt, test.before.b, eWriteQuiet);
    part.SetInt(ActionPartAltInt2, test.before.c, eWriteQuiet);
    // Target numbers start at 1 and indices at 0; a 0 leaves the link unset.
    if (test.before.link)
        part.SetLink(ActionPartLink, targets[test.before.link - 1], false);
    if (test.before.altLink)
        part.SetLink(ActionPartAltLink, targets[test.before.altLink - 1], false);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(db.UpgradeData(test.version));
    TPartState after{part.GetInt(ActionPartCommand), part.GetInt(ActionPartInt),
                     part.GetInt(ActionPartAltInt), part.GetInt(ActionPartAltInt2)};
    after.link = TargetNumber(part.GetLink(ActionPartLink), targets);
    after.altLink = TargetNumber(part.GetLink(ActionPartAltLink), targets);
    return after;
}

}  // namespace

// Each case runs the whole conversion from its version, so commands that several steps
// renumber must come out of the chain right, each step reading the values before it.
TEST(UpgradeActionPartsTest, CommandsAndParametersThroughTheWholeChain) {
    // From 109, command 30 splits its number: 120000 is 2 * 60000 and becomes 2 with b = 2, 3000
    // is 3 * 1000 and becomes 3 with b = 1, and 1500 divides by neither and gets b = 0. With a
    // link the number stays whole. Command 104 ends as 30 in the same form, its 2000 as 2 and 1.
    // The start version matters: command 123 turns 5 into 3 from 121 but into 6 from 122, and from
    // 145 command 118 stays untouched.
    const TPartCase cases[] = {
        {99, {118, 5, 6, 7}, {19, 0, 5, 1}},
        {99, {41, 9}, {141, 0}},
        {99, {42, 9}, {141, 1}},
        {99, {1, 5}, {139, 0}},
        {100, {2, 5}, {139, 1}},
        {99, {3}, {140, 0}},
        {99, {97, 5, 6, 7, 1, 2}, {31, 0, 6, 7, 2, 1}},
        {101, {97, 5, 6, 7, 1, 2}, {31, 0, 6, 7, 1, 2}},
        {99, {119, 5, 6, 7, 0, 2}, {31, 1, 6, 7, 2, 0}},
        {99, {50, 0, 0, 0, 1}, {50, 0, 0, 0, 0, 1}},
        {99, {80, 0, 0, 0, 1, 2}, {80, 0, 0, 0, 2, 0}},
        {99, {11, 3, 4}, {59, 4, 3}},
        {101, {47, 1, 2, 3}, {47, 1, 2, 0}},
        {101, {96, 1, 2, 3}, {47, 1, 2, 0}},
        {104, {120, 1, 2, 3}, {47, 1, 2, 1}},
        {104, {104, 2000}, {30, 2, 1}},
        {105, {108, 3, 4, 5}, {143, 0, 3, 4}},
        {105, {109, 3, 4, 5}, {143, 1, 3, 4}},
        {105, {64, 3, 4, 5}, {145, 1, 3, 4}},
        {105, {65, 3, 4, 5}, {145, 0, 3, 4}},
        {105, {35, 3, 4, 5}, {146, 1, 3, 5}},
        {105, {76, 3, 4, 5}, {147, 2, 3, 4}},
        {105, {93, 3, 4, 5}, {148, 1, 4, 5}},
        {105, {18, 3, 4, 5}, {150, 1, 3, 5}},
        {105, {19, 3, 4, 5}, {19, 0, 3, 4}},
        {105, {21, 3, 4, 5}, {19, 1, 0, 0}},
        {105, {101, 3}, {23, 1}},
        {105, {102, 3, 4, 5}, {71, 3, 4, 1}},
        {105, {141, 0}, {141, 1}},
        {105, {142, 4}, {142, 0}},
        {108, {24, 1, 2, 3}, {24, 2, 1, 3}},
        {108, {139, 0}, {139, 1}},
        {109, {30, 120000}, {30, 2, 2}},
        {109, {30, 1500, 7}, {30, 1500, 0}},
        {109, {30, 3000}, {30, 3, 1}},
        {109, {30, 0}, {30, 0, 2}},
        {109, {30, 120000, 7, 0, 1}, {30, 120000, 0, 0, 1}},
        {110, {30, 120000}, {30, 120000}},
        {121, {123, 5}, {123, 3}},
        {121, {123, 0}, {123, 0}},
        {122, {123, 5}, {123, 6}},
        {145, {118, 5, 6, 7}, {118, 5, 6, 7}},
    };
    for (const TPartCase& test : cases) {
        EXPECT_EQ(RunCase(test), test.after)
            << "version " << test.version << ", command " << test.before.command;
    }
}
