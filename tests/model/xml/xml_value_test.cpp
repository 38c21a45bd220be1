/*
 * Checks how TXMLValue turns text into typed values and back, mostly with tables of literals.
 * ConstructFromText takes a default whose type selects the conversion and whose value can stand in
 * for unusable text; ToText goes the other way and escapes what XML reserves. The last tests show
 * that neither direction follows the C++ or the C locale. Those settings belong to the whole
 * process, so each test that switches one puts it back.
 */
#include "model/xml/xml_value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>

#include "base/log.h"
#include "support/temp_directory.h"

namespace {

using ::testing::HasSubstr;

// A number beyond 32 bits saturates and says that it did not fit.
TEST(XMLValueTest, IntTextsReadAsAtolDoesWithin32Bits) {
    // Text without digits, such as "abc" or "-", is 0 and not the default, and it counts as
    // fitting. At the limit, 2147483647 fits, while 2147483648 gives the same number with fits
    // false.
    struct Case {
        const char* text;
        int32_t expected;
        bool fits;
    } cases[] = {
        {"12", 12, true},
        {"12abc", 12, true},
        {"abc", 0, true},
        {" \t-7", -7, true},
        {"+5", 5, true},
        {"-", 0, true},
        {"1.9", 1, true},
        {"2147483647", 2147483647, true},
        {"2147483648", 2147483647, false},
        {"4294967296", 2147483647, false},
        {"99999999999999999999", 2147483647, false},
        {"-2147483648", std::numeric_limits<int32_t>::min(), true},
        {"-2147483649", std::numeric_limits<int32_t>::min(), false},
        {"-99999999999999999999", std::numeric_limits<int32_t>::min(), false},
    };
    for (const Case& c : cases) {
        // The -1 selects the int conversion and is not among the expected numbers, so a default
        // that slips through shows up.
        TXMLValue value = TXMLValue::ConstructFromText(TXMLValue(-1), c.text);
        EXPECT_EQ(value.GetType(), TXMLValue::eTypeInt) << c.text;
        EXPECT_EQ(value.GetInt(), c.expected) << c.text;
        EXPECT_EQ(value.Fits(), c.fits) << c.text;
    }
}

TEST(XMLValueTest, EmptyTextGivesTheDefault) {
    // These four types take over the default when the text is empty.
    EXPECT_EQ(TXMLValue::ConstructFromText(TXMLValue(42), "").GetInt(), 42);
    EXPECT_EQ(TXMLValue::ConstructFromText(TXMLValue("keep"), "").GetString(), "keep");
    EXPECT_TRUE(TXMLValue::ConstructFromText(TXMLValue(true), "").GetBool());
    EXPECT_EQ(TXMLValue::ConstructFromText(TXMLValue(-1.0f), "").GetFloat(), -1.0f);
    // A path default is never taken over: an empty attribute is an empty path.
    TXMLValue path = TXMLValue::ConstructFromText(TXMLValue::Path("a/b.png"), "");
    EXPECT_EQ(path.GetType(), TXMLValue::eTypePath);
    EXPECT_EQ(path.GetPath(), "");
}

TEST(XMLValueTest, BoolsReadOnlyFromOneLetter) {
    // Anything but a single T or F, in either case, leaves the default. "true" shows it with both
    // defaults: it reads as false when the default is false.
    struct Case {
        const char* text;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"T", false, true},  {"t", false, true},     {"F", true, false},
        {"f", true, false},  {"true", false, false}, {"true", true, true},
        {"1", false, false}, {"TT", true, true},     {"false", true, true},
    };
    for (const Case& c : cases) {
        TXMLValue value = TXMLValue::ConstructFromText(TXMLValue(c.defaultValue), c.text);
        EXPECT_EQ(value.GetType(), TXMLValue::eTypeBool) << c.text;
        EXPECT_EQ(value.GetBool(), c.expected) << c.text << " default " << c.defaultValue;
    }
}

TEST(XMLValueTest, FloatTextsReadAsAtofDoesInTheEnglishFormat) {
    struct Case {
        // Reading stops at the first character that does not belong to an English number, so "1,5"
        // is 1 and "12abc" is 12.
        const char* text;
        float expected;
    } cases[] = {
        {"0.5", 0.5f},      {"0.500000", 0.5f}, {"1,5", 1.0f},
        {" -2.25", -2.25f}, {"+3", 3.0f},       {"1e3", 1000.0f},
        {"abc", 0.0f},      {"12abc", 12.0f},   {"-0.000001", -0.000001f},
    };
    for (const Case& c : cases) {
        TXMLValue value = TXMLValue::ConstructFromText(TXMLValue(-1.0f), c.text);
        EXPECT_EQ(value.GetType(), TXMLValue::eTypeFloat) << c.text;
        EXPECT_EQ(value.GetFloat(), c.expected) << c.text;
    }
    // Beyond the range of a float the value saturates as the C conversion does, and says
    // that it did not fit; a number too small for a float is no number too large.
    struct Saturated {
        const char* text;
        float expected;
        bool fits;
    } saturated[] = {
        {"1e39", std::numeric_limits<float>::infinity(), false},
        {"-1e300", -std::numeric_limits<float>::infinity(), false},
        {"1e999", std::numeric_limits<float>::infinity(), false},
        {"1e-300", 0.0f, true},
        {"inf", std::numeric_limits<float>::infinity(), true},
        {"3.4e38", 3.4e38f, true},
    };
    // 1e39 fits a double but not a float, and 1e999 fits neither; both end as infinity with fits
    // false. The text "inf" asks for infinity, so there the value fits.
    for (const Saturated& c : saturated) {
        TXMLValue value = TXMLValue::ConstructFromText(TXMLValue(0.0f), c.text);
        EXPECT_EQ(value.GetFloat(), c.expected) << c.text;
        EXPECT_EQ(value.Fits(), c.fits) << c.text;
    }
}

TEST(XMLValueTest, StringsAndPathsReadAsTheyAre) {
    // A string keeps its backslash, while the path below has its backslashes turned into "/".
    TXMLValue text = TXMLValue::ConstructFromText(TXMLValue(""), "Grüße \\ & <b>");
    EXPECT_EQ(text.GetType(), TXMLValue::eTypeString);
    EXPECT_EQ(text.GetString(), "Grüße \\ & <b>");
    TXMLValue path = TXMLValue::ConstructFromText(TXMLValue::Path(""), "C:\\games\\a.png");
    EXPECT_EQ(path.GetType(), TXMLValue::eTypePath);
    EXPECT_EQ(path.GetPath(), "C:/games/a.png");
}

TEST(XMLValueTest, ValuesWriteTheirTextForms) {
    // An ampersand is escaped even if it already starts an entity, so "&amp;" becomes "&amp;amp;"
    // and reads back unchanged. Tabs and line ends become character references because a parser
    // turns raw ones in an attribute value into blanks.
    struct Case {
        TXMLValue value;
        const char* expected;
    } cases[] = {
        {TXMLValue(-17), "-17"},
        {TXMLValue(std::numeric_limits<int32_t>::min()), "-2147483648"},
        {TXMLValue(true), "T"},
        {TXMLValue(false), "F"},
        {TXMLValue(0.5f), "0.500000"},
        {TXMLValue(-1.0f), "-1.000000"},
        {TXMLValue(0.0000004f), "0.000000"},
        {TXMLValue(1234567.0f), "1234567.000000"},
        {TXMLValue(0.0078125f), "0.007812"},  // an exact tie rounds to even, as printf does
        {TXMLValue("say \"hi\" & 'bye' <now>"),
         "say &quot;hi&quot; &amp; &apos;bye&apos; &lt;now&gt;"},
        {TXMLValue("&amp;"), "&amp;amp;"},
        {TXMLValue::Path("a&b/c'd.png"), "a&amp;b/c&apos;d.png"},
        {TXMLValue("Grüße 日本"), "Grüße 日本"},
        {TXMLValue("tab\tline\nreturn\r"), "tab&#9;line&#10;return&#13;"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToText(), c.expected) << c.expected;
}

TEST(XMLValueTest, CharactersXMLCannotHoldAreDroppedWithAWarning) {
    struct Case {
        // Texts with a control character or a zero byte may need an explicit length: "nul\0end" is
        // 7 bytes, but as a plain C string it would end after "nul". The first literal is split
        // because \x01 followed directly by b would be read as one longer hex number.
        std::string text;
        std::string expected;
        int dropped;
    } cases[] = {
        {std::string("a\x01"
                     "b\x1F"
                     "c",
                     5),
         "abc", 2},
        {std::string("nul\0end", 7), "nulend", 1},
        {"keep\x7F", "keep\x7F", 0},
        {"\xEF\xBF\xBE|\xEF\xBF\xBF", "|", 2},      // U+FFFE and U+FFFF
        {"\xED\xA0\x80x", "x", 1},                  // an encoded surrogate
        {"bad\xC3(", "bad\xEF\xBF\xBD(", 1},        // a cut sequence becomes U+FFFD
        {"ok \xEF\xBF\xBD", "ok \xEF\xBF\xBD", 0},  // a real U+FFFD stays
    };
    TLog::Reset();
    for (const Case& c : cases) {
        // Captured anew for each case, so the count in the warning belongs to one conversion alone
        // and a text with nothing to drop must leave the log empty.
        testing::internal::CaptureStderr();
        EXPECT_EQ(TXMLValue(c.text).ToText(), c.expected);
        std::string log = testing::internal::GetCapturedStderr();
        if (c.dropped > 0) {
            // Replacements count like drops. In the cut sequence \xC3 is replaced while the "("
            // after it survives, which makes 1.
            EXPECT_THAT(log, HasSubstr("Warning: Dropped or replaced " + std::to_string(c.dropped) +
                                       " character(s) that an XML file cannot hold"))
                << c.expected;
        } else {
            EXPECT_EQ(log, "") << c.expected;
        }
    }
}

// A numeric punctuation whose decimal separator is a comma, as many user locales have.
struct TCommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Tries common names of locales with a decimal comma. setlocale returns null and changes nothing
// for a locale that is not installed; the first one that works stays in force after the return, so
// the caller has to restore the old one.
bool UseCommaDecimalCLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    return false;
}

// Builds a German locale into a private directory when the system has none installed; the
// system's own locales are left alone.
bool BuildCommaDecimalCLocale(const TTempDirectory& directory) {
    // Zero means that both the localedef tool and the German source definition exist; without
    // either there is nothing to build from.
    if (std::system("command -v localedef >/dev/null && test -e /usr/share/i18n/locales/de_DE") !=
        0) {
        return false;
    }
    // The output name contains a slash, so localedef writes to that path and not into the system's
    // archive. Its last part has to be one of the names that UseCommaDecimalCLocale tries.
    std::string command =
        "localedef -i de_DE -f UTF-8 '" + directory.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
    // The exit status is not looked at, because the setlocale attempt at the end decides whether
    // the locale is usable.
    std::system(command.c_str());
    // glibc looks for locales in LOCPATH, so this must be set before setlocale is tried again.
    setenv("LOCPATH", directory.Path().c_str(), 1);
    return UseCommaDecimalCLocale();
}

// Run while a comma locale is active. If the locale leaked in, 0.5 would be written as "0,500000"
// and "1,5" would be read as 1.5 rather than 1.
void ExpectEnglishFloatTexts() {
    EXPECT_EQ(TXMLValue(0.5f).ToText(), "0.500000");
    EXPECT_EQ(TXMLValue::ConstructFromText(TXMLValue(-1.0f), "0.5").GetFloat(), 0.5f);
    EXPECT_EQ(TXMLValue::ConstructFromText(TXMLValue(-1.0f), "1,5").GetFloat(), 1.0f);
}

TEST(XMLValueTest, FloatTextsIgnoreTheCppGlobalLocale) {
    // Replaces only the number punctuation of the classic locale. The new locale takes ownership
    // of the facet and deletes it with its last reference.
    std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new TCommaDecimal));
    ExpectEnglishFloatTexts();
    std::locale::global(previous);
}

TEST(XMLValueTest, FloatTextsIgnoreTheCNumericLocale) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Has to live as long as a locale built inside it may be in use, so it is declared in the test
    // and not in the helper.
    TTempDirectory directory;
    // Building is tried only when no installed locale will do. Without a comma locale the test
    // could not prove anything, so it is skipped and not passed.
    if (!UseCommaDecimalCLocale() && !BuildCommaDecimalCLocale(directory)) {
        GTEST_SKIP() << "no C locale with a comma as decimal separator, and none can be built";
    }
    char printed[16];
    // Makes sure that printf really follows the comma now; otherwise the checks below would pass
    // without testing the locale at all.
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5") << "the locale in use has no comma as decimal separator";
    ExpectEnglishFloatTexts();
    // Puts the numeric locale and the environment back for the tests that run later in this
    // process.
    std::setlocale(LC_NUMERIC, previous.c_str());
    unsetenv("LOCPATH");
}

}  // namespace
