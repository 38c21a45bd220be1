/*
 * Checks how pause tags cut a text into parts, how long each part waits and how speech changes
 * that wait. A text shows its first part as soon as it is built; Advance moves it on like a click,
 * and Update moves it on when the clock or the end of the speech says so. Length-based waits are
 * 130 ms a letter, and a wait of -1 means that no time is set. Speech is simulated: it counts as
 * playing while its path is in playingNames.
 */
#include "scene/texts/s_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"
#include "support/temp_directory.h"
#include "text_fixture.h"

namespace {

// What a text shows and how long the part waits, after each step.
struct TPart {
    std::string current;
    int wait;
};

// Records a part, then advances, until the text ends. The text is used up afterwards.
std::vector<TPart> Parts(THText& text) {
    std::vector<TPart> parts;
    // The guard stops a text that never ends after 20 parts, so it fails the comparison and does
    // not hang the test.
    for (int guard = 0; text.IsActive() && guard < 20; ++guard) {
        parts.push_back({text.GetString(TextCurrentText), text.GetInt(TextTimeToWait)});
        text.Advance();
    }
    return parts;
}

bool operator==(const TPart& a, const TPart& b) {
    return a.current == b.current && a.wait == b.wait;
}

// GoogleTest finds this by argument-dependent lookup and prints parts readably when a comparison
// of vectors fails.
void PrintTo(const TPart& part, std::ostream* out) {
    *out << "{\"" << part.current << "\", " << part.wait << "}";
}

class TextPartsTest : public ::testing::Test, public TTextFixture {};

TEST_F(TextPartsTest, PauseTagsCutTheTextIntoTimedParts) {
    struct TCase {
        std::string text;
        int speed;
        bool autoContinue;
        std::vector<TPart> parts;
    };
    // Waits scale by 100 / speed: "ab" at 200 waits 2 * 130 / 2 = 130, and p3 at 50 waits 3000 * 2
    // = 6000. A plain p tag waits for a click even with autoContinue, which decides just whether
    // the last part times itself. A tag at the end adds no empty part, while one at the start
    // leaves an empty first part.
    const TCase cases[] = {
        {"abcde<p>fghij", 100, true, {{"abcde", -1}, {"fghij", 650}}},
        {"abcde<p>fghij", 100, false, {{"abcde", -1}, {"fghij", -1}}},
        {"ab<pt>", 200, true, {{"ab", 130}}},
        {"ab<pt>cd", 100, true, {{"ab", 260}, {"cd", 260}}},
        {"a<p2>b", 100, true, {{"a", 2000}, {"b", 130}}},
        {"a<p2s>b", 100, true, {{"a", 2000}, {"b", 130}}},
        {"a<p2000ms>b", 100, true, {{"a", 2000}, {"b", 130}}},
        {"a<p2>b", 200, true, {{"a", 1000}, {"b", 65}}},
        {"a<p2s>b", 200, true, {{"a", 1000}, {"b", 65}}},
        {"a<p2000ms>b", 200, true, {{"a", 1000}, {"b", 65}}},
        {"a<p2>b", 0, true, {{"a", 2000}, {"b", 130}}},  // no speed: unscaled
        {"a<p3>", 50, true, {{"a", 6000}}},
        // The length counts letters, not bytes.
        {"\xC3\xA9\xC3\xA9<pt>", 100, true, {{"\xC3\xA9\xC3\xA9", 260}}},
        {"<p>abc", 100, true, {{"", -1}, {"abc", 390}}},
        {"ab<br/>cd", 100, false, {{"ab<br/>cd", -1}}},
        // Broken letters (from a script's value) still move the text on.
        {"\xFF<p>\x9D" "c", 100, false, {{"\xFF", -1}, {"\x9D" "c", -1}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before Show, because the first part's wait is worked out while the text is being
        // built.
        SetSpeed(c.speed);
        auto text = Show(c.text, c.autoContinue);
        EXPECT_EQ(Parts(*text), c.parts);
        EXPECT_FALSE(text->IsActive());
    }
}

TEST_F(TextPartsTest, InvalidPauseTagsStopTheTextWithAWarning) {
    // In turn: an unknown unit, a tag that is not closed, units without a number, a negative
    // number, and two numbers too large for an int, the last by exactly one. A bad tag stops the
    // whole text, including the part in front of it.
    const std::string cases[] = {"ab<p2x>cd", "ab<p", "ab<ps>", "ab<pms>", "ab<p-1>",
                                 "ab<p99999999999>cd", "ab<p2147483648ms>"};
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        TLogCapture log;
        auto text = Show(c);
        EXPECT_FALSE(text->IsActive());
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"Warning: Invalid tag in text: '" + c + "'"});
    }
}

TEST_F(TextPartsTest, AWaitTooLongForTheFieldLastsAsLongAsItCan) {
    SetSpeed(1);
    // At speed 1 the wait would be 100 times the largest int, so it is held at that maximum and
    // does not wrap to a negative value.
    auto text = Show("a<p2147483647ms>b");
    EXPECT_EQ(text->GetInt(TextTimeToWait), 2147483647);
}

TEST_F(TextPartsTest, PartsEndOnTheClockAndTheLastOneTimesItself) {
    auto text = Show("hi<p1>there");
    Clock().Advance(999);
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "hi");
    Clock().Advance(1);
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "there");
    // "there" has five letters and waits 5 * 130 = 650 ms, counted from the moment it appeared.
    Clock().Advance(649);
    text->Update();
    EXPECT_TRUE(text->IsActive());
    Clock().Advance(1);
    text->Update();
    EXPECT_FALSE(text->IsActive());
}

// The last part after a click waits its own time, however long the click took.
TEST_F(TextPartsTest, APartShownByALateClickWaitsItsWholeTime) {
    auto text = Show("ab<p>cd");
    Clock().Advance(5000);
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "ab");
    text->Advance();
    // "cd" waits 2 * 130 = 260 ms from the click. Counted from the start of the text, the 5000 ms
    // already gone would end it at once.
    Clock().Advance(259);
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "cd");
    Clock().Advance(1);
    text->Update();
    EXPECT_FALSE(text->IsActive());
}

TEST_F(TextPartsTest, AnEmptyTextIsNeverActive) {
    EXPECT_FALSE(Show("")->IsActive());
    // Without autoContinue a last part would otherwise wait for a click; with nothing to show
    // there is nothing to click away.
    EXPECT_FALSE(Show("", false)->IsActive());
}

class TextSpeechTest : public ::testing::Test, public TTextFixture {
protected:
    // The text checks that the speech file exists before it plays it, so a real file is needed;
    // its content does not matter to the recording sound.
    TextSpeechTest() { m_dir.Write("hello.wav", "RIFF"); }

    std::string Speech() const { return m_dir.File("hello.wav"); }
    std::string Missing() const { return m_dir.File("missing.wav"); }

    TTempDirectory m_dir;
};

TEST_F(TextSpeechTest, TheSpeechPlaysAndTheLastPartWaitsForItsEnd) {
    Sound().playingNames.insert(Speech());
    auto text = Show("hello", true, Speech());
    EXPECT_EQ(Sound().TakeCalls(),
              std::vector<std::string>{"Play " + Speech() +
                                       " volume=100 pan=0 loop=0 keep=0 fadeIn=0 kind=2"});
    // The wait of -1 is shared with parts that wait for a click; TextWaitForAudio tells the two
    // apart.
    EXPECT_EQ(text->GetInt(TextTimeToWait), -1);
    EXPECT_TRUE(text->GetBool(TextWaitForAudio));
    Clock().Advance(10000);
    text->Update();
    EXPECT_TRUE(text->IsActive());
    Sound().playingNames.clear();
    text->Update();
    EXPECT_FALSE(text->IsActive());
}

TEST_F(TextSpeechTest, SpeechOnlyShowsNoTextAndWaitsForTheSpeech) {
    SetOutput(eTextOutputSpeechOnly);
    Sound().playingNames.insert(Speech());
    auto text = Show("hello<p>world", true, Speech());
    EXPECT_TRUE(text->IsActive());
    EXPECT_EQ(text->GetString(TextCurrentText), "");
    // One Update ends the whole text: the p tag makes no second part to wait for when the text is
    // not shown.
    Sound().playingNames.clear();
    text->Update();
    EXPECT_FALSE(text->IsActive());
}

TEST_F(TextSpeechTest, TextOnlyOrNoSoundPlaysNoSpeech) {
    SetSpeed(200);
    // The first round turns speech off by the output setting, the second by disabling the sound
    // while the setting still asks for speech.
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        Sound().SetDisabled(disabled);
        SetOutput(disabled ? eTextOutputTextAndSpeech : eTextOutputTextOnly);
        TLogCapture log;
        auto text = Show("hi<pa>you", true, Speech());
        // No speech, the length-based time unscaled, and no warning: the speech was turned
        // off.
        EXPECT_TRUE(Sound().TakeCalls().empty());
        EXPECT_EQ(text->GetInt(TextTimeToWait), 260);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(TextSpeechTest, APauseForTheSpeechWithoutOneWarnsAndTakesTheLength) {
    struct TCase {
        std::string speech;
        std::string warning;
    };
    const TCase cases[] = {
        {"", "Warning: text of '' (id: -1) has a <pa> pause tag but no speech file."},
        {Missing(),
         "Warning: Speech file '" + Missing() + "' for text of '' (id: -1) does not exist."},
    };
    SetSpeed(200);
    for (const TCase& c : cases) {
        TLogCapture log;
        auto text = Show("abc<pa>d", true, c.speech);
        // Three letters at 130 ms, not halved by the speed of 200.
        EXPECT_EQ(text->GetInt(TextTimeToWait), 390);
        EXPECT_FALSE(text->GetBool(TextWaitForAudio));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.warning});
    }
}

TEST_F(TextSpeechTest, APauseForTheSpeechWaitsUntilItEnds) {
    Sound().playingNames.insert(Speech());
    auto text = Show("abc<pa>de", true, Speech());
    EXPECT_TRUE(text->GetBool(TextWaitForAudio));
    // The clock stands still throughout, so the end of the speech alone moves the text on.
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "abc");
    Sound().playingNames.clear();
    text->Update();
    EXPECT_EQ(text->GetString(TextCurrentText), "de");
}

TEST_F(TextSpeechTest, AStoppedOrDeletedTextEndsItsSpeechOnce) {
    auto text = Show("hello", true, Speech());
    Sound().TakeCalls();
    text->Stop();
    // The destructor must not stop the speech again after Stop; the second half shows that it does
    // so when Stop was not called.
    text.reset();
    EXPECT_EQ(Sound().TakeCalls(), std::vector<std::string>{"Stop " + Speech()});
    text = Show("hello", true, Speech());
    Sound().TakeCalls();
    text.reset();
    EXPECT_EQ(Sound().TakeCalls(), std::vector<std::string>{"Stop " + Speech()});
}

}  // namespace
