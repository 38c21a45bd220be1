/*
 * Carries out the CHANGE, SHOW and character-placing SET commands. Names from the command are
 * first resolved to model objects, and a name that is not found ends the command with a message
 * before the game is touched. The resolved objects then go to the shown scene, the game control
 * interface or the animation starter. Change, SetCharacterPlace and Show choose the helper by
 * object word, and their last branch takes whatever the other cases leave.
 */
#include "app/console/console_commands.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/characters/started_animations.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"

// The console's commands that change the scene shown, who is current and where characters
// stand, and those that start animations.

namespace ConsoleCommands {

namespace {

// Scene changes from the console use the game's transition.
constexpr int kWithFade = 1;

TQuorvellanObject FirstSceneObject(const TQuorvellanObject& scene, bool& hasObjects) {
    TQuorvellanObjectList objects;
    scene.GetOrderedLinks(SceneObjects, objects);
    // The flag tells a scene without objects from one whose first link is an empty handle; the
    // returned handle alone is empty in both cases.
    hasObjects = !objects.IsEmpty();
    return hasObjects ? objects[0] : TQuorvellanObject();
}

TQuorvellanObject SceneObjectNamed(const TQuorvellanObject& scene, const std::string& name) {
    TQuorvellanObject found;
    scene.FindLinkedObjectByName(name, SceneObjects, found);
    return found;
}

// The character, or null with its "not found" message.
TGCharacter* FindCharacter(TConsoleCommandContext& context, const std::string& name) {
    // FindNamed's result goes on unchecked, so an unknown name has to come back from
    // RuntimeCharacter as null to reach the message.
    TGCharacter* character = context.RuntimeCharacter(context.FindNamed(eCharacters, name));
    if (!character) context.NotFound(name);
    return character;
}

void PutCharacterAt(TConsoleCommandContext& context, TGCharacter& character,
                    const TQuorvellanObject& object) {
    if (TGScene* scene = context.game.GetShownScene()) {
        // The object also gives the direction the character is placed with.
        scene->SetCharacterToObject(character, object, object.GetInt(ObjectDirection));
    }
    context.Print("Character Set To Object");
}

void ChangeScene(TConsoleCommandContext& context) {
    const std::string& sceneName = context.Argument(0);
    const std::string& objectName = context.Argument(1);
    const TQuorvellanObject scene = context.FindNamed(eScenes, sceneName);
    if (scene.IsEmpty()) return context.NotFound(sceneName);
    bool hasObjects = false;
    // Without an object name the scene's first object in link order is the target; with one, the
    // object has to belong to the named scene.
    const TQuorvellanObject object = objectName.empty() ? FirstSceneObject(scene, hasObjects)
                                                        : SceneObjectNamed(scene, objectName);
    if (object.IsEmpty()) {
        // The handle can be empty on either path, and the typed object name tells which message
        // fits.
        if (!objectName.empty()) return context.NotFound(objectName);
        return context.Print(fmt::sprintf("The Scene %s Has No Objects", sceneName));
    }
    if (TGScene* shown = context.game.GetShownScene()) {
        shown->ShowSceneAtObject(object, {}, -1, kWithFade);
    }
}

void ChangeCharacter(TConsoleCommandContext& context) {
    TGCharacter* character = FindCharacter(context, context.Argument(0));
    if (!character) return;
    context.game.SetCurrentCharacter(*character, kWithFade, {});
    context.Print("Current Character Changed");
}

void SetCharacterToObject(TConsoleCommandContext& context, TGCharacter& character) {
    const std::string& name = context.Argument(1);
    // The current scene is searched first, so its object wins when another scene has one of the
    // same name; the search over all objects is the fallback.
    TQuorvellanObject object = SceneObjectNamed(context.CurrentScene(), name);
    if (object.IsEmpty()) object = context.FindNamed(eObjects, name);
    if (object.IsEmpty()) return context.NotFound(name);
    PutCharacterAt(context, character, object);
}

void SetCharacterToScene(TConsoleCommandContext& context, TGCharacter& character) {
    const TQuorvellanObject scene = context.FindNamed(eScenes, context.Argument(1));
    if (scene.IsEmpty()) return context.NotFound(context.Argument(1));
    if (scene.GetBool(SceneIsMenu)) return context.Print("Scene Is Not A Playable Scene");
    bool hasObjects = false;
    const TQuorvellanObject object = FirstSceneObject(scene, hasObjects);
    // Tested before the handle, because a scene without objects gives an empty handle too and
    // would otherwise get the "not found" message.
    if (!hasObjects) return context.Print("Scene Has No Objects");
    // No name was typed for the object here, so the message gets a fixed text instead.
    if (object.IsEmpty()) return context.NotFound("\"Scene Object\"");
    PutCharacterAt(context, character, object);
}

void SetCharacterToSceneObject(TConsoleCommandContext& context, TGCharacter& character) {
    const TQuorvellanObject scene = context.FindNamed(eScenes, context.Argument(1));
    if (scene.IsEmpty()) return context.NotFound(context.Argument(1));
    // Unlike SetCharacterToObject there is no fallback to all objects: the object has to be in the
    // scene that was named.
    const TQuorvellanObject object = SceneObjectNamed(scene, context.Argument(2));
    if (object.IsEmpty()) return context.NotFound(context.Argument(2));
    PutCharacterAt(context, character, object);
}

void ShowAnimation(TConsoleCommandContext& context, const TQuorvellanObject& animation,
                   const std::string& name) {
    // The callers pass their lookup result unchecked, so the test for a missing animation is made
    // here for both; name serves the message.
    if (animation.IsEmpty()) return context.NotFound(name);
    StartAnimation(animation, false);
}

void ShowCharacterAnimation(TConsoleCommandContext& context) {
    const TQuorvellanObject character = context.FindNamed(eCharacters, context.Argument(0));
    if (character.IsEmpty()) return context.NotFound(context.Argument(0));
    ShowAnimation(context, FindCharacterAnimationByName(character, context.Argument(1)),
                  context.Argument(1));
}

// The animation is what was looked for: it is named whether the object or its animation is
// missing.
void ShowObjectAnimation(TConsoleCommandContext& context) {
    const TQuorvellanObject scene = context.CurrentScene();
    ShowAnimation(context,
                  FindObjectAnimationByName(scene, context.Argument(0), context.Argument(1)),
                  context.Argument(1));
}

void ShowScene(TConsoleCommandContext& context, const TQuorvellanObject& scene) {
    if (TGScene* shown = context.game.GetShownScene()) shown->ShowScene(scene, kWithFade);
}

}  // namespace

void Change(TConsoleCommandContext& context) {
    if (context.command.objectCode == eWordScene) {
        ChangeScene(context);
    } else {
        ChangeCharacter(context);
    }
}

void SetCharacterPlace(TConsoleCommandContext& context) {
    // Resolved before the switch, so an unknown character is reported ahead of a missing scene or
    // object and the helpers can take a reference.
    TGCharacter* character = FindCharacter(context, context.Argument(0));
    if (!character) return;
    switch (context.command.objectCode) {
        case eWordCharacterToObject: SetCharacterToObject(context, *character); break;
        case eWordCharacterToScene: SetCharacterToScene(context, *character); break;
        default: SetCharacterToSceneObject(context, *character); break;
    }
}

void Show(TConsoleCommandContext& context) {
    switch (context.command.objectCode) {
        case eWordCharacterAnimation: ShowCharacterAnimation(context); break;
        case eWordObjectAnimation: ShowObjectAnimation(context); break;
        case eWordScene: {
            const TQuorvellanObject scene = context.FindNamed(eScenes, context.Argument(0));
            if (scene.IsEmpty()) return context.NotFound(context.Argument(0));
            ShowScene(context, scene);
            break;
        }
        case eWordCharacter: {
            const TQuorvellanObject character = context.FindNamed(eCharacters, context.Argument(0));
            if (character.IsEmpty()) return context.NotFound(context.Argument(0));
            ShowScene(context, character.GetLink(CharacterScene));
            break;
        }
        // TEXTURES and ANIMATIONDETAILS switch a viewer, not the scene, and are handled with the
        // console's settings.
        default: ShowViewer(context); break;
    }
}

}  // namespace ConsoleCommands
