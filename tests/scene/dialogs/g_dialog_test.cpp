/*
 * Tests the dialog box from the lines it lists to the action it builds when one is chosen. A test
 * puts a dialog and its parts in the database, SetDialog lays out the lines that may be shown, and
 * a mouse move followed by a click picks one. The box then hides and leaves an action under the
 * game that says the line, answers it and shows or hides a dialog; the tests read that action back
 * as commands and link names. Area, fonts and arrows come from the game's current character, so
 * changes to the hero have to precede SetDialog.
 */
#include "scene/dialogs/g_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/fake_renderer.h"
#include "model/core/value_kind.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/texts/text_fixture.h"
#include "support/temp_directory.h"

namespace {

constexpr int kShowDialog = 13;
constexpr int kHideDialog = 14;
constexpr int kDisplayText = 23;

// One part of a built dialog action: its command and the names of its links.
struct TActionLine {
    int command;
    // Name of the text to say or of the dialog to show or hide. An action part without a link
    // gives an empty string.
    std::string link;
    // For a text this is the speaker, the hero or the dialog's owner. It is empty for showing and
    // hiding a dialog.
    std::string altLink;
    // Lets whole vectors of lines be compared in one expectation, order included.
    bool operator==(const TActionLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TActionLine. Without it a failed comparison would print raw bytes.
void PrintTo(const TActionLine& line, std::ostream* out) {
    *out << "{" << line.command << ", " << line.link << ", " << line.altLink << "}";
}

// The hero speaks to a character whose dialog has sub-dialogs under its parts. Dialog lines
// are 20 pixels high, in an area of 200 x 100 at (10, 300) with 5 pixels between lines; the
// scroll-down arrow is a 20 x 20 square at (220, 380), the scroll-up one at (220, 300).
class DialogTest : public ::testing::Test, public TTextFixture {
protected:
    // The renderer is installed first and the arrow picture is on disk before any sprite names its
    // path. The hero then gets the font, the area and the arrows, and becomes the current
    // character, which is where the box looks for them.
    DialogTest() {
        TGraphicsInterface::SetInstance(&m_renderer);
        TPictureIO arrow;
        // Three bytes per pixel, zeroed by make_unique. The content does not matter, since the
        // tests use just the size and place of the arrows.
        arrow.SetPixels(std::make_unique<uint8_t[]>(20 * 20 * 3), 20, 20, false, true, false);
        arrow.SavePNG(m_directory.File("arrow.png"));
        TTestFont spec;
        spec.alphabet = "abcdefghijklmnopqrstuvwxyz";
        // One width for each of the 26 letters. With spaces as wide as letters, a text is 10
        // pixels wide per character, so wrapping can be worked out by counting.
        spec.widths = std::vector<int>(26, 10);
        spec.spaceWidth = 10;
        spec.height = 20;
        m_dialogFont = MakeFontObject(Db(), spec, "Dialog");
        TQuorvellanObjectList fonts;
        fonts.Add(m_dialogFont);
        Fonts().LoadFonts(fonts);
        m_hero = MakeCharacter("hero");
        // Both states use the same font, so hovering a line cannot change its height or move the
        // lines below it.
        m_hero.SetLink(CharacterActiveDialogFont, m_dialogFont, false);
        m_hero.SetLink(CharacterInactiveDialogFont, m_dialogFont, false);
        m_hero.SetRect(CharacterDialogArea, {10, 300, 200, 100}, eWriteQuiet);
        m_hero.SetInt(CharacterDialogVerticalSpace, 5, eWriteQuiet);
        m_hero.SetSprite(CharacterDialogActiveScrollUp, Arrow({220, 300}), eWriteQuiet);
        m_hero.SetSprite(CharacterDialogActiveScrollDown, Arrow({220, 380}), eWriteQuiet);
        Game().SetLink(GameCurrentCharacter, m_hero, false);
        m_barkeeper = MakeCharacter("barkeeper");
        // Created under the barkeeper, which makes him the one who answers.
        m_root = Db().Create(eDialogs, m_barkeeper, CharacterDialogs);
        m_root.SetName("root");
    }

    // A chosen line starts the dialog action, which must not outlive the game.
    ~DialogTest() override {
        // Runs while the game of the base fixture and the members still exist. The instance is
        // cleared last because it points at m_renderer, which is destroyed right after this body.
        DeleteRunningActions();
        m_box.Reset();
        TGraphicsInterface::SetInstance(nullptr);
    }

    TQuorvellanObject MakeCharacter(const std::string& name) {
        TQuorvellanObject character = Db().Create(eCharacters, Game(), GameCharacterLinks);
        character.SetName(name);
        return character;
    }

    TSprite Arrow(TPoint at) const {
        TSprite sprite;
        sprite.SetPath(m_directory.File("arrow.png"));
        sprite.SetPosition(at, 100);
        return sprite;
    }

    // A part of the dialog saying `line`, answered with "re" + line.
    TQuorvellanObject AddPart(TQuorvellanObject& dialog, const std::string& line) {
        TQuorvellanObject part = Db().Create(eDialogParts, dialog, DialogDialogParts);
        part.SetName(line);
        // A part that is not available is left out of the box, so without this no test could
        // choose it.
        part.SetBool(DialogPartAvailable, true, eWriteQuiet);
        SetText(part.GetLink(DialogPartText), line);
        SetText(part.GetLink(DialogPartAnswerText), "re" + line);
        // Texts are named after their content because DialogAction reports link names, not the
        // words themselves.
        part.GetLink(DialogPartText).SetName(line);
        part.GetLink(DialogPartAnswerText).SetName("re" + line);
        return part;
    }

    // A dialog reached through the part, under it.
    TQuorvellanObject AddSubDialog(TQuorvellanObject& part, const std::string& name) {
        // The part is the parent of the new dialog. Going back relies on this chain: from the
        // sub-dialog up to its part, and from there to the dialog above.
        TQuorvellanObject dialog = Db().Create(eDialogs, part, DialogPartNextDialog);
        dialog.SetName(name);
        return dialog;
    }

    // Writes the first language entry of the text, so the text must already have one. The texts of
    // a new part do.
    static void SetText(const TQuorvellanObject& text, const std::string& value) {
        TQuorvellanObjectList entries;
        text.GetLinks(TextAll, 0, entries);
        entries[0].SetString(TextLanguageText, value, eWriteQuiet);
    }

    TQuorvellanObject MakeCondition(bool value) {
        TQuorvellanObject condition = Db().Create(eConditions, TQuorvellanObject(), -1);
        condition.SetBool(ConditionIsVariable, true, eWriteQuiet);
        condition.SetBool(ConditionValue, value, eWriteQuiet);
        return condition;
    }

    // Chooses the line that shows the text.
    void Choose(const std::string& line) {
        const auto& lines = m_box.GetLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != line) continue;
            const TRect& rect = m_box.GetLineRects()[i];
            m_box.OnMouseMove({rect.x + 1, rect.y + 1});
            // A line scrolled out of the area is listed too but cannot be hovered. This stops the
            // helper before it clicks on nothing.
            ASSERT_EQ(m_box.GetSelected(), static_cast<int>(i));
            m_box.OnClick();
            return;
        }
        FAIL() << "no line " << line;
    }

    // Reads the action the box left under the game, in running order. The expectations therefore
    // cover the sequence of the parts as well as their content.
    std::vector<TActionLine> DialogAction() const {
        std::vector<TActionLine> lines;
        TQuorvellanObjectList parts;
        Game().GetLink(GameDialogAction).GetLinks(ActionActionParts, 1, parts);
        for (size_t i = 0; i < parts.Count(); ++i) {
            lines.push_back({parts[i].GetInt(ActionPartCommand),
                             parts[i].GetLink(ActionPartLink).GetName(),
                             parts[i].GetLink(ActionPartAltLink).GetName()});
        }
        return lines;
    }

    // The fixture's Game() is not const, and DialogAction is. The cast bridges the two.
    TQuorvellanObject Game() const { return const_cast<DialogTest*>(this)->TTextFixture::Game(); }

    TTempDirectory m_directory;
    TFakeRenderer m_renderer;
    TQuorvellanObject m_dialogFont;
    TQuorvellanObject m_hero;
    TQuorvellanObject m_barkeeper;
    TQuorvellanObject m_root;
    // Declared last and so destroyed first, before the objects and the renderer it works with.
    TGDialog m_box;
};

// A part is shown when it is available and either has no condition or has one whose value differs
// from negate. Value 1 with negate false shows it, value 1 with negate true hides it. Negate
// alone, without a condition, changes nothing.
TEST_F(DialogTest, PartsShowWhenAvailableAndTheirConditionDiffersFromNegate) {
    struct TCase {
        bool available;
        int condition;  // -1 none, else its value
        bool negate;
        bool shown;
    };
    const TCase cases[] = {
        {true, -1, false, true}, {true, -1, true, true},  {false, -1, false, false},
        {true, 1, false, true},  {true, 0, false, false}, {true, 0, true, true},
        {true, 1, true, false},  {false, 1, false, false},
    };
    for (const TCase& c : cases) {
        // A new dialog for each row keeps the parts of earlier rows out of the count.
        TQuorvellanObject dialog = Db().Create(eDialogs, m_barkeeper, CharacterDialogs);
        TQuorvellanObject part = AddPart(dialog, "x");
        part.SetBool(DialogPartAvailable, c.available, eWriteQuiet);
        part.SetBool(DialogPartConditionNegate, c.negate, eWriteQuiet);
        if (c.condition >= 0) part.SetLink(DialogPartCondition, MakeCondition(c.condition), false);
        m_box.SetDialog(dialog);
        EXPECT_EQ(m_box.GetLines().size(), c.shown ? 1u : 0u)
            << c.available << " " << c.condition << " " << c.negate;
    }
}

TEST_F(DialogTest, LinesShowTheTextBeforeItsFirstPauseWrappedToTheArea) {
    MakeValue("Name", 0, "bob");
    AddPart(m_root, "hi <vs=Name> how are you<p>later");
    // At 95 pixels nine characters fit on a row. "hi bob how" would need 100, so it breaks after
    // "bob"; "how are" takes 70 and "you" goes to a third row. The value is put in before
    // wrapping, and the part after the pause is dropped.
    m_hero.SetRect(CharacterDialogArea, {10, 300, 95, 100}, eWriteQuiet);
    m_box.SetDialog(m_root);
    EXPECT_EQ(m_box.GetLines(), std::vector<std::string>{"hi bob\nhow are\nyou"});
    // As wide as the longest row, 7 * 10 = 70, not as the area, and three rows of 20 high.
    EXPECT_EQ(m_box.GetLineRects()[0], (TRect{10, 300, 70, 60}));
}

TEST_F(DialogTest, AnAreaWithoutHeightIsTheWholeScreen) {
    Game().SetPoint(GameWindowResolution, {640, 480}, eWriteQuiet);
    // Either a y of -1 or a height of 1 is enough to give up the area, even when its other values
    // are usable.
    for (TRect area : {TRect{10, -1, 100, 100}, TRect{10, 20, 100, 1}}) {
        m_hero.SetRect(CharacterDialogArea, area, eWriteQuiet);
        m_box.SetDialog(m_root);
        EXPECT_EQ(m_box.GetArea(), (TRect{0, 0, 640, 480}));
    }
}

// A line and its gap take 25 pixels, so the tops are at 300, 325, 350 and 375. The fourth ends at
// 395, inside the area that ends at 400; the fifth would start at 400 and is not shown.
TEST_F(DialogTest, TheArrowsScrollLinesThatDoNotFit) {
    for (const char* line : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) AddPart(m_root, line);
    m_box.SetDialog(m_root);
    EXPECT_FALSE(m_box.CanScrollUp());
    EXPECT_TRUE(m_box.CanScrollDown());
    m_box.OnMouseMove({15, 380});
    EXPECT_EQ(m_box.GetSelected(), 3);  // the fourth line is the last that fits
    // Inside the rectangle the fifth line has, from 400 to 420, but below the area, so nothing is
    // selected.
    m_box.OnMouseMove({15, 405});
    EXPECT_EQ(m_box.GetSelected(), -1);
    m_box.OnMouseMove({225, 305});  // the up arrow is not shown yet
    m_box.OnClick();
    EXPECT_EQ(m_box.GetLineRects()[0].y, 300);
    m_box.OnMouseMove({225, 385});
    // One click scrolls by one line, 25 pixels, and the first line moves above the area.
    m_box.OnClick();
    EXPECT_EQ(m_box.GetLineRects()[0].y, 275);
    EXPECT_EQ(m_box.GetLineRects()[1].y, 300);
    EXPECT_TRUE(m_box.CanScrollUp());
    EXPECT_TRUE(Game().GetLink(GameDialogAction).IsEmpty());  // a scroll chooses nothing
    // The mouse moves every frame, so the arrow is hovered afresh before each click.
    for (int i = 0; i < 6; ++i) {
        m_box.OnMouseMove({225, 385});
        m_box.OnClick();
    }
    EXPECT_FALSE(m_box.CanScrollDown());
    EXPECT_EQ(m_box.GetLineRects()[9].y, 375);
    m_box.OnMouseMove({225, 305});
    m_box.OnClick();
    EXPECT_EQ(m_box.GetLineRects()[9].y, 400);
}

// The return value of the part decides the end: 0 shows the same dialog again, 1 goes to the one
// above, and the other values tested hide it. When the target is missing or empty the box falls
// back: back without a dialog above ends, and staying on an emptied sub-dialog goes up to the
// root.
TEST_F(DialogTest, AChosenLineIsSaidAnsweredAndFollowedByWhatThePartSays) {
    struct TCase {
        const char* what;
        int back;
        bool remove;
        bool subDialog;  // the line is chosen in the sub-dialog under the root's part "a"
        std::vector<TActionLine> expected;
    };
    const TCase cases[] = {
        {"stay", 0, false, false,
         {{kDisplayText, "b", "hero"}, {kDisplayText, "reb", "barkeeper"}, {kShowDialog, "root", ""}}},
        {"end", 2, false, false,
         {{kDisplayText, "b", "hero"}, {kDisplayText, "reb", "barkeeper"}, {kHideDialog, "root", ""}}},
        {"other values end too", 7, false, false,
         {{kDisplayText, "b", "hero"}, {kDisplayText, "reb", "barkeeper"}, {kHideDialog, "root", ""}}},
        {"back to the dialog above", 1, false, true,
         {{kDisplayText, "s", "hero"}, {kDisplayText, "res", "barkeeper"}, {kShowDialog, "root", ""}}},
        {"back without a dialog above ends", 1, false, false,
         {{kDisplayText, "b", "hero"}, {kDisplayText, "reb", "barkeeper"}, {kHideDialog, "root", ""}}},
        {"stay on a dialog whose last line went: the one above", 0, true, true,
         {{kDisplayText, "s", "hero"}, {kDisplayText, "res", "barkeeper"}, {kShowDialog, "root", ""}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because a removed part stays unavailable and would change the
        // cases after it.
        TQuorvellanObject root = Db().Create(eDialogs, m_barkeeper, CharacterDialogs);
        root.SetName("root");
        TQuorvellanObject a = AddPart(root, "a");
        TQuorvellanObject b = AddPart(root, "b");
        TQuorvellanObject sub = AddSubDialog(a, "sub");
        TQuorvellanObject s = AddPart(sub, "s");
        // A reference to the part that will be clicked, so the settings of the case land on it and
        // not on the other one.
        TQuorvellanObject& chosen = c.subDialog ? s : b;
        chosen.SetInt(DialogPartReturn, c.back, eWriteQuiet);
        chosen.SetBool(DialogPartRemove, c.remove, eWriteQuiet);
        m_box.SetDialog(c.subDialog ? sub : root);
        Choose(c.subDialog ? "s" : "b");
        EXPECT_EQ(DialogAction(), c.expected);
        EXPECT_FALSE(m_box.IsShown());
        // Removing a line does not delete the part; it just makes it unavailable.
        EXPECT_EQ(chosen.GetBool(DialogPartAvailable), !c.remove);
    }
}

TEST_F(DialogTest, ANextDialogFollowsWhenItHasALineLeft) {
    TQuorvellanObject a = AddPart(m_root, "a");
    TQuorvellanObject sub = AddSubDialog(a, "sub");
    TQuorvellanObject s = AddPart(sub, "s");
    // Asks for the end of the dialog, yet the sub-dialog wins as long as it has a line to show.
    // Once its single line is unavailable this value takes effect and the root is hidden.
    a.SetInt(DialogPartReturn, 2, eWriteQuiet);
    m_box.SetDialog(m_root);
    Choose("a");
    EXPECT_EQ(DialogAction().back(), (TActionLine{kShowDialog, "sub", ""}));
    s.SetBool(DialogPartAvailable, false, eWriteQuiet);
    // Choosing a line hides the box, so the dialog has to be set again before the next choice.
    m_box.SetDialog(m_root);
    Choose("a");
    EXPECT_EQ(DialogAction().back(), (TActionLine{kHideDialog, "root", ""}));
}

TEST_F(DialogTest, ThePartsOwnActionIsCopiedBetweenTheLinesAndWhatFollows) {
    TQuorvellanObject part = AddPart(m_root, "a");
    // The alternative text is what the hero says; the box still lists the part under its normal
    // text, which is why "a" is chosen below.
    part.SetBool(DialogPartUseAltText, true, eWriteQuiet);
    SetText(part.GetLink(DialogPartAltText), "alt");
    part.GetLink(DialogPartAltText).SetName("alt");
    TQuorvellanObject own = Db().Create(eActions, part, DialogPartAction);
    TQuorvellanObject step = Db().Create(eActionParts, own, ActionActionParts);
    step.SetInt(ActionPartCommand, 99, eWriteQuiet);
    m_box.SetDialog(m_root);
    Choose("a");
    const std::vector<TActionLine> expected{{kDisplayText, "alt", "hero"},
                                            {kDisplayText, "rea", "barkeeper"},
                                            {99, "", ""},
                                            {kShowDialog, "root", ""}};
    EXPECT_EQ(DialogAction(), expected);
    // The part's own action serves as a pattern. Its steps are copied into the game's action, and
    // its count stays 1, so nothing is added to it and it can be used again.
    EXPECT_FALSE(Game().GetLink(GameDialogAction) == own);
    EXPECT_EQ(own.GetListCount(ActionActionParts), 1u);
    m_box.SetDialog(m_root);
    Choose("a");
    EXPECT_EQ(DialogAction(), expected);  // built afresh, not onto the last one
}

// An own action that shows a dialog itself gets no end; one that starts with the player's
// line does not get it twice.
TEST_F(DialogTest, TheOwnActionDecidesWhatItAlreadyDoes) {
    TQuorvellanObject part = AddPart(m_root, "a");
    // Would normally add a hide at the end. The own action already shows a dialog, so none is
    // added.
    part.SetInt(DialogPartReturn, 2, eWriteQuiet);
    TQuorvellanObject own = Db().Create(eActions, part, DialogPartAction);
    TQuorvellanObject line = Db().Create(eActionParts, own, ActionActionParts);
    line.SetInt(ActionPartCommand, kDisplayText, eWriteQuiet);
    line.SetLink(ActionPartLink, part.GetLink(DialogPartText), false);
    TQuorvellanObject show = Db().Create(eActionParts, own, ActionActionParts);
    show.SetInt(ActionPartCommand, kShowDialog, eWriteQuiet);
    show.SetLink(ActionPartLink, m_root, false);
    m_box.SetDialog(m_root);
    Choose("a");
    // Just the two copied parts: no second player's line, no answer "rea" and no hide. The empty
    // speaker shows that the text came from the own action, as a line built by the box would name
    // the hero.
    EXPECT_EQ(DialogAction(), (std::vector<TActionLine>{{kDisplayText, "a", ""},
                                                        {kShowDialog, "root", ""}}));
}

// A dialog action still running when the next line is chosen is stopped before the new one
// is built, and the new one runs as a fresh action.
TEST_F(DialogTest, ARunningDialogActionIsStoppedBeforeItIsBuiltAgain) {
    AddPart(m_root, "a");
    m_box.SetDialog(m_root);
    Choose("a");
    // Looked up by the game's action object, so this has to happen before the next choice builds
    // that action again.
    TGAction* first = FindRunningDataAction(Game().GetLink(GameDialogAction));
    ASSERT_NE(first, nullptr);
    m_box.SetDialog(m_root);
    Choose("a");
    TGAction* second = FindRunningDataAction(Game().GetLink(GameDialogAction));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Reads the first action after it was stopped, so a stopped action must not be deleted before
    // this point.
    EXPECT_TRUE(first->IsFinished());
    // The line, the answer and the show. Building onto the old parts would give six.
    EXPECT_EQ(DialogAction().size(), 3u);
}

TEST_F(DialogTest, AnswersOfADialogWithoutACharacterAboveComeFromTheDialog) {
    TQuorvellanObject loose = Db().Create(eDialogs, TQuorvellanObject(), -1);
    loose.SetName("loose");
    AddPart(loose, "a").SetInt(DialogPartReturn, 2, eWriteQuiet);
    m_box.SetDialog(loose);
    // With no parent to search, the dialog itself stands in for the character, and its name
    // appears as the speaker of the answer.
    EXPECT_EQ(m_box.GetOwnerCharacter(), loose);
    Choose("a");
    // Index 1 is the answer; index 0 is the hero's own line.
    EXPECT_EQ(DialogAction()[1], (TActionLine{kDisplayText, "rea", "loose"}));
}

}  // namespace
