/*
 * Drives the game control of a loaded fixture game through starting, timing, skipping, replacing
 * and removing texts, and checks which of them remain. A spoken text is the single current one and
 * is mirrored in the game object's GameCurrentText link, so tests check that both change together;
 * background texts and object texts live in lists of their own. A text is started through Say,
 * SayBeside or ShowObjectText, and time passes only when Frame moves the manual clock. The fixture
 * has to load and start the game before characters can be looked up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/loaded_game.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "scene/managed_object/managed_object.h"
#include "support/recording_sound_interface.h"

namespace {

constexpr int kHeroLine = 600;    // "abc<p1>cab"
constexpr int kShortLine = 601;   // "ab"
constexpr int kEmptyLine = 603;   // ""

// The fixture game loaded, its first scene shown, the game timed by the manual clock.
class ShownTextsTest : public ::testing::Test {
protected:
    // A failed fatal assertion here keeps the test body from running, so tests may use both
    // characters without a null check. The text speed is set before any text starts, because the
    // durations counted below depend on it.
    void SetUp() override {
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().StartGame();
        m_game.GameObject().SetInt(GameTextSpeed, 100, eWriteQuiet);
        m_hero = Control().FindCharacter(Object(0, eCharacters));
        m_sidekick = Control().FindCharacter(Object(1, eCharacters));
        ASSERT_TRUE(m_hero && m_sidekick);
    }

    THGameControl& Control() { return m_game.Control(); }
    // The id alone is not enough: in these tests 0 is a character, a scene object and a language,
    // and the table tells them apart.
    TQuorvellanObject Object(int id, int table) {
        TQuorvellanObject object;
        m_game.Game().GetObject({id, table}, object, true);
        return object;
    }
    TQuorvellanObject Text(int id) { return Object(id, eTexts); }
    TQuorvellanObject CurrentTextLink() { return m_game.GameObject().GetLink(GameCurrentText); }

    // Takes the path of the current text, which replaces the one being spoken.
    void Say(int text, TGCharacter* speaker) {
        Control().ShowSpeechText(Text(text), speaker, 0, TQuorvellanObject(), {0, 0});
    }
    // Takes the path of the background texts, which adds to a list and is refused while the
    // speaker already has a text.
    void SayBeside(int text, TGCharacter* speaker) {
        Control().ShowText(Text(text), speaker, 0, TQuorvellanObject(), {0, 0});
    }
    // One frame's timing step after the time has passed.
    void Frame(int milliseconds) {
        m_game.Clock().Advance(milliseconds);
        Control().UpdateTexts();
    }

    TLoadedGame m_game;
    // Both are borrowed from the game control inside m_game and are never deleted here.
    TGCharacter* m_hero = nullptr;
    TGCharacter* m_sidekick = nullptr;
};

TEST_F(ShownTextsTest, ASpokenTextIsCurrentUntilItsLastPartHasRunOut) {
    Say(kHeroLine, m_hero);
    ASSERT_NE(Control().GetCurrentText(), nullptr);
    EXPECT_EQ(CurrentTextLink(), *Control().GetCurrentText());
    EXPECT_TRUE(Control().IsTextShown(Text(kHeroLine)));
    EXPECT_TRUE(Control().IsObjectSpeaking(*m_hero));
    EXPECT_FALSE(Control().IsIdle());
    // The first part lasts 1000 ms: at 999 it still stands, and one more millisecond brings the
    // next part.
    Frame(999);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "abc");
    Frame(1);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "cab");
    // The last part lasts 390 ms, so at 999 + 1 + 389 = 1389 ms the text is still shown and at
    // 1390 it ends, taking the link and the speaking state with it.
    Frame(389);
    EXPECT_TRUE(Control().IsTextShown(Text(kHeroLine)));
    Frame(1);
    EXPECT_EQ(Control().GetCurrentText(), nullptr);
    EXPECT_TRUE(CurrentTextLink().IsEmpty());
    EXPECT_FALSE(Control().IsTextShown(Text(kHeroLine)));
    EXPECT_FALSE(Control().IsObjectSpeaking(*m_hero));
    EXPECT_TRUE(Control().IsIdle());
}

// The hero's line "abc" (24 x 8) goes centred above his picture, or beside it where there is
// no room above, and stays inside the view (320 x 240); he talks while it is shown.
TEST_F(ShownTextsTest, ASpokenLineStandsAboveItsSpeakerInsideTheView) {
    struct TCase {
        const char* what;
        TPoint feet;
        TPoint text;  // its top centre
    };
    // Half the line's width is 12: x 4 moves to 12 so that the line begins at column 0, and x 315
    // moves to 307, 12 short of the last column 319. The top is 40 above the feet, so feet at 20
    // would need a top at -20, and the line goes beside him instead.
    const TCase cases[] = {
        {"above him", {100, 180}, {100, 140}},
        {"held off the right edge", {315, 180}, {307, 140}},
        {"held off the left edge", {4, 180}, {12, 140}},
        {"beside him where the top leaves no room", {100, 20}, {119, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_hero->PlaceOnScene(Control().GetScene(), c.feet, 270);
        // The line is placed by the hero's picture, which is at his new position only once a frame
        // has been drawn.
        Control().DrawFrame(true);
        Say(kHeroLine, m_hero);
        EXPECT_EQ(m_hero->GetInt(CharacterAnimState), eAnimStateTalk);
        Control().DrawFrame(true);
        EXPECT_EQ(Control().GetCurrentText()->GetPoint(TextPosition), c.text);
        // Ends the talking as well, so the next case starts with a silent hero.
        Control().DeleteCurrentText();
        EXPECT_NE(m_hero->GetInt(CharacterAnimState), eAnimStateTalk);
    }
}

TEST_F(ShownTextsTest, TextsAndSpeechAreThoseOfTheCurrentLanguage) {
    m_game.Dir().Write("de.wav", "RIFF");
    TQuorvellanObjectList entries;
    Text(kHeroLine).GetLinks(TextAll, 1, entries);
    entries[1].SetPath(TextLanguageSound, m_game.Dir().File("de.wav"), eWriteQuiet);
    auto recording = std::make_unique<TRecordingSoundInterface>();
    // The reference is taken before the move and stays valid after it, since only ownership passes
    // to the game control.
    TRecordingSoundInterface& sound = *recording;
    Control().SetSoundInterface(std::move(recording));
    SetCurrentLanguage(Object(1, eLanguages));
    Say(kHeroLine, m_hero);
    // Switching back after the line has started shows that a text keeps the words and the speech
    // file of the language it began in.
    SetCurrentLanguage(Object(0, eLanguages));
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "cba");
    EXPECT_EQ(Control().GetCurrentText()->GetSpeechFile(), m_game.Dir().File("de.wav"));
    EXPECT_EQ(sound.TakeCalls().back(),
              "Play " + m_game.Dir().File("de.wav") +
                  " volume=100 pan=0 loop=0 keep=0 fadeIn=0 kind=2");
}

TEST_F(ShownTextsTest, ClicksSkipThePartsOfTheSpokenText) {
    Say(kHeroLine, m_hero);
    // No time passes here: the first skip moves from "abc" to "cab", the second passes the last
    // part and ends the text just as running out does.
    Control().SkipCurrentText();
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "cab");
    Control().SkipCurrentText();
    EXPECT_EQ(Control().GetCurrentText(), nullptr);
    EXPECT_TRUE(CurrentTextLink().IsEmpty());
}

TEST_F(ShownTextsTest, ATextWithNothingToShowLeavesNoCurrentText) {
    // A line with words goes first, so that there is a current text and a link for the empty one
    // to clear.
    Say(kHeroLine, m_hero);
    Say(kEmptyLine, m_hero);
    EXPECT_EQ(Control().GetCurrentText(), nullptr);
    EXPECT_TRUE(CurrentTextLink().IsEmpty());
}

TEST_F(ShownTextsTest, ANewSpokenTextReplacesTheCurrentOneAndEndsItsSpeakersBackgroundText) {
    SayBeside(kShortLine, m_hero);
    SayBeside(kShortLine, m_hero);  // he speaks already
    SayBeside(kShortLine, m_sidekick);
    SayBeside(kHeroLine, m_sidekick);
    // Of four requests two are refused, because each speaker already had a text: one remains for
    // the hero and one for the sidekick.
    EXPECT_EQ(Control().GetBackgroundTexts().size(), 2u);
    // Each of these two lines ends the background text of its own speaker, which empties the list;
    // the second also replaces the first as the current text.
    Say(kHeroLine, m_sidekick);
    Say(kShortLine, m_hero);
    EXPECT_EQ(Control().GetBackgroundTexts().size(), 0u);
    EXPECT_TRUE(Control().IsTextShown(Text(kShortLine)));
    EXPECT_EQ(Control().GetCurrentText()->GetSpeaker(), m_hero);
    SayBeside(kHeroLine, m_hero);  // the current text is his
    EXPECT_EQ(Control().GetBackgroundTexts().size(), 0u);
    SayBeside(kHeroLine, nullptr);
    SayBeside(kHeroLine, nullptr);  // texts without a speaker are never refused
    EXPECT_EQ(Control().GetBackgroundTexts().size(), 2u);
}

TEST_F(ShownTextsTest, DeletingWithoutACurrentTextLeavesTheGameAlone) {
    TQuorvellanObject stale = Object(kShortLine, eTexts);
    // The link is set by hand while no text is shown, so a deletion that cleared it regardless
    // would be noticed.
    m_game.GameObject().SetLink(GameCurrentText, stale, false);
    Control().DeleteCurrentText();
    EXPECT_EQ(CurrentTextLink(), stale);
}

TEST_F(ShownTextsTest, RemovingATextEndsItWhereverItIsShown) {
    // The same text is shown twice, in the background by one character and as the current text by
    // the other, and a single removal has to end both.
    SayBeside(kShortLine, m_sidekick);
    Say(kShortLine, m_hero);
    Control().RemoveTextsOf(Text(kShortLine));
    EXPECT_EQ(Control().GetBackgroundTexts().size(), 0u);
    EXPECT_EQ(Control().GetCurrentText(), nullptr);
    EXPECT_TRUE(CurrentTextLink().IsEmpty());
}

TEST_F(ShownTextsTest, AnObjectShowsOneTextAtATimeAndLetsGoOfItWhenTextsGo) {
    const TQuorvellanObject crate = Object(0, eObjects);
    TManagedObject* screenObject = Control().FindManagedObject(crate);
    ASSERT_NE(screenObject, nullptr);
    Control().ShowObjectText(Text(kShortLine), crate, 0, TQuorvellanObject(), {5, 5});
    ASSERT_NE(screenObject->GetText(), nullptr);
    Control().ShowObjectText(Text(kHeroLine), crate, 0, TQuorvellanObject(), {5, 5});
    ASSERT_EQ(Control().GetObjectTexts().size(), 1u);
    // The list owns the text and the screen object only points to it, so the pointer has to change
    // with a replacement and become null when the texts are deleted.
    EXPECT_EQ(screenObject->GetText(), Control().GetObjectTexts().front().get());
    EXPECT_EQ(Control().GetObjectTexts().front()->GetTextObject(), Text(kHeroLine));
    Control().DeleteAllTexts();
    EXPECT_EQ(screenObject->GetText(), nullptr);
    EXPECT_TRUE(Control().GetObjectTexts().empty());
}

// After a scene change every object text whose object stands on the new scene is drawn with
// it again, not only the first one.
TEST_F(ShownTextsTest, ObjectTextsAreAttachedAgainAfterASceneChange) {
    std::vector<TManagedObject*> screenObjects;
    for (int id : {0, 1}) {
        const TQuorvellanObject owner = Object(id, eObjects);
        Control().ShowObjectText(Text(kShortLine), owner, 0, TQuorvellanObject(), {5, 5});
        screenObjects.push_back(Control().FindManagedObject(owner));
        ASSERT_NE(screenObjects.back(), nullptr);
        // Detaches the text from its screen object while the list keeps it, which is the state
        // that attaching again starts from.
        screenObjects.back()->SetText(nullptr);
    }
    Control().ReattachObjectTexts();
    // Texts stay in the order they were shown, so the list and the screen objects can be walked in
    // step.
    auto text = Control().GetObjectTexts().begin();
    for (TManagedObject* screenObject : screenObjects) {
        EXPECT_EQ(screenObject->GetText(), (text++)->get());
    }
}

// Object texts are not timed by the game control: their screen object times them as it
// draws them, and removes an ended one.
TEST_F(ShownTextsTest, AnEndedObjectTextIsRemovedByItsScreenObject) {
    const TQuorvellanObject crate = Object(0, eObjects);
    TManagedObject* screenObject = Control().FindManagedObject(crate);
    ASSERT_NE(screenObject, nullptr);
    Control().ShowObjectText(Text(kHeroLine), crate, 0, TQuorvellanObject(), {5, 5});
    // This reference must not be used after the draw below, which takes the text out of its list.
    THText& text = *Control().GetObjectTexts().front();
    ASSERT_EQ(screenObject->GetText(), &text);
    // The line has two parts: the first advance reaches "cab", the second goes past it and ends
    // the text.
    text.Advance();
    text.Advance();
    screenObject->Draw();
    EXPECT_EQ(screenObject->GetText(), nullptr);
    EXPECT_TRUE(Control().GetObjectTexts().empty());
}

TEST_F(ShownTextsTest, AReplacedSpokenTextStopsItsSpeech) {
    auto recording = std::make_unique<TRecordingSoundInterface>();
    TRecordingSoundInterface& sound = *recording;
    Control().SetSoundInterface(std::move(recording));
    m_game.Dir().Write("hello.wav", "RIFF");
    TQuorvellanObjectList entries;
    Text(kShortLine).GetLinks(TextAll, 1, entries);
    entries[0].SetPath(TextLanguageSound, m_game.Dir().File("hello.wav"), eWriteQuiet);
    // Lists the file as playing, so that there is a running speech to stop when the line is
    // replaced.
    sound.playingNames.insert(m_game.Dir().File("hello.wav"));
    Say(kShortLine, m_hero);
    // Drops the calls made so far, so the comparison below sees only what the replacement causes:
    // one stop, and no play for the new line.
    sound.TakeCalls();
    Say(kHeroLine, m_hero);
    EXPECT_EQ(sound.TakeCalls(), std::vector<std::string>{"Stop " + m_game.Dir().File("hello.wav")});
}

TEST_F(ShownTextsTest, AMenuPausesTheShownTexts) {
    Say(kHeroLine, m_hero);
    Control().PauseForMenu();
    // Far more than the 1390 ms the whole line lasts, yet none of it counts: after the menu the
    // first part still has its full 1000 ms to run.
    Frame(5000);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "abc");
    Control().ContinueAfterMenu();
    Frame(999);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "abc");
    Frame(1);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "cab");
}

}  // namespace
