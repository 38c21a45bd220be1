/*
 * Sets up the game object and new characters, interfaces, buttons, fonts, scenes and objects, and
 * holds the helper through which the schema's callbacks create owned sub-objects. Creating the
 * game also makes its loading, its first language and its interface classes. Later callbacks build
 * on these: new texts get an entry per language, and new interfaces are linked to the first
 * interface class. The game's defaults therefore have to be in place before other objects are
 * created.
 */
#include <array>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/new_object_defaults.h"

// The child is made in the parent's own database, so the parent must already belong to one. The
// child's defaults have run when the handle comes back, and values the caller sets afterwards
// replace them, as the execution type of an area's action does.
TQuorvellanObject CreateOwnedObject(const TQuorvellanObject& parent, int32_t tableId, int fieldId) {
    TQuorvellanObject child;
    parent.GetModel()->CreateObject(child, tableId, parent, fieldId);
    return child;
}

namespace {

// The order matters: SetNewInterfaceDefaults takes the first class of the game's ordered list, so
// a new interface becomes a "MainInterface" as long as that name leads.
constexpr std::array<const char*, 5> kInterfaceClassNames = {
    "MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface", "Miscellaneous"};

void SetGameInputDefaults(TQuorvellanObject& game) {
    game.SetInt(GameCommandBehaviour, 2, eWriteQuiet);
    for (int field : {GameRightMouseClick, GameLeftMouseDblClick, GameLeftMouseHold,
                      GameLeftMouseHolding, GameLeftMouseClick}) {
        game.SetInt(field, 0, eWriteQuiet);
    }
    game.SetBool(GameAlwaysAllowSkipText, false, eWriteQuiet);
}

void SetGameDisplayDefaults(TQuorvellanObject& game) {
    game.SetInt(GameDrawActionText, 1, eWriteQuiet);
    for (int field : {GameSceneComposedFiles, GameCharacterComposedFiles,
                      GameInterfaceComposedFiles, GameGameComposedFiles}) {
        game.SetInt(field, 0, eWriteQuiet);
    }
    // Kept out of the loop above because it starts at 2, while the other four composed-file
    // settings start at 0.
    game.SetInt(GameMovieComposedFiles, 2, eWriteQuiet);
    game.SetInt(GameSpeakerTextAlignment, 0, eWriteQuiet);
    game.SetInt(GameTextAlignment, 2, eWriteQuiet);
    game.SetBool(GameKeepCharacterSpritesDuringMenus, true, eWriteQuiet);
    game.SetInt(GameDisableInteractionDuringAnim, 0, eWriteQuiet);
    game.SetBool(GameAutoHideInterfacesInMenu, true, eWriteQuiet);
}

}  // namespace

// Existing classes are not looked for, so a second call on the same game adds five more. The
// returned handles are in creation order; SetNewGameDefaults has no use for them and drops them.
std::vector<TQuorvellanObject> CreateInterfaceClasses(const TQuorvellanObject& game) {
    std::vector<TQuorvellanObject> classes;
    for (const char* name : kInterfaceClassNames) {
        classes.push_back(CreateOwnedObject(game, eInterfaceClasses, GameInterfaceClasses));
        classes.back().SetString(InterfaceClassName, name, eWriteSet);
    }
    return classes;
}

// The random seed and the game's id come last, from the database that made the game object:
// only the run's own database seeds the game's random sequence.
void SetNewGameDefaults(TQuorvellanObject& game) {
    CreateOwnedObject(game, eLoadings, GameLoading);
    game.SetInt(GameFadeDelay, 600, eWriteQuiet);
    game.SetInt(GameFadeEffect, 3, eWriteQuiet);
    game.SetPoint(GameWindowResolution, TPoint{640, 480}, eWriteQuiet);
    game.SetInt(GameScrollSpeed, 300, eWriteQuiet);
    game.SetInt(GameHoldTime, 600, eWriteQuiet);
    game.SetInt(GameMinificationFilter, 0, eWriteQuiet);
    game.SetInt(GameMagnificationFilter, 0, eWriteQuiet);
    // A game needs a language before its first text, because a text creates its entries from the
    // languages present at that moment.
    TQuorvellanObject language = CreateOwnedObject(game, eLanguages, GameLanguages);
    game.SetLink(GameStandardLanguage, language, false);
    SetGameInputDefaults(game);
    SetGameDisplayDefaults(game);
    CreateInterfaceClasses(game);
    game.SetInt(GamePictureCacheSize, 40, eWriteQuiet);
    game.SetInt(GameCursorHorizontalScrollDistance, 5, eWriteQuiet);
    game.SetInt(GameCursorVerticalScrollDistance, 5, eWriteQuiet);
}

// With one language a new character brings eleven objects along: the name text and its language
// entry, one outfit, and the outfit's eight animations.
void SetNewCharacterDefaults(TQuorvellanObject& character) {
    CreateOwnedObject(character, eTexts, CharacterName);
    TQuorvellanObject outfit = CreateOwnedObject(character, eOutfits, CharacterOutfits);
    // The outfit has to exist before it can be made the current one. It is reachable in two ways
    // then, as a member of the character's outfits and through this link.
    character.SetLink(CharacterCurrentOutfit, outfit, true);
    character.SetBool(CharacterScale, true, eWriteQuiet);
    character.SetInt(CharacterScaleFactor, 100, eWriteQuiet);
    character.SetInt(CharacterDialogVerticalSpace, 10, eWriteQuiet);
}

void SetNewInterfaceDefaults(TQuorvellanObject& interface) {
    interface.SetInt(InterfaceDisplacement, 1, eWriteQuiet);
    interface.SetInt(InterfaceScrollStepSize, 1, eWriteQuiet);
    interface.SetBool(InterfaceVisible, true, eWriteQuiet);
    TQuorvellanObjectList classes;
    interface.GetModel()->GetGameObject().GetOrderedLinks(GameInterfaceClasses, classes);
    // In a game without interface classes the link is simply left unset.
    if (!classes.IsEmpty())
        interface.SetLink(InterfaceInterfaceClass, classes[0], false);
}

// The sprites have no new-object callback and start without default values, whereas the name text
// gets its language entries.
void SetNewButtonDefaults(TQuorvellanObject& button) {
    CreateOwnedObject(button, eTexts, ButtonName);
    CreateOwnedObject(button, eSprites, ButtonActiveSprite);
    CreateOwnedObject(button, eSprites, ButtonInactiveSprite);
    button.SetInt(ButtonType, 0, eWriteSet);
    button.SetInt(ButtonCommandType, 0, eWriteSet);
    button.SetInt(ButtonUse, 2, eWriteSet);
    button.SetBool(ButtonDraggable, false, eWriteSet);
}

void SetNewFontDefaults(TQuorvellanObject& font) {
    // These are 26 small letters, 26 capitals and 10 digits, 62 characters in all. The space is
    // not among them; its width has a field of its own below.
    font.SetString(FontAlphabet, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                   eWriteSet);
    font.SetInt(FontLetterSpacing, 0, eWriteSet);
    font.SetInt(VerticalLetterSpacing, 3, eWriteSet);
    font.SetInt(FontSpaceWidth, 10, eWriteSet);
    font.SetBool(FontAutoLineBreak, false, eWriteSet);
    font.SetInt(FontLineWidth, 100, eWriteSet);
}

void SetNewSceneDefaults(TQuorvellanObject& scene) {
    CreateOwnedObject(scene, eTexts, SceneName);
    scene.SetBool(SceneScrollOnEdges, false, eWriteSet);
    scene.SetInt(SceneMusicVolume, 100, eWriteSet);
    scene.SetInt(SceneMusicBalance, 0, eWriteSet);
    scene.SetInt(SceneSavegameScrollStep, 1, eWriteSet);
}

// As with buttons, the sprite is created without values of its own and has to be filled later.
void SetNewObjectDefaults(TQuorvellanObject& object) {
    CreateOwnedObject(object, eTexts, ObjectName);
    CreateOwnedObject(object, eSprites, ObjectSprite);
    object.SetInt(ObjectScrollFactorX, 100, eWriteSet);
    object.SetInt(ObjectScrollFactorY, 100, eWriteSet);
}
