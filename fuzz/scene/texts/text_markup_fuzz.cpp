// The markup of a game's texts: value tags (whose values may name each other), pause tags
// and line breaks, run through a shown text part by part and laid out in a font that breaks
// its lines by itself. Every text must come to its end, one part per click, and the layout
// must measure only what is shown.
//
// Input: the text, then pairs of a value's name and its text, all ending at zero bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "graphics/fonts/font_list.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/texts/h_text.h"
#include "scene/texts/text_placement.h"
#include "support/fuzz_support.h"

namespace {

// A game control that measures with one font and has nothing else.
class TFontOnlyControl : public TGameControlInterface {
public:
    TFontOnlyControl(TQuorvellanGame& game, TFontList& fonts) : m_game(game), m_fonts(fonts) {
        SetInstance(this);
    }
    ~TFontOnlyControl() override { SetInstance(nullptr); }

    TQuorvellanObject GetGameObject() const override { return m_game.GetGameObject(); }
    TObjectEvent* GetObjectEvent() override { return &m_event; }
    TFontList* GetFontList() const override { return &m_fonts; }
    const std::vector<std::unique_ptr<TGCharacter>>& GetCharacters() const override {
        return m_characters;
    }
    std::vector<TGInterface*> GetActiveInterfaces() const override { return {}; }
    bool IsReloading() const override { return false; }
    void ResetInteraction() override {}
    void RefreshHover() override {}
    void SetDraggedItem(const TQuorvellanObject&) override {}
    void DropDraggedItem() override {}
    void RemoveObjectText(TManagedObject&) override {}
    bool ListSavegameIndices(std::vector<int>&) override { return false; }
    void ForgetManagedObject(TManagedObject&) override {}
    TManagedObject* FindManagedObject(const TQuorvellanObject&) override { return nullptr; }
    TEventTarget* FindEventTarget(const TQuorvellanObject&) override { return nullptr; }
    TExecutingCharacter* FindExecutingCharacter(const TQuorvellanObject&) const override {
        return nullptr;
    }
    void LayoutInterfaces(bool, TGInterface*) override {}

private:
    TQuorvellanGame& m_game;
    TFontList& m_fonts;
    TObjectEvent m_event;
    std::vector<std::unique_ptr<TGCharacter>> m_characters;
};

TQuorvellanObject MakeFont(TQuorvellanGame& game) {
    TQuorvellanObject font;
    game.CreateObject(font, eFonts, TQuorvellanObject(), -1);
    const std::string alphabet = "abc<>/vp=";
    std::vector<TRect> letters;
    for (size_t i = 0; i < alphabet.size(); ++i) letters.push_back({int(i) * 4, 0, 4, 6});
    font.SetString(FontAlphabet, alphabet, eWriteQuiet);
    font.SetRects(FontLetters, letters, eWriteQuiet);
    font.SetInt(FontSpaceWidth, 3, eWriteQuiet);
    font.SetInt(FontLetterSpacing, 1, eWriteQuiet);
    font.SetBool(FontAutoLineBreak, true, eWriteQuiet);
    font.SetInt(FontLineWidth, 40, eWriteQuiet);
    return font;
}

TQuorvellanObject MakeText(TQuorvellanGame& game, const std::string& content) {
    TQuorvellanObject text;
    game.CreateObject(text, eTexts, TQuorvellanObject(), -1);
    TQuorvellanObjectList entries;
    text.GetLinks(TextAll, 0, entries);
    for (size_t i = 0; i < entries.Count(); ++i) {
        entries[i].SetString(TextLanguageText, content, eWriteQuiet);
    }
    return text;
}

void MakeValues(TQuorvellanGame& game, const std::vector<std::string>& pieces) {
    for (size_t i = 1; i + 1 < pieces.size(); i += 2) {
        TQuorvellanObject value;
        game.CreateObject(value, eValues, TQuorvellanObject(), -1);
        value.SetName(pieces[i]);
        value.SetString(ValueString, pieces[i + 1], eWriteQuiet);
        value.SetInt(ValueInt, int32_t(pieces[i + 1].size()), eWriteQuiet);
    }
}

// Every part takes at least "<p>" off the text, so a text that grew to its largest still
// ends within this many steps.
constexpr size_t kMostSteps = (1 << 20) + 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    std::vector<std::string> pieces = Fuzz::SplitAtZeros(data, size);
    if (pieces.empty()) return 0;
    TManualClock clock;
    TClock::Install(&clock);
    {
        TQuorvellanGame game(TQuorvellanGame::eKeepRandomSequence);
        TQuorvellanObjectList languages;
        game.GetObjects(eLanguages, languages, true);
        if (languages.Count() > 0) SetCurrentLanguage(languages[0]);
        game.GetGameObject().SetInt(GameTextSpeed, 1 + int(size % 300), eWriteQuiet);
        TFontList fonts;
        TQuorvellanObjectList fontObjects;
        fontObjects.Add(MakeFont(game));
        fonts.LoadFonts(fontObjects);
        TFontOnlyControl control(game, fonts);
        MakeValues(game, pieces);
        const TQuorvellanObject text = MakeText(game, pieces[0]);
        TQuorvellanObject active;
        game.CreateSaveGameObject(active, eActiveTexts, text);
        THText shown(active, text, nullptr, TQuorvellanObject(), int(size % 6), fontObjects[0],
                     {10, 10}, false, true, nullptr);
        size_t steps = 0;
        while (shown.IsActive()) {
            Fuzz::Check(++steps < kMostSteps, "a text ends, one part per click");
            Fuzz::Check(shown.GetInt(TextTimeToWait) >= -1, "a part waits -1 or more");
            shown.Draw(1.0f);
            const TTextExtent extent = fonts.GetLinesExtent(shown.GetLines());
            const TPoint at = PlaceTextAboveSpeaker({100, 5, 20, 40}, extent.width,
                                                    extent.height, {0, 0, 320, 240});
            Fuzz::Check(at.x >= -(1 << 24) && at.y <= 240, "the text stays near the view");
            if (steps % 2 == 0) {
                clock.Advance(int64_t(shown.GetInt(TextTimeToWait)) + 1);
                shown.Update();
            } else {
                shown.Advance();
            }
        }
    }
    TClock::Install(nullptr);
    return 0;
}
