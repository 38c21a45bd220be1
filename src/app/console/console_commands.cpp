/*
 * Runs one parsed console command. Execute turns a faulty parse into a single message, and
 * otherwise ExecuteVerb passes the context to the function for the verb. The context's lookups
 * lead from a typed name to a game object, and from a character object to its runtime character.
 */
#include "app/console/console_commands.h"

#include <memory>

#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"

TQuorvellanObject TConsoleCommandContext::FindNamed(int tableId, const std::string& name) const {
    TQuorvellanObject found;
    // Without a model the search is skipped and the empty object is returned.
    if (TQuorvellan* model = game.GetGameObject().GetModel()) {
        model->FindObjectByName(name, tableId, found);
    }
    return found;
}

TQuorvellanObject TConsoleCommandContext::CurrentScene() const {
    return game.GetGameObject().GetLink(GameCurrentScene);
}

TGCharacter* TConsoleCommandContext::RuntimeCharacter(const TQuorvellanObject& character) const {
    for (const std::unique_ptr<TGCharacter>& runtime : game.GetCharacters()) {
        // An empty object is kept from matching a runtime character. The pointer returned still
        // belongs to the game's list, so callers must not delete it.
        if (!character.IsEmpty() && *runtime == character) return runtime.get();
    }
    return nullptr;
}

namespace ConsoleCommands {

namespace {

void ExecuteVerb(TConsoleCommandContext& context) {
    switch (context.command.verb) {
        case eVerbChange: Change(context); break;
        case eVerbSet:
            // SET has two handlers, chosen by a range of object word codes with both ends
            // included. This relies on the order of the codes: a console setting placed outside
            // the range would go to SetGameState.
            if (context.command.objectCode >= eWordConsoleAlpha &&
                context.command.objectCode <= eWordConsoleTextWrap) {
                SetConsole(context);
            } else {
                SetGameState(context);
            }
            break;
        case eVerbPrint: Print(context); break;
        case eVerbShow: Show(context); break;
        case eVerbClear: Clear(context); break;
        case eVerbAdd: Add(context); break;
        case eVerbRemove: Remove(context); break;
        case eVerbExec: Exec(context); break;
        case eVerbHelp: Help(context); break;
        default: break;
    }
}

}  // namespace

// An object word the verb does not take is reported for every verb, ADD and REMOVE too.
void Execute(TConsoleCommandContext& context) {
    const TConsoleCommand& command = context.command;
    // The first fault found is the only one printed, so a line with leftover text and an open
    // quote reports the leftover text. An unknown verb stops the parse before either flag is
    // raised and therefore reaches its own message.
    if (command.tooManyArguments) {
        context.Print("Too Many Arguments");
    } else if (command.unterminatedQuote) {
        context.Print("Missing Closing Quote");
    } else if (command.verb == eVerbNone) {
        context.Print("Invalid Command");
    } else if (command.verb != eVerbExec && command.verb != eVerbHelp &&
               command.objectCode == eWordNone) {
        context.Print("Invalid Command Argument");
    } else {
        ExecuteVerb(context);
    }
}

}  // namespace ConsoleCommands
