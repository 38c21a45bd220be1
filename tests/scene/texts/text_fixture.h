/*
 * Gives text and dialog tests a small game in which line breaks and waiting times can be worked
 * out by hand. Construction installs the manual clock, picks the first language, then builds and
 * loads the font and hands the list to the control. Show writes a string into a new text object,
 * makes the active text for it and builds a THText over both. A test then drives that with Clock
 * and Update and reads the recorded sound calls. Texts hold a pointer to the sound, so they must
 * go before the fixture.
 */
#pragma once

#include <memory>
#include <string>

#include "base/clock.h"
#include "graphics/fonts/font_list.h"
#include "graphics/fonts/font_test_support.h"
#include "model/core/quorvellan_object_list.h"
#include "model/table_classes/tt_text.h"
#include "scene/texts/h_text.h"
#include "scene/scene_fixture.h"
#include "support/recording_sound_interface.h"

// The game control of the text and dialog tests: it measures with the test's fonts and shows
// the test's scene.
class TTextTestControl : public TTestGameControl {
public:
    using TTestGameControl::TTestGameControl;
    TFontList* GetFontList() const override { return fonts; }
    TGScene* GetShownScene() override { return scene; }

    // Not owned. The fixture points it at its own list, and a test may put another in its place.
    TFontList* fonts = nullptr;
};

// A game in its one language with a font whose letters are 10 pixels wide and high (space 10),
// values, a sound system that records what it is asked, and a manual clock.
class TTextFixture {
public:
    TTextFixture() : m_control(m_db) {
        TClock::Install(&m_clock);
        TQuorvellanObjectList languages;
        m_db.GetObjects(eLanguages, languages, true);
        m_language = languages[0];
        // Set before any text is made, since a text's words and speech are stored for each
        // language.
        SetCurrentLanguage(m_language);
        TTestFont spec;
        spec.alphabet = "abcdefghijklmnopqrstuvwxyz";
        spec.widths = std::vector<int>(26, 10);
        spec.spaceWidth = 10;
        m_font = MakeFontObject(m_db, spec);
        TQuorvellanObjectList fonts;
        fonts.Add(m_font);
        m_fonts.LoadFonts(fonts);
        m_control.fonts = &m_fonts;
        // At 100 percent waits are not scaled, so a tag's time can be compared directly with the
        // clock.
        SetSpeed(100);
    }
    ~TTextFixture() { TClock::Install(nullptr); }

    TQuorvellanObject MakeText(const std::string& text, const std::string& speech = {}) {
        TQuorvellanObject object = m_db.Create(eTexts, TQuorvellanObject(), -1);
        TQuorvellanObjectList entries;
        // A new text already has its language entries, so the words go into the existing one; with
        // a single language that is entry 0.
        object.GetLinks(TextAll, 0, entries);
        entries[0].SetString(TextLanguageText, text, eWriteQuiet);
        entries[0].SetPath(TextLanguageSound, speech, eWriteQuiet);
        return object;
    }

    TQuorvellanObject MakeValue(const std::string& name, int number, const std::string& text) {
        TQuorvellanObject value = m_db.Create(eValues, TQuorvellanObject(), -1);
        value.SetName(name);
        value.SetInt(ValueInt, number, eWriteQuiet);
        value.SetString(ValueString, text, eWriteQuiet);
        return value;
    }

    // The active text is the savegame object that holds the running state, such as the current
    // part and the elapsed time, apart from the text it was made from.
    TQuorvellanObject MakeActiveText(const TQuorvellanObject& text) {
        TQuorvellanObject active;
        m_db.CreateSaveGameObject(active, eActiveTexts, text);
        return active;
    }

    // A text shown at (10, 20) without a speaker, as the game control shows a spoken one.
    std::unique_ptr<THText> Show(const std::string& text, bool autoContinue = true,
                                 const std::string& speech = {}) {
        const TQuorvellanObject object = MakeText(text, speech);
        return std::make_unique<THText>(MakeActiveText(object), object, nullptr,
                                        TQuorvellanObject(), 0, m_font, TPoint{10, 20}, false,
                                        autoContinue, &m_sound);
    }

    // A percentage that divides waits: 200 halves them, 50 doubles them and 0 leaves them
    // unscaled.
    void SetSpeed(int percent) { Game().SetInt(GameTextSpeed, percent, eWriteQuiet); }
    void SetOutput(int mode) { Game().SetInt(GameTextOutput, mode, eWriteQuiet); }
    TQuorvellanObject Game() { return m_db.GetGameObject(); }

    TGameTestDatabase& Db() { return m_db; }
    TTextTestControl& Control() { return m_control; }
    TManualClock& Clock() { return m_clock; }
    TRecordingSoundInterface& Sound() { return m_sound; }
    const TQuorvellanObject& Font() const { return m_font; }
    TFontList& Fonts() { return m_fonts; }

private:
    TManualClock m_clock;
    // Declared before m_control, which is built over it and keeps the reference.
    TGameTestDatabase m_db;
    TTextTestControl m_control;
    TQuorvellanObject m_language;
    TQuorvellanObject m_font;
    TFontList m_fonts;
    TRecordingSoundInterface m_sound;
};
