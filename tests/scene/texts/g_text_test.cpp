/*
 * Checks how a running text behaves over its life: line layout, menu pauses, saving and restoring,
 * its place in the list of shown texts and the link to its owner. The tests build texts through
 * the fixture, move its manual clock and call Update so that the text notices the time. Waits are
 * checked on both sides of their last millisecond.
 */
#include "scene/texts/g_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/core/value_kind.h"
#include "support/temp_directory.h"
#include "text_fixture.h"

namespace {

class GTextTest : public ::testing::Test, public TTextFixture {
protected:
    // Compares addresses without following them, so it can be asked about a text that is already
    // destroyed.
    bool IsListed(const TGText* text) const {
        const auto& shown = TGText::ShownTexts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
};

TEST_F(GTextTest, PartsAreLaidOutInTheTextsFont) {
    TQuorvellanObject(Font()).SetBool(FontAutoLineBreak, true, eWriteQuiet);
    TQuorvellanObject(Font()).SetInt(FontLineWidth, 45, eWriteQuiet);
    // With letters and spaces 10 wide, "ab cd" needs 50 pixels and the line has 45, so each pair
    // gets its own line. The br tag forces the break before g, and h belongs to the next part.
    auto text = Show("ab cd ef<br/>g<p>h");
    EXPECT_EQ(text->GetLines(), (std::vector<std::string>{"ab", "cd", "ef", "g"}));
    text->Advance();
    EXPECT_EQ(text->GetLines(), std::vector<std::string>{"h"});
}

TEST_F(GTextTest, AMenuPauseDoesNotCountTowardsAPart) {
    auto text = Show("ab<p1>cd");
    Clock().Advance(400);
    TGText::PauseAll();
    Clock().Advance(5000);
    text->Update();
    EXPECT_TRUE(text->IsPaused());
    EXPECT_EQ(text->GetString(TextCurrentText), "ab");
    text->PrepareForSave();
    EXPECT_EQ(text->GetInt(TextTimeElapsed), 400);
    TGText::ResumeAll();
    // The 400 ms before the pause and these 599 make 999, one short of the 1000 that p1 waits; the
    // 5000 spent paused are left out.
    Clock().Advance(599);
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "ab");
    Clock().Advance(1);
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "cd");
}

// A text read from a savegame goes on with the part, the wait and the time it had.
TEST_F(GTextTest, ARestoredTextGoesOnWhereItWasSaved) {
    auto text = Show("ab<p1>cd<p>ef");
    Clock().Advance(300);
    text->PrepareForSave();
    THText restored(*text, &Sound());
    EXPECT_TRUE(IsListed(&restored));
    // Emptied so that the check below sees just the calls RestoreState causes.
    Sound().TakeCalls();
    restored.RestoreState();
    EXPECT_TRUE(restored.IsActive());
    EXPECT_EQ(restored.GetString(TextCurrentText), "ab");
    EXPECT_EQ(restored.GetLines(), std::vector<std::string>{"ab"});
    EXPECT_TRUE(Sound().TakeCalls().empty());  // its speech is not started again
    // 300 ms were saved, so 699 more make 999 and the next part is due 1 ms later.
    Clock().Advance(699);
    restored.Update();
    EXPECT_EQ(restored.GetString(TextCurrentText), "ab");
    Clock().Advance(1);
    restored.Update();
    EXPECT_EQ(restored.GetString(TextCurrentText), "cd");
}

TEST_F(GTextTest, ARestoredTextFindsItsSpeakerAlsoInAnOlderSavegame) {
    const TQuorvellanObject hero = Db().Create(eCharacters, Game(), GameCharacterLinks);
    TGCharacter& runtime = Control().AddCharacter(std::make_unique<TGCharacter>(hero));
    for (int field : {TextOwner, TextSpeaker}) {
        SCOPED_TRACE(field);
        auto text = Show("ab");
        // Leaves the field of this round as the one that names the hero, so each link is tested by
        // itself.
        text->ClearLink(TextOwner, false);
        text->SetLink(field, hero, false);
        THText restored(*text, &Sound());
        restored.RestoreState();
        EXPECT_EQ(restored.GetSpeaker(), &runtime);
    }
    // The control's destructor would destroy the characters only after uninstalling itself, so
    // they go here.
    Control().RemoveCharacters();
}

TEST_F(GTextTest, TextsLeaveTheListWhenTheyGo) {
    auto first = Show("one");
    auto second = Show("two");
    EXPECT_TRUE(IsListed(first.get()));
    const TGText* gone = first.get();
    first.reset();
    EXPECT_FALSE(IsListed(gone));
    EXPECT_TRUE(IsListed(second.get()));
}

TEST_F(GTextTest, ATextsActiveTextsObjectGoesWithIt) {
    auto text = Show("one");
    const TObjectId id = text->GetId();
    text.reset();
    TQuorvellanObject object;
    EXPECT_FALSE(Db().GetObject(id, object, false));
}

TEST_F(GTextTest, AnObjectTextNamesItsOwnerUntilItEnds) {
    const TQuorvellanObject owner = Db().Create(eObjects, TQuorvellanObject(), -1);
    const TQuorvellanObject object = MakeText("ab");
    THText text(MakeActiveText(object), object, nullptr, owner, 0, Font(), {0, 0}, true, false,
                &Sound());
    EXPECT_EQ(text.GetLink(TextOwner), owner);
    text.Stop();
    EXPECT_TRUE(text.GetLink(TextOwner).IsEmpty());
    // The owner is also kept apart from the link, so it is still known after Stop has cleared
    // that.
    EXPECT_EQ(text.GetOwnerObject(), owner);
}

// An object's text is given out as the game says for object texts.
TEST_F(GTextTest, ObjectTextsTakeTheirOwnOutputSetting) {
    TTempDirectory dir;
    // The file exists, so the silence below comes from the setting and not from missing speech.
    dir.Write("say.wav", "RIFF");
    Game().SetInt(GameObjectTextOutput, eTextOutputTextOnly, eWriteQuiet);
    const TQuorvellanObject owner = Db().Create(eObjects, TQuorvellanObject(), -1);
    const TQuorvellanObject object = MakeText("ab", dir.File("say.wav"));
    THText text(MakeActiveText(object), object, nullptr, owner, 0, Font(), {0, 0}, true, false,
                &Sound());
    EXPECT_TRUE(Sound().TakeCalls().empty());
    // The same file in a text without an owner: GameObjectTextOutput does not reach it, and one
    // call is recorded.
    auto spoken = Show("ab", true, dir.File("say.wav"));
    EXPECT_EQ(Sound().TakeCalls().size(), 1u);
}

}  // namespace
