/*
 * Checks how a script's call to a command becomes typed arguments and flags, and which errors and
 * log lines result when the call does not fit the command's syntax. A table row pairs a syntax
 * with a line of Lua; the fixture registers the probe command, runs the line under pcall and
 * compares the probe's record, the error and the log. The probe's settings and record are static
 * and outlive a single game, so a test sets them before it registers or calls the probe. The
 * remaining tests use a definition alone or change the probe's behaviour between calls.
 */
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "script/object_fixture.h"
#include "script/commands/command_registry.h"

namespace {

using TLines = std::vector<std::string>;

// A command whose syntax each test chooses; it writes what it was given into "bound" and
// returns the result the test asks for.
class CmdProbe : public TCommand {
public:
    static constexpr const char* kName = "probe";
    static inline std::function<void(TCommandDefinition&)> syntax;
    static inline std::string bound;
    static inline std::function<void(TCommandValue&)> result;
    static inline bool succeeds = true;

    // Calling an empty std::function throws std::bad_function_call, so syntax has to be set before
    // the probe is registered.
    static void DefineSyntax(TCommandDefinition& definition) { syntax(definition); }

    // With succeeds false the && stops before Execute, so bound keeps its old text and the result
    // function is not called.
    bool Prepare() override { return succeeds && Execute(); }
    bool Execute() override {
        bound.clear();
        for (size_t i = 0; i < Arguments().GetArgumentCount(); ++i) {
            bound += (i ? " " : "") + Describe(*Arguments().GetArgument(i));
        }
        // The lookup uses the long name even when the script wrote the short one: {flags = true, s
        // = 5} is recorded as " speed=int:5".
        if (const TCommandValue* flag = Arguments().GetFlag("speed")) {
            bound += " speed=" + Describe(*flag);
        }
        // With no result function the command's result stays unset, and the Lua call then returns
        // no value at all, not even nil.
        if (result) result(CommandResult());
        return true;
    }

    // Gives type:content for the types with a case below. Lists show just their length, and the
    // remaining types, such as rect or sprite, just their type name.
    static std::string Describe(const TCommandValue& value) {
        std::string type = CommandValueTypeName(value.GetType());
        switch (value.GetType()) {
            case eArgBool: return type + ":" + (value.GetBool() ? "true" : "false");
            case eArgInt: return type + ":" + std::to_string(value.GetInt());
            // fmt prints the shortest form, so 3 reads "float:3", where std::to_string would give
            // "3.000000".
            case eArgFloat: return type + ":" + fmt::format("{}", value.GetFloat());
            case eArgString: return type + ":" + value.GetString();
            case eArgObject: {
                TQuorvellanObject object = value.GetObject();
                return type + ":" + (object.IsEmpty() ? "empty" : object.GetName());
            }
            case eArgPoint:
                return type + ":" + fmt::format("{},{}", value.GetPoint().x, value.GetPoint().y);
            case eArgFloatList: return type + ":" + std::to_string(value.GetFloatList().size());
            case eArgObjectList: return type + ":" + std::to_string(value.GetObjectList()->Count());
            default: return type;
        }
    }
};

struct TBindCase {
    std::function<void(TCommandDefinition&)> syntax;
    std::string call;
    std::string bound;  // "" when the command did not run
    std::string error;  // the Lua error after its position; "" for none
    TLines log;
};

class CommandBindingTest : public testing::Test {
protected:
    // The statics survive the fixture. A result function or a false succeeds left behind would
    // change what the probe does in the next test of the same process.
    ~CommandBindingTest() override {
        CmdProbe::result = nullptr;
        CmdProbe::succeeds = true;
    }

    // Registers the probe with the syntax and calls it under pcall.
    void Call(const TBindCase& row) {
        // A new game for every row, because registering the probe a second time in one state logs
        // an "already defined" error.
        TObjectFixture game;
        CmdProbe::syntax = row.syntax;
        RegisterCommandClass<CmdProbe>(game.L());
        // A call that fails to bind does not reach Execute, so without this the previous row's
        // text would still stand here.
        CmdProbe::bound.clear();
        // ok and err are globals on purpose: locals would be gone when Eval reads err in a
        // separate chunk.
        TLines log = game.Run("ok, err = pcall(function() " + row.call + " end)");
        std::string error = game.Eval("err");
        // Lua puts the chunk name and line before a message, ending in "]:1: ". Those five
        // characters and what precedes them are cut; a message without them is compared whole.
        size_t position = error.find("]:1: ");
        if (position != std::string::npos) error = error.substr(position + 5);
        EXPECT_EQ(CmdProbe::bound, row.bound) << row.call;
        // On success err is nil, which Eval returns as the text "nil"; it is mapped to the "" that
        // rows use for no error.
        EXPECT_EQ(error == "nil" ? "" : error, row.error) << row.call;
        EXPECT_EQ(log, row.log) << row.call;
    }
};

void OneObject(TCommandDefinition& d) { d.AddArgument(eArgObject, true); }
void IntThenFloat(TCommandDefinition& d) {
    d.AddArgument(eArgInt, true);
    d.AddArgument(eArgFloat, false);
}
void OneVariant(TCommandDefinition& d) { d.AddArgument(eArgVariant, true); }
void OptionalString(TCommandDefinition& d) { d.AddArgument(eArgString, false); }
void StringAndFlag(TCommandDefinition& d, bool mandatory) {
    d.AddArgument(eArgString, true);
    d.AddFlag({"speed", "s", mandatory, eArgInt, ""});
}

// A call that does not fit raises the same general error each time, and the log line tells the
// reason. The sprite passed as an object differs: Lua's own argument error is raised and nothing
// is logged. Ints truncate toward zero (2.9 to 2, -2.9 to -2), while the string '2' is refused,
// not converted. A variant takes its type from the table's contents: x and y make a point, width
// and height as well a rect, and an empty table none.
TEST_F(CommandBindingTest, ArgumentsBindByTheDefinitionOrFailWithTheirMessages) {
    const std::string invalid = "Invalid syntax for command probe";
    const std::vector<TBindCase> cases = {
        {OneObject, "probe(hero)", "qvgobject:Hero", "", {}},
        {OneObject, "probe('Characters[Hero]')", "qvgobject:Hero", "", {}},
        {OneObject, "probe('')", "qvgobject:empty", "", {}},
        {OneObject, "probe()", "", invalid, {"Error: Command has too few arguments."}},
        {OneObject, "probe(hero, hero)", "", invalid,
         {"Error: Command has more arguments than defined in command syntax."}},
        {OneObject, "probe('Characters[Nobody]')", "", invalid,
         {"Warning: Can't find object \"Nobody\" in table \"Characters\".",
          "Error: Wrong argument type for Argument #1 (expected qvgobject)"}},
        {OneObject, "probe(3)", "", invalid,
         {"Error: Wrong argument type for Argument #1 (expected qvgobject)"}},
        {OneObject, "probe(createSprite('a.png'))", "",
         "bad argument #1 to 'probe' (Quorvellan.TQuorvellanObject expected, got userdata)", {}},
        {IntThenFloat, "probe(2.9, 3)", "int:2 float:3", "", {}},
        {IntThenFloat, "probe(-2.9)", "int:-2", "", {}},
        {IntThenFloat, "probe('2')", "", invalid,
         {"Error: Wrong argument type for Argument #1 (expected int)"}},
        {IntThenFloat, "probe(1, true)", "", invalid,
         {"Error: Wrong argument type for Argument #2 (expected float)"}},
        {OneVariant, "probe({})", "none", "", {}},
        {OneVariant, "probe({x = 1, y = 2})", "point:1,2", "", {}},
        {OneVariant, "probe({x = 1, y = 2, width = 3, height = 4})", "rect", "", {}},
        {OneVariant, "probe({path = 'a.png'})", "sprite", "", {}},
        {OneVariant, "probe({1, 2})", "floatlist:2", "", {}},
        {OneVariant, "probe({'a'})", "stringlist", "", {}},
        {OneVariant, "probe({{x = 1, y = 2}})", "pointlist", "", {}},
        {OneVariant, "probe({hero, 'Interfaces[Menu]'})", "qvgobjectlist:2", "", {}},
        {OneVariant, "probe(false)", "bool:false", "", {}},
        {OneVariant, "probe(7)", "float:7", "", {}},
        {OneVariant, "probe('text')", "string:text", "", {}},
        {OneVariant, "probe(print)", "", invalid,
         {"Error: Wrong argument type for Argument #1 (expected variant)"}},
        {[](TCommandDefinition& d) { StringAndFlag(d, false); }, "probe('a', {flags = true})",
         "string:a", "", {}},
        {[](TCommandDefinition& d) { StringAndFlag(d, false); },
         "probe('a', {flags = true, s = 5})", "string:a speed=int:5", "", {}},
        {[](TCommandDefinition& d) { StringAndFlag(d, false); },
         "probe('a', {flags = true, speed = 'fast'})", "", invalid,
         {"Error: Wrong argument type for Flag speed (expected int)"}},
        {[](TCommandDefinition& d) { StringAndFlag(d, false); }, "probe({flags = true})", "",
         invalid, {"Error: Command has too few arguments, flags found instead of Argument #1."}},
        {OptionalString, "probe({flags = true}, 'a')", "", invalid,
         {"Error: Flags must be last parameter."}},
        {[](TCommandDefinition& d) { StringAndFlag(d, true); }, "probe('a')", "", invalid,
         {"Error: Mandatory flag speed is missing."}},
        {[](TCommandDefinition& d) { StringAndFlag(d, true); }, "probe('a', {flags = 1})", "",
         invalid, {"Error: Mandatory flag speed is missing."}},
    };
    for (const TBindCase& row : cases) Call(row);
}

// The third argument is still added, as the three docs that find a place show, but it is counted
// as optional: the mandatory count stays 1. The fourth doc has no argument left and logs the
// warning.
TEST_F(CommandBindingTest, AMandatoryArgumentAfterAnOptionalOneStaysOptional) {
    TCapturedLog log;
    TCommandDefinition definition;
    definition.AddArgument(eArgInt, true);
    definition.AddArgument(eArgInt, false);
    definition.AddArgument(eArgInt, true);
    EXPECT_EQ(definition.GetMandatoryCount(), 1u);
    definition.AddArgumentDoc("a", "first");
    definition.AddArgumentDoc("b", "second");
    definition.AddArgumentDoc("c", "third");
    definition.AddArgumentDoc("d", "one too many");
    EXPECT_EQ(log.Lines(),
              (TLines{"Error: Can't add mandatory argument after optional argument (argument "
                      "added as optional).",
                      "Warning: Can't add doc, no undocumented arguments present"}));
}

TEST_F(CommandBindingTest, ResultsAndFailures) {
    TObjectFixture game;
    CmdProbe::syntax = OptionalString;
    RegisterCommandClass<CmdProbe>(game.L());
    EXPECT_EQ(game.Eval("select('#', probe())"), "0") << "no result, no value";
    // The function refers to the local game, so it must not be called once this test has ended.
    CmdProbe::result = [&](TCommandValue& value) { value.SetObject(game.hero); };
    EXPECT_EQ(game.Eval("probe():getName()"), "Hero");
    CmdProbe::result = [](TCommandValue& value) { value.SetPoint({3, 4}); };
    EXPECT_EQ(game.Eval("probe().y"), "4");
    // The result function is still set here, but Prepare fails before it is reached.
    CmdProbe::succeeds = false;
    TLines log = game.Run("probe()");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("Failed to execute command probe"), std::string::npos) << log[0];
    // Drops the lines of the failed call, so that the log holds just the one from the second
    // registration.
    game.ClearLog();
    RegisterCommandClass<CmdProbe>(game.L());
    EXPECT_EQ(game.Log(), TLines{"Error: Command \"probe\" already defined."});
}

// Each of the three calls in the loop pairs a valid first argument with a second that is not an
// int. A handle to the hero kept by a failed call would add up over 10000 rounds.
TEST_F(CommandBindingTest, FailingCallsLeaveNothingBehind) {
    TObjectFixture game;
    CmdProbe::syntax = [](TCommandDefinition& d) {
        d.AddArgument(eArgObject, true);
        d.AddArgument(eArgInt, true);
    };
    RegisterCommandClass<CmdProbe>(game.L());
    // Taken after the setup, so that handles the fixture itself holds are part of the baseline.
    size_t handles = game.hero.GetHandleCount();
    TLog::SetThreshold(0);
    // The closing collection matters: handles owned by Lua garbage could otherwise still be
    // counted.
    game.Run("for i = 1, 10000 do pcall(probe, hero, 'x') pcall(probe, hero, createSprite('a')) "
             "pcall(probe, 'Characters[Hero]', {}) end collectgarbage('collect')");
    TLog::SetThreshold(eLogInfo);
    EXPECT_EQ(game.hero.GetHandleCount(), handles);
}

}  // namespace
