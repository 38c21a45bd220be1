#pragma once

#include <span>
#include <string_view>
#include <vector>

// The words of the debug console's command language: verbs, the object words each verb
// takes with the arguments that follow them, the value and trace words and the colour names.

enum TConsoleVerb : int {
    eVerbNone = -1,
    eVerbChange = 1,
    eVerbSet = 2,
    eVerbPrint = 3,
    eVerbShow = 4,
    eVerbClear = 5,
    eVerbAdd = 6,
    eVerbRemove = 7,
    eVerbExec = 8,
    eVerbHelp = 9,
};

enum TConsoleObjectCode : int {
    eWordNone = -1,
    eWordAnimations = 1,
    eWordCharacterAnimation = 2,
    eWordPreloadedAnimations = 3,
    eWordActions = 4,
    eWordCondition = 5,
    eWordConditions = 6,
    eWordValue = 7,
    eWordValues = 8,
    eWordScenes = 9,
    eWordCharacters = 10,
    eWordObjectAnimation = 11,
    eWordScene = 12,
    eWordCharacter = 13,
    eWordCharacterToObject = 14,
    eWordCharacterToScene = 15,
    eWordCharacterToSceneObject = 16,
    eWordItem = 17,
    eWordAction = 18,
    eWordAnimation = 19,
    eWordOutfit = 20,
    eWordCache = 21,
    eWordLog = 22,
    eWordTrace = 23,
    eWordConsoleAlpha = 24,
    eWordConsoleFont = 25,
    eWordConsoleBgColor = 26,
    eWordConsoleBgAlpha = 27,
    eWordConsoleCommandBgColor = 28,
    eWordConsoleCommandBgAlpha = 29,
    eWordConsoleTextWrap = 30,
    eWordTextures = 31,
    eWordAnimationDetails = 32,
    eWordSounds = 33,
};

enum TConsoleValueCode : int { eValueTrue = 1, eValueFalse = 2, eValueOn = 3, eValueOff = 4 };

enum TConsoleTraceKind : int { eTraceAll = 1, eTracePicture = 2, eTraceAnimation = 3,
                               eTraceAction = 4 };

// The completion kinds: what the completion list offers at one token position.
enum TCandidateKind : int {
    eKindVerb = 0,
    eKindObjectWord = 1,
    eKindTrueFalse = 3,
    eKindOnOff = 4,
    eKindCharacter = 5,
    eKindScene = 6,
    eKindObject = 7,
    eKindSceneObject = 8,
    eKindAnimatedObject = 9,
    eKindCondition = 10,
    eKindValue = 11,
    eKindAnimation = 12,
    eKindCharacterAnimation = 13,
    eKindObjectAnimationOf = 14,
    eKindAction = 15,
    eKindItem = 16,
    eKindRunningAction = 17,
    eKindRunningAnimation = 18,
    eKindOutfit = 20,
    eKindTraceWord = 21,
    eKindClearWord = 22,
    eKindNumber = 23,
    eKindColour = 24,
    eKindFontNumber = 25,
};

// What follows an object word, slot by slot.
enum TArgumentSlot : char {
    eSlotName = 'N',    // the next of arguments 0 to 2, quotes allowed
    eSlotNumber = '#',  // argument 3: a number or a colour
    eSlotValue = 'V',   // TRUE, FALSE, ON or OFF
    eSlotTrace = 'T',   // ALL, PICTURE, ANIMATION or ACTION
};

struct TObjectWord {
    int verb;
    std::string_view word;
    int code;
    std::string_view slots;
    // The completion kind of each slot.
    std::vector<int> kinds;
    // The name argument that names the scene whose objects are offered, -1 none.
    int sceneArgument = -1;
};

namespace ConsoleWords {

// Verbs in the order the completion list offers them.
std::span<const std::string_view> Verbs();
// -1 for a word that is no verb; any letter case.
int FindVerb(std::string_view word);
// The object words of a verb, in the order the completion list offers them.
std::vector<const TObjectWord*> ObjectWordsOf(int verb);
// Null for a word the verb does not take; any letter case.
const TObjectWord* FindObjectWord(int verb, std::string_view word);
const TObjectWord* FindObjectWord(int verb, int code);
int FindValueCode(std::string_view word);
int FindTraceKind(std::string_view word);
// The colour names in the order the completion list offers them, and their values as
// 0x00BBGGRR; -1 for a name that is none.
std::span<const std::string_view> ColourNames();
int FindColour(std::string_view name);

}  // namespace ConsoleWords
