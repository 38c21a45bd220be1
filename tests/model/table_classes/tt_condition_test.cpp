/*
 * Checks how condition objects evaluate, report reference loops and take new values. Build turns a
 * list of specs into database objects and links them by position, and most tests then wrap a
 * handle and evaluate it. Names and ids follow the order of the list (A is 0, B is 1), which the
 * expected warning texts rely on, so reordering the specs of a loop case changes its message.
 */
#include "model/table_classes/tt_condition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"

namespace {

// Must differ from 0, which is a valid position: the loop test links condition 0 to itself with
// first = 0.
constexpr int kNone = -1;

// One condition of a case; sub-conditions name other conditions of the case by position.
struct TConditionSpec {
    bool variable = false;
    bool value = false;
    // 0 joins the two sub-conditions with and, 1 with or; 2 takes the first and ignores the
    // second.
    int op = 0;
    int first = kNone;
    int second = kNone;
    bool negateFirst = false;
    bool negateSecond = false;
    bool negateResult = false;
};

TConditionSpec Variable(bool value) {
    return TConditionSpec{.variable = true, .value = value};
}

struct TConditionCase {
    const char* description;
    std::vector<TConditionSpec> conditions;  // the first one is evaluated
    bool expected;
};

// Creates the objects in one pass and links them in a second, since a spec may name a later
// condition or itself. The handles come back in the order of the specs, so index 0 is the
// condition to evaluate.
std::vector<TQuorvellanObject> Build(TGameTestDatabase& db,
                                     const std::vector<TConditionSpec>& specs) {
    std::vector<TQuorvellanObject> conditions;
    for (size_t i = 0; i < specs.size(); ++i) {
        conditions.push_back(db.Create(eConditions, TQuorvellanObject(), -1));
        // One letter per position, so 2 becomes C; past 26 specs the names would no longer be
        // letters.
        conditions.back().SetName(std::string(1, static_cast<char>('A' + i)));
    }
    for (size_t i = 0; i < specs.size(); ++i) {
        const TConditionSpec& spec = specs[i];
        TQuorvellanObject& condition = conditions[i];
        condition.SetBool(ConditionIsVariable, spec.variable, eWriteQuiet);
        condition.SetBool(ConditionValue, spec.value, eWriteQuiet);
        condition.SetInt(ConditionOperator, spec.op, eWriteQuiet);
        // Without a position the link stays unset, which is the empty sub-condition of the cases.
        if (spec.first != kNone)
            condition.SetLink(ConditionCondition1, conditions[spec.first], false);
        if (spec.second != kNone)
            condition.SetLink(ConditionCondition2, conditions[spec.second], false);
        condition.SetBool(ConditionCondition1Negate, spec.negateFirst, eWriteQuiet);
        condition.SetBool(ConditionCondition2Negate, spec.negateSecond, eWriteQuiet);
        condition.SetBool(ConditionReturnNegate, spec.negateResult, eWriteQuiet);
    }
    return conditions;
}

}  // namespace

TEST(TTConditionTest, EvaluatesTheTableOfCases) {
    // With both sub-conditions empty the result is true; one negation turns that to false, a
    // second back to true. A variable returns its value alone, so value false with a negated
    // result stays false. In the nested case condition 1 has only condition 2 as its first and
    // gives false, and false or false is false.
    const TConditionCase cases[] = {
        {"variable true", {Variable(true)}, true},
        {"variable false", {Variable(false)}, false},
        {"variable ignores its negations", {{.variable = true, .negateResult = true}}, false},
        {"both sub-conditions empty", {{}}, true},
        {"both empty, first negated", {{.negateFirst = true}}, false},
        {"both empty, first and result negated",
         {{.negateFirst = true, .negateResult = true}},
         true},
        {"and of true and false",
         {{.first = 1, .second = 2}, Variable(true), Variable(false)},
         false},
        {"and of true and true", {{.first = 1, .second = 2}, Variable(true), Variable(true)}, true},
        {"and with the second empty gives the first", {{.first = 1}, Variable(true)}, true},
        {"and with the second empty gives the negated first",
         {{.first = 1, .negateFirst = true}, Variable(false)},
         true},
        {"or of true and false",
         {{.op = 1, .first = 1, .second = 2}, Variable(true), Variable(false)},
         true},
        {"or of false and false",
         {{.op = 1, .first = 1, .second = 2}, Variable(false), Variable(false)},
         false},
        {"operator 2 gives the first",
         {{.op = 2, .first = 1, .second = 2}, Variable(false), Variable(true)},
         false},
        {"first empty gives the second", {{.second = 1}, Variable(false)}, false},
        {"first empty gives the negated second",
         {{.second = 1, .negateSecond = true}, Variable(false)},
         true},
        {"negations before the operator",
         {{.first = 1, .second = 2, .negateFirst = true, .negateSecond = true},
          Variable(false),
          Variable(false)},
         true},
        {"nested", {{.op = 1, .first = 1, .second = 2}, {.first = 2}, Variable(false)}, false},
    };
    for (const TConditionCase& test : cases) {
        TGameTestDatabase db;
        std::vector<TQuorvellanObject> conditions = Build(db, test.conditions);
        EXPECT_EQ(TTCondition(conditions[0]).Evaluate(), test.expected) << test.description;
    }
}

// An empty handle gives the same result as a condition without sub-conditions.
TEST(TTConditionTest, NullHandleIsTrue) {
    EXPECT_TRUE(TTCondition(TQuorvellanObject()).Evaluate());
}

TEST(TTConditionTest, CyclesGiveFalseForTheirBranchWithTheirPath) {
    TGameTestDatabase db;
    TLogCapture log;
    std::vector<TQuorvellanObject> self = Build(db, {{.first = 0}});
    EXPECT_FALSE(TTCondition(self[0]).Evaluate());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Warning: Tried to evaluate condition 'A' (id: 0) which has a "
                               "cyclic reference: 'A' (id: 0) - 'A' (id: 0)"});

    // Drops the first warning, since the comparison below takes the whole list of captured lines.
    log.Clear();
    // B refers back to C, which started the evaluation; the cycle only spoils the first
    // branch of B, and C's or still sees its true second condition.
    TGameTestDatabase other;
    // A is an or of B and C, and B's first link leads back to A. That branch counts as false, so
    // the result is false or true, which is true. The fresh database makes the ids in the text
    // start at 0 again.
    std::vector<TQuorvellanObject> pair =
        Build(other, {{.op = 1, .first = 1, .second = 2}, {.first = 0}, Variable(true)});
    EXPECT_TRUE(TTCondition(pair[0]).Evaluate());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Warning: Tried to evaluate condition 'A' (id: 0) which has a "
                               "cyclic reference: 'A' (id: 0) - 'B' (id: 1) - 'A' (id: 0)"});
}

// The return value tells whether something changed: true for a variable that goes from false to
// true, false when the same value is set again, when the condition is no variable or when the
// handle is empty.
TEST(TTConditionTest, SetConditionValueChangesOnlyVariablesToNewValues) {
    TGameTestDatabase db;
    std::vector<TQuorvellanObject> conditions = Build(db, {Variable(false), {}});
    TTCondition variable(conditions[0]);
    EXPECT_TRUE(variable.SetConditionValue(true));
    EXPECT_TRUE(variable.GetBool(ConditionValue));
    EXPECT_FALSE(variable.SetConditionValue(true));
    EXPECT_FALSE(TTCondition(conditions[1]).SetConditionValue(true));
    // The refused call must also leave the stored value alone, not only return false.
    EXPECT_FALSE(conditions[1].GetBool(ConditionValue));
    EXPECT_FALSE(TTCondition(TQuorvellanObject()).SetConditionValue(true));
}
