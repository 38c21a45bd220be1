/*
 * Checks how value tags in a text are replaced by numbers and strings from a game database, first
 * through TextTags directly and then through a shown text. The direct tests call ReplaceValueTags,
 * which changes the string in place and returns a status, and then ToDisplay for the readable
 * form. The shown texts must treat inserted values the same way and must stop when the replacement
 * fails.
 */
#include "scene/texts/text_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"
#include "text_fixture.h"

namespace {

class ValueTagsTest : public ::testing::Test, public TTextFixture {
protected:
    // Each value has a number, read by v and vi tags, and a string, read by vs tags. Self names
    // itself, while Ping and Pong name each other, which gives a cycle of one and a cycle of two.
    ValueTagsTest() {
        MakeValue("Seven", 7, "seven");
        MakeValue("Name", -3, "Bob");
        MakeValue("Greeting", 0, "Hello <vs=Name>");
        MakeValue("Markup", 0, "<p>x<br/>y<pt>");
        MakeValue("Self", 0, "again <vs=Self>");
        MakeValue("Ping", 0, "<vs=Pong>");
        MakeValue("Pong", 0, "<vs=Ping>");
    }
};

TEST_F(ValueTagsTest, TagsBecomeTheValuesTheyName) {
    struct TCase {
        std::string text;
        std::string shown;
    };
    const TCase cases[] = {
        {"<v=Seven>", "7"},
        {"<vi=Seven> and <vi=Name>", "7 and -3"},
        {"<vs=Seven>", "seven"},
        {"hi <vs=Name>!", "hi Bob!"},
        {"<v=Nobody>", "'?'"},
        {"<vs=Greeting>", "Hello Bob"},  // a value's own tags are replaced in turn
        // A value's markup is plain text: no pause, no line break.
        {"<vs=Markup>", "<p>x<br/>y<pt>"},
        {"no tags", "no tags"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // A text without tags and a tag naming an unknown value also count as replaced; the latter
        // shows '?' in quotes.
        EXPECT_EQ(TextTags::ReplaceValueTags(text, Db()), TextTags::eValueTagsReplaced);
        EXPECT_EQ(TextTags::ToDisplay(text), c.shown);
    }
}

TEST_F(ValueTagsTest, MalformedTagsFail) {
    // In turn: no name or end, no equals sign, an unknown kind letter, no closing bracket, and a
    // word that merely starts with v.
    for (const char* bad : {"<v", "<vName>", "<vx=Seven>", "<vs=Seven", "<very>"}) {
        SCOPED_TRACE(bad);
        std::string text = bad;
        EXPECT_EQ(TextTags::ReplaceValueTags(text, Db()), TextTags::eValueTagInvalid);
    }
}

TEST_F(ValueTagsTest, ValuesThatNameThemselvesEndWithAWarning) {
    for (const char* cycle : {"<vs=Self>", "x <vs=Ping> y"}) {
        SCOPED_TRACE(cycle);
        TLogCapture log;
        std::string text = cycle;
        EXPECT_EQ(TextTags::ReplaceValueTags(text, Db()), TextTags::eValueTagsEndless);
        // Exactly one warning is expected, and it quotes the text as it was passed in, not a
        // partly replaced one.
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{std::string("Warning: Value tags in text '") + cycle +
                                           "' name each other without end."});
    }
}

// A shown text keeps a value's markup as text: it neither pauses nor breaks the line there.
TEST_F(ValueTagsTest, AShownTextInsertsValuesAsText) {
    auto text = Show("<vs=Markup><p>done");
    EXPECT_EQ(text->GetInt(TextTimeToWait), -1);
    // The pause written in the text itself still works: only the part before it is shown until
    // Advance.
    EXPECT_EQ(text->GetLines(), std::vector<std::string>{"<p>x<br/>y<pt>"});
    text->Advance();
    EXPECT_EQ(text->GetString(TextCurrentText), "done");
}

TEST_F(ValueTagsTest, AShownTextWithEndlessValuesStops) {
    TLogCapture log;
    // The cycle stands behind the pause, yet the text is inactive at once, so values must be
    // replaced before the first part is shown.
    auto text = Show("a<p>b<vs=Self>");
    EXPECT_FALSE(text->IsActive());
}

TEST_F(ValueTagsTest, AnInvalidValueTagStopsTheShownText) {
    TLogCapture log;
    auto text = Show("a<vq=Seven>b");
    EXPECT_FALSE(text->IsActive());
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Warning: Invalid tag in text: 'a<vq=Seven>b'"});
}

}  // namespace
