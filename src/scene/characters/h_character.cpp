/*
 * Turns changes of a character's data fields into behaviour. The constructor listens to the
 * character and to its outfit, and OnFieldChanged passes each handled field to a method here or in
 * TGCharacter. Those methods often write fields themselves, so how a field is written matters: a
 * write that came back here would start the reaction a second time. m_watchedOutfit has to match
 * the outfit worn, as it is the object the listener is removed from later.
 */
#include "scene/characters/h_character.h"

#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/character_scene.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interfaces/g_interface.h"

THCharacter::THCharacter(const TQuorvellanObject& character) : TGCharacter(character) {
    if (IsEmpty()) return;
    AddListener(this, eEventFieldChanged);
    m_watchedOutfit = GetLink(CharacterCurrentOutfit);
    m_watchedOutfit.AddListener(this, eEventFieldChanged);
}

// Both objects can outlive this one, so they must not keep a pointer to it as a listener.
THCharacter::~THCharacter() {
    RemoveListener(this);
    m_watchedOutfit.RemoveListener(this);
}

// Serves the character and its outfit alike and tells them apart by the field alone. The previous
// target is needed for a scene change, where the link already holds the new value.
void THCharacter::OnFieldChanged(int, int fieldId, const TQuorvellanObject* previousTarget) {
    switch (fieldId) {
        case OutfitCharacterSpeed:
            SetSpeed(float(GetCurrentOutfit().GetInt(OutfitCharacterSpeed)));
            break;
        case CharacterWalkingSound:
            SetWalkingSound(GetPath(CharacterWalkingSound));
            break;
        case CharacterCurrentOutfit:
            ChangeOutfit(previousTarget);
            break;
        case CharacterCurrentCommentSet:
            SetCommentSet(GetLink(CharacterCurrentCommentSet));
            break;
        case CharacterActive:
            SetActive(GetBool(CharacterActive));
            break;
        case CharacterScene:
            ChangeScene(previousTarget);
            break;
        case CharacterFollowCharacter:
            ChangeFollowTarget();
            break;
        case CharacterFollowReachDistance:
            SetFollowReach(GetInt(CharacterFollowReachDistance));
            break;
        case CharacterState:
            // Just the standing state is acted on; writing the walking state starts no walk, as
            // that needs a destination.
            if (GetInt(CharacterState) == eWalkStateStanding) StopWalking(true);
            break;
        case CharacterPosition:
            ChangePosition();
            break;
        case CharacterDestination:
            // A destination written directly is a plain point, so any destination object is
            // dropped.
            WalkTo(GetPoint(CharacterDestination), false);
            break;
        case CharacterDestinationObject:
            WalkToDestinationObject();
            break;
        case CharacterActiveCommand:
            GameObjectHandle().SetLink(GameActiveCommand, GetLink(CharacterActiveCommand), true);
            break;
        case CharacterInterfaces:
            ChangeInterfaces();
            break;
        case CharacterVisibility:
            // Writing the visibility gives the fade no time, while CharacterDestVisibility uses
            // the stored time. That time has no case of its own, so it must be written before the
            // target value.
            StartFade(GetInt(CharacterVisibility), 0);
            break;
        case CharacterDestVisibility:
            StartFade(GetInt(CharacterDestVisibility), GetInt(CharacterTimeToDestVisibility));
            break;
        case CharacterDirection:
            SetDirection(GetInt(CharacterDirection));
            break;
        case CharacterItems:
            UpdateItemButtons();
            break;
        default:
            break;
    }
}

void THCharacter::ChangeOutfit(const TQuorvellanObject*) {
    // By now the link names the new outfit, so the old one can be reached only through the member.
    m_watchedOutfit.RemoveListener(this);
    m_watchedOutfit = GetLink(CharacterCurrentOutfit);
    m_watchedOutfit.AddListener(this, eEventFieldChanged);
    SetOutfit(m_watchedOutfit);
}

// The scene moves the character there, or, for the current character, the shown scene
// changes with it. A character that had no scene is placed too: it would otherwise stand on
// its new scene without way system, scale or action areas.
void THCharacter::ChangeScene(const TQuorvellanObject* previousScene) {
    const TQuorvellanObject scene = GetLink(CharacterScene);
    // Puts the old scene back first, so that the placing below makes the real change from the old
    // scene to the new one.
    if (previousScene && !previousScene->IsEmpty()) {
        SetLink(CharacterScene, *previousScene, false);
    } else {
        ClearLink(CharacterScene, false);
    }
    TPoint point = GetPosition();
    TQuorvellanObjectList objects;
    scene.GetLinks(SceneObjects, 1, objects);
    // The first scene object's position is the entry point; a scene without objects keeps the
    // character's present coordinates.
    if (!objects.IsEmpty()) point = objects[0].GetPoint(ObjectPosition);
    TGameControlInterface* control = TGameControlInterface::Instance();
    TCharacterScene* shown = control ? control->GetCharacterScene() : nullptr;
    if (!shown) {
        // With no scene shown there is nothing to switch, so the character is placed directly and
        // keeps its direction.
        PlaceOnScene(scene, point, -1);
        return;
    }
    if (*this == GameObjectHandle().GetLink(GameCurrentCharacter)) {
        shown->ShowSceneWithCharacter(scene, *this, point, GetInt(CharacterDirection), 1);
    } else {
        shown->SetCharacterToScene(*this, scene, point);
    }
}

void THCharacter::ChangeFollowTarget() {
    const TQuorvellanObject followed = GetLink(CharacterFollowCharacter);
    if (followed.IsEmpty()) {
        StopWalking(true);
        SetFollowTarget(nullptr);
        return;
    }
    // Following replaces a walk to a character for an action, the counterpart of WalkToCharacter,
    // which drops the follow target.
    ClearLink(CharacterActionCharacter, false);
    TGCharacter* target = FindRuntimeCharacterOrCurrent(followed);
    SetFollowTarget(target);
    // A target on another scene is remembered but not walked to, since its coordinates mean
    // nothing here. UpdateFollow takes over once both share a scene.
    if (target && target->GetLink(CharacterScene) == GetLink(CharacterScene)) {
        SetPoint(CharacterDestination, target->GetPosition(), eWriteSet);
    }
    RestartFollowTimer();
}

void THCharacter::ChangePosition() {
    // A position written from outside is a jump, not a step, so any walk ends. StopWalking then
    // makes the new position the destination as well.
    TakePosition(GetPoint(CharacterPosition));
    EndStandingAnimation();
    StopWalking(true);
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        control->CenterScrollCharacter(*this);
    }
}

void THCharacter::WalkToDestinationObject() {
    const TQuorvellanObject object = GetLink(CharacterDestinationObject);
    if (object.IsEmpty()) return;
    const TPoint destination = object.GetPoint(ObjectPosition);
    // Written quietly because the reaction to CharacterDestination calls WalkTo with false, which
    // would clear the very object being walked to.
    SetPoint(CharacterDestination, destination, eWriteQuiet);
    WalkTo(destination, true);
}

// The active command is given again by the first interface that has one, unless it belongs
// to one of the character's interfaces already.
void THCharacter::ChangeInterfaces() {
    // Must come first, as the loops below go through the updated interfaces.
    UpdateInterfaces();
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (control) control->RefreshInterfaces();
    const TQuorvellanObject active = GetLink(CharacterActiveCommand);
    bool held = false;
    for (TGInterface* interface : GetInterfaces()) {
        // A command belongs to the interface that is its parent.
        if (!active.IsEmpty() && active.GetParent() == *interface) held = true;
    }
    if (!held) {
        for (TGInterface* interface : GetInterfaces()) {
            const TQuorvellanObject command = interface->GetLink(InterfaceActiveCommand);
            if (command.IsEmpty()) continue;
            // Cleared first so that setting the same command is a change of value and not a
            // repeat.
            interface->ClearLink(InterfaceActiveCommand, false);
            interface->SetLink(InterfaceActiveCommand, command, true);
            break;
        }
    }
    if (control) control->LayoutInterfaces();
}

void THCharacter::UpdateItemButtons() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    // The buttons show the current character's items, so changes to another character's items are
    // left out.
    if (!control || !(*this == GameObjectHandle().GetLink(GameCurrentCharacter))) return;
    TQuorvellanObjectList items;
    GetLinks(CharacterItems, 0, items);
    for (TGInterface* interface : GetInterfaces()) interface->UpdateItems(items);
}
