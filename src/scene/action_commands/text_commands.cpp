/*
 * Handlers for the commands that show spoken text, object text and dialogs, or set the game's
 * language, text output and text speed. The interpreter finds them by command id and goes on
 * according to the result they return. Most finish in one call, while ShowSpeech can hold its part
 * over many passes and remembers through the part's started flag that its text is already up.
 * ShowDialog and HideDialog share a flag of the pass, so their order within one pass matters.
 */
#include <cstdint>

#include "base/geometry.h"
#include "base/log.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

// What GameTextOutput selects.
enum TTextOutput : int32_t {
    eTextAndSpeechOutput = 0,
    eOnlySpeechOutput = 1,
    eOnlyTextOutput = 2,
};

// A spoken text holds the part until it ends; a skipped cutscene removes the one it started.
TPartResult ShowSpeech(TActionPartContext& part, TGCharacter* speaker, int32_t alignment,
                       const TQuorvellanObject& font, TPoint position) {
    // The same part comes here again in each pass while its text is shown: the first call shows
    // the text and returns eStop, later calls only ask whether it is still there, and the call
    // that finds it gone returns eNext.
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const TQuorvellanObject text = part.L();
    if (part.IsSkipping()) {
        // Only a text this part put up itself is removed; a part first reached while skipping
        // shows nothing.
        if (part.IsStarted()) {
            control->RemoveTextsOf(text);
            part.SetStarted(false);
        }
        return part.PassOverWait();
    }
    // Without this check every pass would show the text anew and the wait would not end.
    if (!part.IsStarted()) {
        control->ShowSpeechText(text, speaker, alignment, font, position);
        part.SetStarted(true);
    }
    // Asked in the starting pass too, so a text that is not shown after the call above does not
    // hold the action.
    if (control->IsTextShown(text)) return TPartResult::eStop;
    // Cleared before going on, so that a loop coming back to this part shows its text again.
    part.SetStarted(false);
    return TPartResult::eNext;
}

// Shows the text without waiting for it, so the next part runs in the same pass. While a cutscene
// is skipped it shows nothing, and therefore has nothing to remove.
TPartResult ShowBackground(TActionPartContext& part, TGCharacter* speaker, int32_t alignment,
                           const TQuorvellanObject& font, TPoint position) {
    TGameControlInterface* control = part.Control();
    if (part.IsSkipping() || !control) return TPartResult::eNext;
    control->ShowText(part.L(), speaker, alignment, font, position);
    return TPartResult::eNext;
}

// A first number of 0 makes the text hold the action; any other number lets it run in the
// background. Font and position are passed on empty and as 0, 0.
TPartResult DisplayText(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    TGCharacter* speaker = control->GetCharacterOrCurrent(part.L2());
    const int32_t alignment = part.Game().GetInt(GameTextAlignment);
    if (part.I() == 0) return ShowSpeech(part, speaker, alignment, TQuorvellanObject(), {0, 0});
    return ShowBackground(part, speaker, alignment, TQuorvellanObject(), {0, 0});
}

// There is no speaker here: the second link is the font, not a character as in DisplayText, and
// the alignment comes from a different field of the game. The third number chooses between waiting
// (0) and background, since the first two are the position.
TPartResult DisplayTextAtPosition(TActionPartContext& part) {
    const int32_t alignment = part.Game().GetInt(GameSpeakerTextAlignment);
    const TPoint position{part.I(), part.I2()};
    if (part.I3() == 0) return ShowSpeech(part, nullptr, alignment, part.L2(), position);
    return ShowBackground(part, nullptr, alignment, part.L2(), position);
}

TPartResult SetLanguage(TActionPartContext& part) {
    TQuorvellanObject game = part.Game();
    const TQuorvellanObject language = part.L();
    // An empty link takes the standard language away instead of storing an empty target.
    if (language.IsEmpty()) {
        game.ClearLink(GameStandardLanguage, true);
    } else {
        game.SetLink(GameStandardLanguage, language, true);
    }
    return TPartResult::eNext;
}

TPartResult SkipText(TActionPartContext& part) {
    if (TGameControlInterface* control = part.Control()) control->SkipCurrentText();
    return TPartResult::eNext;
}

TPartResult SetTextOutput(TActionPartContext& part) {
    const int32_t output = part.I();
    // Numbers outside 0 to 2 leave the present setting as it was, without a warning.
    if (output >= eTextAndSpeechOutput && output <= eOnlyTextOutput) {
        part.Game().SetInt(GameTextOutput, output, eWriteSet);
    }
    return TPartResult::eNext;
}

TPartResult SetTextSpeed(TActionPartContext& part) {
    part.Game().SetInt(GameTextSpeed, TActionPartContext::Value(part.L(), part.I()), eWriteSet);
    return TPartResult::eNext;
}

// The part's alignment numbers are left, centred, right; the text's are left, right, centred.
int32_t ObjectTextAlignment(TActionPartContext& part) {
    // A part with 1 (centred) therefore yields 2, and one with 2 (right) yields 1.
    switch (part.I3()) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 1;
        // An unknown number is reported and treated as left, so the text is still passed on.
        default:
            LogWarning("Invalid alignment for text in 'Display object text' action part of action "
                       "'%s' (data id: %d).",
                       part.ActionNamePath(), part.ActionId());
            return 0;
    }
}

TPartResult DisplayObjectText(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const int32_t alignment = ObjectTextAlignment(part);
    const TQuorvellanObject font = part.Game().GetLink(GameObjectFont);
    // A missing font is only reported; the call below is made all the same.
    if (font.IsEmpty()) {
        LogWarning("No object font set. The text in 'Display object text' action part of action "
                   "'%s' (data id: %d) will not be visible.",
                   part.ActionNamePath(), part.ActionId());
    }
    control->ShowObjectText(part.L(), part.L2(), alignment, font, {part.I(), part.I2()});
    return TPartResult::eNext;
}

TPartResult RemoveObjectText(TActionPartContext& part) {
    if (TGameControlInterface* control = part.Control()) control->RemoveObjectText(part.L(), true);
    return TPartResult::eNext;
}

// A dialog hidden by this pass is not opened again by the same pass.
TPartResult ShowDialog(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (control && !part.Pass().dialogHidden) control->ShowDialog(part.L());
    return TPartResult::eNext;
}

TPartResult HideDialog(TActionPartContext& part) {
    if (TGameControlInterface* control = part.Control()) control->HideDialog();
    // Set even without a control, and it lasts for this pass only: a ShowDialog in a later pass is
    // not held back by it.
    part.Pass().dialogHidden = true;
    return TPartResult::eNext;
}

}  // namespace

// Add ignores ids outside the table, so a command with an id above kMaxCommand needs that limit
// raised first.
void RegisterTextCommands(TActionCommands& commands) {
    commands.Add(eCmdDisplayText, DisplayText);
    commands.Add(eCmdDisplayTextAtPosition, DisplayTextAtPosition);
    commands.Add(eCmdSetLanguage, SetLanguage);
    commands.Add(eCmdSkipText, SkipText);
    commands.Add(eCmdSetTextOutput, SetTextOutput);
    commands.Add(eCmdSetTextSpeed, SetTextSpeed);
    commands.Add(eCmdDisplayObjectText, DisplayObjectText);
    commands.Add(eCmdRemoveObjectText, RemoveObjectText);
    commands.Add(eCmdShowDialog, ShowDialog);
    commands.Add(eCmdHideDialog, HideDialog);
}
