#pragma once

#include <string>

#include "support/database_text.h"

// The fixture game's project text with more in it: the tests of the real player and the
// benchmarks that time it build their games from these.
namespace FixtureGame {

// The game with that many more values, each an object of its own: its tables then take long
// to read.
inline std::string WithFillerValues(const std::string& xml, int count) {
    std::string values;
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(1000 + i);
        values += "\t\t<Value name=\"Filler " + id + "\" id=\"" + id + "\" order=\"" + id +
                  "\" ValueInt=\"" + std::to_string(i) + "\">\n\t\t</Value>\n";
    }
    const std::string last = "\t</Values>";
    std::string result = xml;
    result.insert(result.find(last), values);
    return result;
}

// The part that runs a script.
constexpr int kScriptCommand = 138;
// The part that jumps back to the first one in the next frame.
constexpr int kJumpCommand = 78;

// One action part (a script part, a jump) with no links.
inline std::string ActionPart(int id, int command, int value, int altValue,
                              const std::string& script) {
    const std::string number = std::to_string(id);
    return "\t\t<ActionPart name=\"\" id=\"" + number + "\" order=\"" + number +
           "\" ActionPartCommand=\"" + std::to_string(command) + "\" ActionPartInt=\"" +
           std::to_string(value) + "\" ActionPartAltInt=\"" + std::to_string(altValue) +
           "\" ActionPartAltInt2=\"0\" ActionPartPath=\"\" ActionPartString=\"" + script +
           "\">\n\t\t\t<ActionPartLink parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
           "\t\t\t<ActionPartAltLink parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
           "\t\t</ActionPart>\n";
}

// The game (its project text) whose start action holds the parts, numbered from 9000 on.
inline std::string WithStartActionParts(const std::string& xml, const std::string& parts,
                                        int count) {
    std::string links;
    for (int i = 0; i < count; ++i) {
        links += "\t\t\t\t<Link parentLink=\"T\" id=\"" + std::to_string(9000 + i) +
                 "\" tableId=\"8\"/>\n";
    }
    std::string game = Replaced(xml, "<ActionActionParts>\n\t\t\t</ActionActionParts>",
                                "<ActionActionParts>\n" + links + "\t\t\t</ActionActionParts>");
    // The parts go last: a table's ids ascend.
    return Replaced(game, "\t</ActionParts>", parts + "\t</ActionParts>");
}


// The game whose start action runs the script; looping, it runs it again every frame.
inline std::string WithStartScript(const std::string& xml, const std::string& script,
                                   bool looping = false) {
    const std::string run = ActionPart(9000, kScriptCommand, 0, 0, script);
    if (!looping) return WithStartActionParts(xml, run, 1);
    return WithStartActionParts(xml, run + ActionPart(9001, kJumpCommand, 1, 1, ""), 2);
}

}  // namespace FixtureGame
