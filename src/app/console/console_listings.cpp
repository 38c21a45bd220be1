/*
 * Answers the PRINT, CLEAR and HELP commands by appending text lines to the command's output.
 * Print picks a source by the object word: the running animations and actions, the model, the
 * renderer, the sound interface or the log file. A missing model, renderer or sound interface adds
 * no lines, while a log that cannot be opened gives a message. The size formatting and the total
 * line are shared with the console's animation viewer.
 */
#include "app/console/console_listings.h"

#include <fstream>

#include "app/console/console_commands.h"
#include "base/log.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/database/quorvellan.h"
#include "model/schema/debug_listings.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/running_animations.h"
#include "scene/game_control_interface/game_control_interface.h"

// The console's listings: PRINT, the log commands and HELP.

namespace ConsoleListings {

std::string FormatMemorySize(int64_t bytes) {
    // The limits are decimal but the units binary, and the division drops the rest: 9999 stays in
    // bytes, 10000 becomes 9 KB, 9999999 becomes 9765 KB and 10000000 becomes 9 MB.
    if (bytes < 10000) return fmt::sprintf("%d Bytes", bytes);
    if (bytes < 10000000) return fmt::sprintf("%d KB", bytes / 1024);
    return fmt::sprintf("%d MB", bytes / 1048576);
}

std::string AnimationTotalLine() {
    return "Total size of all active animations in graphics memory: " +
           FormatMemorySize(GetRunningAnimationsMemorySize());
}

}  // namespace ConsoleListings

namespace ConsoleCommands {

namespace {

void PrintAnimations(TConsoleCommandContext& context, bool preloadedOnly) {
    PrintRunningAnimations(context.output, preloadedOnly);
    context.Print("");
    // The total takes no filter, so it covers the running animations as a whole also under PRINT
    // PRELOADEDANIMATIONS.
    context.Print(ConsoleListings::AnimationTotalLine());
}

void PrintLog(TConsoleCommandContext& context) {
    // The log is read through a stream of its own, apart from the logger's, and goes into the
    // output whole.
    std::ifstream file(TLog::GetFilePath());
    if (!file) return context.Print("Failed To Open Log");
    context.Print("Log Output:");
    for (std::string line; std::getline(file, line);) {
        // A line that ends in "\r\n" can keep its '\r' after getline; it is dropped so that it
        // does not reach the output.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        context.Print(line);
    }
    context.Print("End Of Log");
}

// The listing functions share one signature, so the test for a loaded model is written once here
// and each model case in Print passes its function.
void PrintModelListing(TConsoleCommandContext& context,
                       void (*list)(const TQuorvellan&, std::vector<std::string>&)) {
    if (const TQuorvellan* model = context.game.GetGameObject().GetModel()) {
        list(*model, context.output);
    }
}

}  // namespace

void Print(TConsoleCommandContext& context) {
    const TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    switch (context.command.objectCode) {
        case eWordAnimations: PrintAnimations(context, false); break;
        case eWordPreloadedAnimations: PrintAnimations(context, true); break;
        case eWordActions: PrintRunningActions(context.output); break;
        case eWordConditions: PrintModelListing(context, ListConditions); break;
        case eWordValues: PrintModelListing(context, ListValues); break;
        case eWordScenes: PrintModelListing(context, ListScenes); break;
        case eWordCharacters: PrintModelListing(context, ListCharacters); break;
        case eWordCache:
            if (renderer) renderer->DumpSpriteCache(context.output);
            break;
        case eWordTextures:
            if (renderer) renderer->DumpTextureStatistics(context.output);
            break;
        case eWordSounds:
            if (TSoundInterface* sound = context.game.GetSoundInterface()) sound->Dump(context.output);
            break;
        case eWordLog: PrintLog(context); break;
        default: break;
    }
}

// The logger's own stream is cut, so its next line starts the file again.
void Clear(TConsoleCommandContext& context) {
    // Each word other than eWordTrace clears the log, so a new CLEAR word needs a branch of its
    // own.
    if (context.command.objectCode == eWordTrace) return ClearTrace(context);
    context.Print(TLog::TruncateFile() ? "Log Cleared" : "Failed To Clear Log");
}

void Help(TConsoleCommandContext& context) {
    // Built once, on the first HELP. The table is local to this function and serves as text for
    // the reader, so a new command has to be entered here as well. A blank line follows each
    // group.
    static const std::vector<std::vector<const char*>> groups = {
        {"ADD ITEM item"},
        {"CHANGE CHARACTER character", "CHANGE SCENE scene [object]"},
        {"CLEAR LOG", "CLEAR TRACE [ANIMATION|ACTION]"},
        {"EXEC <Scripting-Command>"},
        {"PRINT ACTIONS", "PRINT ANIMATIONS", "PRINT CACHE", "PRINT CHARACTERS",
         "PRINT CONDITIONS", "PRINT LOG", "PRINT PRELOADEDANIMATIONS", "PRINT SCENES",
         "PRINT SOUNDS", "PRINT TEXTURES", "PRINT VALUES"},
        {"REMOVE ITEM item", "REMOVE ACTION [action|actionId]",
         "REMOVE ANIMATION [animation|animationId]"},
        {"SET CONDITION condition [TRUE|FALSE]", "SET VALUE value number",
         "SET CHARACTERTOOBJECT character object", "SET CHARACTERTOSCENE character scene",
         "SET CHARACTERTOSCENEOBJECT character scene object", "SET OUTFIT character outfit",
         "SET TRACE [ANIMATION|ACTION] [ON|OFF]", "SET CONSOLEALPHA alpha",
         "SET CONSOLEFONT fontnr", "SET CONSOLEBGCOLOR color", "SET CONSOLEBGALPHA alpha",
         "SET CONSOLECOMMANDBGCOLOR color", "SET CONSOLECOMMANDBGALPHA alpha",
         "SET CONSOLETEXTWRAP [ON|OFF]"},
        {"SHOW ANIMATIONDETAILS [ON|OFF]", "SHOW OBJECTANIMATION object animation",
         "SHOW CHARACTERANIMATION character animation", "SHOW SCENE scene",
         "SHOW CHARACTER character", "SHOW TEXTURES [ON|OFF]"},
    };
    for (const std::vector<const char*>& group : groups) {
        for (const char* row : group) context.Print(row);
        context.Print("");
    }
}

}  // namespace ConsoleCommands
