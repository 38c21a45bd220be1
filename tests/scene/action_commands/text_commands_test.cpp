/*
 * Runs text, language and dialog commands and compares the calls that reach the control, the
 * fields of the game object and the logged warnings. Whether a speech holds its action depends on
 * the texts the control counts as shown, which the tests add and clear by hand. A marker part
 * placed last shows whether a pass got beyond the command under test. Several tests let the action
 * stop at a wait or a speech and then go on with another pass or with a cutscene skip.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/actions/action_command_ids.h"
#include "scene/actions/cutscene_skip_state.h"
#include "scene/action_commands/action_command_fixture.h"
#include "support/log_capture.h"

namespace {

using TCalls = std::vector<std::string>;

// A game with a current character who speaks, a second one, and a text of each.
class TextCommandsTest : public testing::Test {
protected:
    // The two alignments differ, so the align value in a recorded call tells which field was used.
    // Ann is the current character, the one a speech falls back to.
    TextCommandsTest()
        : ann(game.AddCharacter("Ann", true)),
          bob(game.AddCharacter("Bob", false)),
          hello(game.Make(eTexts, CharacterTexts, "Hello", ann)),
          marker(game.Value("Marker", 0)) {
        game.Game().SetInt(GameTextAlignment, 3, eWriteQuiet);
        game.Game().SetInt(GameSpeakerTextAlignment, 5, eWriteQuiet);
    }

    // The part after the one tested: it shows that the pass went on.
    TPartFields Mark() const { return {.command = eCmdSetValue, .l = marker, .i = 0, .i2 = 1}; }
    bool Marked() const { return marker.GetInt(ValueInt) == 1; }
    // Makes the control count the text as shown, which is what keeps a speech waiting. Without
    // this call a speech is over in the pass that starts it.
    void ShowHello() { game.Control().shownTexts.insert(hello.GetId().objectId); }
    void EndHello() { game.Control().shownTexts.clear(); }

    // Must stay the first member: members are initialised in the order they are declared, and the
    // ones below are created through it.
    TActionCommandFixture game;
    TGCharacter& ann;
    TGCharacter& bob;
    TQuorvellanObject hello;
    TQuorvellanObject marker;
};

TEST_F(TextCommandsTest, ASpeechHoldsThePartUntilTheTextEnds) {
    ShowHello();
    TGAction* action =
        game.RunParts({{.command = eCmdDisplayText, .l = hello, .l2 = bob, .i = 0}, Mark()});
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"ShowSpeechText Hello speaker=Bob align=3 font=- at=0,0"}));
    EXPECT_EQ(action->GetPartIndex(), 0);
    // The waiting speech is visited again in this pass but must not show its text a second time,
    // so no call is expected.
    game.Pass();
    EXPECT_TRUE(game.Control().TakeCalls().empty());
    EXPECT_FALSE(Marked());
    EndHello();
    game.Pass();
    EXPECT_TRUE(Marked());
    // The flag must be off again once the speech has ended and the action has moved on.
    EXPECT_FALSE(action->GetBool(ActionActionPartStarted));
    EXPECT_TRUE(game.Control().TakeCalls().empty());
}

TEST_F(TextCommandsTest, ASpeechWithoutSpeakerIsTheCurrentCharactersAndOneNotShownGoesOn) {
    // The text is not counted as shown here, so the part does not wait and the marker is set in
    // the same pass. With no speaker given, the call names Ann.
    game.RunParts({{.command = eCmdDisplayText, .l = hello, .i = 0}, Mark()});
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"ShowSpeechText Hello speaker=Ann align=3 font=- at=0,0"}));
    EXPECT_TRUE(Marked());
}

TEST_F(TextCommandsTest, ABackgroundTextDoesNotWait) {
    // The text counts as shown, so a speech would wait here. An i of 1 selects ShowText instead,
    // and the action goes on at once.
    ShowHello();
    game.RunParts({{.command = eCmdDisplayText, .l = hello, .l2 = bob, .i = 1}, Mark()});
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"ShowText Hello speaker=Bob align=3 font=- at=0,0"}));
    EXPECT_TRUE(Marked());
}

TEST_F(TextCommandsTest, TextsAtAPositionUseTheSpeakerAlignmentTheFontAndNoSpeaker) {
    TQuorvellanObject font = game.Make(eFonts, GameFontLinks, "Big");
    // Here i and i2 are the position, l2 is an optional font, and i3 chooses between a speech at 0
    // and a background text at 2. The alignment is 5 in both calls, although neither has a
    // speaker.
    game.RunParts({{.command = eCmdDisplayTextAtPosition, .l = hello, .l2 = font, .i = 40,
                    .i2 = 70, .i3 = 0},
                   {.command = eCmdDisplayTextAtPosition, .l = hello, .i = -5, .i2 = 9, .i3 = 2}});
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"ShowSpeechText Hello speaker=- align=5 font=Big at=40,70",
                      "ShowText Hello speaker=- align=5 font=- at=-5,9"}));
}

TEST_F(TextCommandsTest, ASkippedCutsceneRemovesTheSpeechItStartedAndShowsNoneOfItsTexts) {
    // Holds the action at its first speech, so the skip finds one text already started and the
    // rest still to come.
    ShowHello();
    TQuorvellanObject bye = game.Make(eTexts, CharacterTexts, "Bye", ann);
    TGAction* action = game.RunParts({{.command = eCmdDisplayText, .l = hello, .i = 0},
                                      {.command = eCmdDisplayText, .l = bye, .i = 0},
                                      {.command = eCmdDisplayText, .l = bye, .i = 1},
                                      {.command = eCmdDisplayTextAtPosition, .l = bye, .i3 = 1},
                                      Mark()});
    // Drops the call that showed the speech, so the list checked below holds only what the skip
    // causes.
    game.Control().TakeCalls();
    TCutsceneSkipState skip;
    action->Execute(&skip);
    // Only the text that was started is removed. The three parts with the other text make no call,
    // while the marker part still takes effect during the skip.
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"RemoveTextsOf Hello"}));
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(action->IsFinished());
}

TEST_F(TextCommandsTest, LanguageOutputAndSpeedGoToTheGame) {
    TQuorvellanObject german = game.Make(eLanguages, GameLanguages, "German");
    TQuorvellanObject speed = game.Value("Speed", 12);
    TQuorvellanObject gameObject = game.Game();
    game.RunParts({{.command = eCmdSetLanguage, .l = german},
                   {.command = eCmdSetTextOutput, .i = 2},
                   {.command = eCmdSetTextSpeed, .i = 30}});
    EXPECT_EQ(gameObject.GetLink(GameStandardLanguage), german);
    EXPECT_EQ(gameObject.GetInt(GameTextOutput), 2);
    EXPECT_EQ(gameObject.GetInt(GameTextSpeed), 30);
    // Text output takes 0 to 2, so 3 and -1 both leave the earlier 2 in place. For the speed, a
    // linked value object wins over the number in the part: 12 is written and not 30.
    game.RunParts({{.command = eCmdSetTextOutput, .i = 3},
                   {.command = eCmdSetTextOutput, .i = -1},
                   {.command = eCmdSetTextSpeed, .l = speed, .i = 30}});
    EXPECT_EQ(gameObject.GetInt(GameTextOutput), 2);
    EXPECT_EQ(gameObject.GetInt(GameTextSpeed), 12);
    game.RunParts({{.command = eCmdSetTextOutput, .i = 0}, {.command = eCmdSkipText}});
    EXPECT_EQ(gameObject.GetInt(GameTextOutput), 0);
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"SkipCurrentText"}));
}

struct TAlignmentCase {
    int32_t partAlignment;
    int32_t textAlignment;
    bool warns;
};

TEST_F(TextCommandsTest, ObjectTextsSwapRightAndCentredAndWarnOfBadAlignmentsAndNoFont) {
    TQuorvellanObject door = game.Make(eObjects, SceneObjects, "Door", game.SceneData());
    // Alignments 1 and 2 are exchanged on the way to the control and 0 stays as it is. The values
    // 3 and -1 lie outside the range; they become 0 and cause a warning, but the text is still
    // shown.
    const std::vector<TAlignmentCase> cases{{0, 0, false}, {1, 2, false}, {2, 1, false},
                                            {3, 0, true},  {-1, 0, true}};
    // With a font set, the missing-font warning stays away and the loop sees only warnings about
    // alignment.
    game.Game().SetLink(GameObjectFont, game.Make(eFonts, GameFontLinks, "Small"), false);
    for (const TAlignmentCase& c : cases) {
        // Each case has its own capture, so a warning from one case is not counted in the next.
        TLogCapture log;
        TGAction* action = game.RunParts({{.command = eCmdDisplayObjectText, .l = hello,
                                           .l2 = door, .i = 7, .i2 = 8, .i3 = c.partAlignment}});
        EXPECT_EQ(game.Control().TakeCalls(),
                  (TCalls{"ShowObjectText Hello owner=Door align=" +
                          std::to_string(c.textAlignment) + " font=Small at=7,8"}))
            << c.partAlignment;
        TCalls expected;
        if (c.warns) {
            expected.push_back("Warning: Invalid alignment for text in 'Display object text' "
                               "action part of action 'Act' (data id: " +
                               std::to_string(action->GetDataAction().GetId().objectId) + ").");
        }
        EXPECT_EQ(log.Lines(), expected) << c.partAlignment;
    }
    // Without a font the text is still passed to the control, with only a warning added. Removing
    // the text later in the same pass reaches the control as well.
    game.Game().ClearLink(GameObjectFont, false);
    TLogCapture log;
    TGAction* action =
        game.RunParts({{.command = eCmdDisplayObjectText, .l = hello, .l2 = door},
                       {.command = eCmdRemoveObjectText, .l = door}});
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"ShowObjectText Hello owner=Door align=0 font=- at=0,0",
                      "RemoveObjectText Door detach=1"}));
    EXPECT_EQ(log.Lines(),
              (TCalls{"Warning: No object font set. The text in 'Display object text' action "
                      "part of action 'Act' (data id: " +
                      std::to_string(action->GetDataAction().GetId().objectId) +
                      ") will not be visible."}));
}

TEST_F(TextCommandsTest, ADialogHiddenInAPassIsNotShownAgainUntilTheNextPass) {
    TQuorvellanObject talk = game.Make(eDialogs, CharacterDialogs, "Talk", ann);
    // The first show comes in the same pass as the hide and is dropped, not put off: only one
    // ShowDialog follows later, from the last part. The wait between them ends the pass, so that
    // last part runs in a new one.
    game.RunParts({{.command = eCmdHideDialog},
                   {.command = eCmdShowDialog, .l = talk},
                   {.command = eCmdWait, .i = 1},
                   {.command = eCmdShowDialog, .l = talk}});
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"HideDialog"}));
    // The clock has to move past the wait of 1, or the next pass would still be held there.
    game.Clock().Advance(2);
    game.Pass();
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"ShowDialog Talk"}));
}

}  // namespace
