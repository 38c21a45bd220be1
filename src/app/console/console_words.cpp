/*
 * Holds the console language in constant tables and answers lookups in them by linear search. A
 * verb's text is turned into a code first, and that code then narrows the search among the object
 * words, so the same word can take different arguments after different verbs. The entry found
 * carries its argument slots together with what completion offers for them. Text is compared
 * through Text::EqualsNoCase, and a failed lookup gives -1 or null, which callers have to test
 * for.
 */
#include "app/console/console_words.h"

#include <array>

#include "base/text.h"

namespace {

// Runs parallel to kVerbCodes: a verb and its code share an index, so a new verb goes into both
// arrays at the same place. With both sizes raised, a forgotten entry would still compile and
// leave an empty word or a zero code at the end.
constexpr std::array<std::string_view, 9> kVerbs = {"ADD",  "CHANGE", "CLEAR", "EXEC", "HELP",
                                                    "PRINT", "REMOVE", "SET",  "SHOW"};
constexpr std::array<int, 9> kVerbCodes = {eVerbAdd,   eVerbChange, eVerbClear, eVerbExec, eVerbHelp,
                                           eVerbPrint, eVerbRemove, eVerbSet,   eVerbShow};

// The table is built on the first call and stays unchanged until the program ends, which is why
// the functions below may hand out plain pointers into it. In each row the slot string and the
// kind list have the same length, for example "NV" with a condition and a true/false kind. The
// optional last number counts name arguments from 0: SET CHARACTERTOSCENEOBJECT has 1, so its
// second name is the scene whose objects are offered.
const std::vector<TObjectWord>& ObjectWords() {
    static const std::vector<TObjectWord> words = {
        {eVerbChange, "CHARACTER", eWordCharacter, "N", {eKindCharacter}},
        {eVerbChange, "SCENE", eWordScene, "NN", {eKindScene, eKindSceneObject}, 0},
        {eVerbSet, "CHARACTERTOOBJECT", eWordCharacterToObject, "NN", {eKindCharacter, eKindObject}},
        {eVerbSet, "CHARACTERTOSCENE", eWordCharacterToScene, "NN", {eKindCharacter, eKindScene}},
        {eVerbSet, "CHARACTERTOSCENEOBJECT", eWordCharacterToSceneObject, "NNN",
         {eKindCharacter, eKindScene, eKindSceneObject}, 1},
        {eVerbSet, "CONDITION", eWordCondition, "NV", {eKindCondition, eKindTrueFalse}},
        {eVerbSet, "CONSOLEALPHA", eWordConsoleAlpha, "#", {eKindNumber}},
        {eVerbSet, "CONSOLEBGCOLOR", eWordConsoleBgColor, "#", {eKindColour}},
        {eVerbSet, "CONSOLEBGALPHA", eWordConsoleBgAlpha, "#", {eKindNumber}},
        {eVerbSet, "CONSOLECOMMANDBGCOLOR", eWordConsoleCommandBgColor, "#", {eKindColour}},
        {eVerbSet, "CONSOLECOMMANDBGALPHA", eWordConsoleCommandBgAlpha, "#", {eKindNumber}},
        {eVerbSet, "CONSOLEFONT", eWordConsoleFont, "#", {eKindFontNumber}},
        {eVerbSet, "CONSOLETEXTWRAP", eWordConsoleTextWrap, "V", {eKindOnOff}},
        {eVerbSet, "OUTFIT", eWordOutfit, "NN", {eKindCharacter, eKindOutfit}},
        {eVerbSet, "TRACE", eWordTrace, "TV", {eKindTraceWord, eKindOnOff}},
        {eVerbSet, "VALUE", eWordValue, "N#", {eKindValue, eKindNumber}},
        {eVerbPrint, "ANIMATIONS", eWordAnimations, "", {}},
        {eVerbPrint, "ACTIONS", eWordActions, "", {}},
        {eVerbPrint, "CACHE", eWordCache, "", {}},
        {eVerbPrint, "CHARACTERS", eWordCharacters, "", {}},
        {eVerbPrint, "CONDITIONS", eWordConditions, "", {}},
        {eVerbPrint, "LOG", eWordLog, "", {}},
        {eVerbPrint, "PRELOADEDANIMATIONS", eWordPreloadedAnimations, "", {}},
        {eVerbPrint, "SCENES", eWordScenes, "", {}},
        {eVerbPrint, "SOUNDS", eWordSounds, "", {}},
        {eVerbPrint, "TEXTURES", eWordTextures, "", {}},
        {eVerbPrint, "VALUES", eWordValues, "", {}},
        {eVerbShow, "ANIMATIONDETAILS", eWordAnimationDetails, "V", {eKindOnOff}},
        {eVerbShow, "CHARACTER", eWordCharacter, "N", {eKindCharacter}},
        {eVerbShow, "CHARACTERANIMATION", eWordCharacterAnimation, "NN",
         {eKindCharacter, eKindCharacterAnimation}},
        {eVerbShow, "OBJECTANIMATION", eWordObjectAnimation, "NN",
         {eKindAnimatedObject, eKindObjectAnimationOf}},
        {eVerbShow, "SCENE", eWordScene, "N", {eKindScene}},
        {eVerbShow, "TEXTURES", eWordTextures, "V", {eKindOnOff}},
        {eVerbClear, "LOG", eWordLog, "", {}},
        {eVerbClear, "TRACE", eWordTrace, "T", {eKindTraceWord}},
        {eVerbAdd, "ITEM", eWordItem, "N", {eKindItem}},
        {eVerbRemove, "ACTION", eWordAction, "N", {eKindRunningAction}},
        {eVerbRemove, "ANIMATION", eWordAnimation, "N", {eKindRunningAnimation}},
        {eVerbRemove, "ITEM", eWordItem, "N", {eKindItem}},
    };
    return words;
}

struct TNamedCode {
    std::string_view name;
    int code;
};

// TRUE and ON have separate codes, so code that reads a value must decide which pair it accepts.
constexpr std::array<TNamedCode, 4> kValueWords = {
    {{"TRUE", eValueTrue}, {"FALSE", eValueFalse}, {"ON", eValueOn}, {"OFF", eValueOff}}};
constexpr std::array<TNamedCode, 4> kTraceWords = {{{"ALL", eTraceAll},
                                                    {"PICTURE", eTracePicture},
                                                    {"ANIMATION", eTraceAnimation},
                                                    {"ACTION", eTraceAction}}};

constexpr std::array<std::string_view, 12> kColourNames = {
    "BLACK",     "BLUE",     "CYAN",    "GRAY",   "GREEN", "DARKBLUE",
    "DARKGREEN", "DARKRED",  "PURPLE",  "RED",    "WHITE", "YELLOW"};
// Same order as kColourNames. The lowest byte is red: RED at index 9 is 0x0000FF, BLUE at index 1
// is 0xFF0000.
constexpr std::array<int, 12> kColourValues = {0x000000, 0xFF0000, 0xFFFF00, 0xC0C0C0,
                                               0x00FF00, 0x800000, 0x008000, 0x000080,
                                               0x800080, 0x0000FF, 0xFFFFFF, 0x00FFFF};

template <size_t N>
int FindCode(const std::array<TNamedCode, N>& words, std::string_view word) {
    for (const TNamedCode& entry : words) {
        if (Text::EqualsNoCase(entry.name, word)) return entry.code;
    }
    // The codes in both word tables start at 1, so -1 cannot be mistaken for a hit.
    return -1;
}

}  // namespace

namespace ConsoleWords {

std::span<const std::string_view> Verbs() { return kVerbs; }

int FindVerb(std::string_view word) {
    for (size_t i = 0; i < kVerbs.size(); ++i) {
        // For "set" the match is at index 7, and kVerbCodes[7] is eVerbSet.
        if (Text::EqualsNoCase(kVerbs[i], word)) return kVerbCodes[i];
    }
    return eVerbNone;
}

// The pointers lead into the static table and are not owned by the caller. EXEC and HELP have no
// rows there, so they give an empty list.
std::vector<const TObjectWord*> ObjectWordsOf(int verb) {
    std::vector<const TObjectWord*> words;
    for (const TObjectWord& entry : ObjectWords()) {
        if (entry.verb == verb) words.push_back(&entry);
    }
    return words;
}

// The verb is part of the key because words repeat: TEXTURES takes no argument after PRINT but an
// ON or OFF value after SHOW.
const TObjectWord* FindObjectWord(int verb, std::string_view word) {
    for (const TObjectWord& entry : ObjectWords()) {
        if (entry.verb == verb && Text::EqualsNoCase(entry.word, word)) return &entry;
    }
    return nullptr;
}

// A code alone does not identify a row either: eWordScene stands for a row with two names under
// CHANGE and for one with a single name under SHOW.
const TObjectWord* FindObjectWord(int verb, int code) {
    for (const TObjectWord& entry : ObjectWords()) {
        if (entry.verb == verb && entry.code == code) return &entry;
    }
    return nullptr;
}

int FindValueCode(std::string_view word) { return FindCode(kValueWords, word); }

int FindTraceKind(std::string_view word) { return FindCode(kTraceWords, word); }

std::span<const std::string_view> ColourNames() { return kColourNames; }

// BLACK has the value 0, so a result must be compared with -1 and not tested for zero.
int FindColour(std::string_view name) {
    for (size_t i = 0; i < kColourNames.size(); ++i) {
        if (Text::EqualsNoCase(kColourNames[i], name)) return kColourValues[i];
    }
    return -1;
}

}  // namespace ConsoleWords
