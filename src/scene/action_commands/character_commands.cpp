/*
 * Carries out the action parts that concern characters: who is current, where they stand or walk,
 * whom they follow, what they wear and carry. Handlers that need walking, busy or scene behaviour
 * work on the runtime character and pass over the part when there is none; the others write fields
 * and links of the character's model object. A handler returns eStop only to be called again for
 * the same part while a character is still busy. During cutscene skipping, scene and character
 * changes are noted in the skip state instead of being shown.
 */
#include "base/log.h"
#include "base/trace_flags.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_character.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/actions/cutscene_skip_state.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/scene/g_scene.h"

namespace {

// The CharacterState value that StopCharacter sets and that SetCharacterDirection requires before
// it turns a character.
constexpr int32_t kStateStanding = 2;

// The runtime character of exactly this character object; null when it has none.
TGCharacter* FindRuntime(const TActionPartContext& part, const TQuorvellanObject& character) {
    TGameControlInterface* control = part.Control();
    if (!control || character.IsEmpty())
        return nullptr;
    for (const auto& runtime : control->GetCharacters()) {
        // Compares the objects, not their addresses, so any handle of the character finds it. The
        // pointer returned stays owned by the control.
        if (*runtime == character)
            return runtime.get();
    }
    return nullptr;
}

TPartResult ChangeCharacter(TActionPartContext& part) {
    // A refused change counts as done: the action goes on and does not try again later.
    if (part.IsRefusedWhenFaded("Change character"))
        return TPartResult::eNext;
    TGameControlInterface* control = part.Control();
    if (!control)
        return TPartResult::eNext;
    if (part.IsSkipping()) {
        // Nothing is switched while skipping; only the character and its scene are noted. A
        // character without a runtime object leaves the noted scene empty.
        part.SkipState()->character = part.L();
        const TGCharacter* character = part.RuntimeCharacter(part.L());
        part.SkipState()->scene =
            character ? character->GetLink(CharacterScene) : TQuorvellanObject();
        return TPartResult::eNext;
    }
    // While a text is spoken or a dialog is shown the change is passed over, not repeated.
    if (control->IsIdle())
        control->SetCurrentCharacter(part.L(), part.I() != 0 ? 1 : 0, {});
    return TPartResult::eNext;
}

// Sends char(L) to the target; with the wait the part stays until the character is no
// longer busy. Skipping places the character there at once.
TPartResult SendCharacter(TActionPartContext& part, TPoint target, bool wait) {
    TGCharacter* character = part.RuntimeCharacter(part.L());
    // Writing the destination lets the character walk there; writing the position puts it there
    // without a walk.
    const int field = part.IsSkipping() ? CharacterPosition : CharacterDestination;
    if (!wait) {
        if (character)
            character->SetPoint(field, target, eWriteSet);
        return TPartResult::eNext;
    }
    // The first pass sends the character and holds the part, so the busy test below is made on a
    // later pass. The started flag prevents the destination from being set again on each pass.
    if (!part.IsStarted()) {
        if (character)
            character->SetPoint(field, target, eWriteSet);
        part.SetStarted(true);
        if (!part.IsSkipping())
            return TPartResult::eStop;
    }
    // A missing character is never busy, so it holds the part for one pass at most.
    if (!part.IsSkipping() && character && character->IsBusy())
        return TPartResult::eStop;
    // Cleared so that the part sends the character again if the action comes back to it.
    part.SetStarted(false);
    return TPartResult::eNext;
}

// Without a target object there is nowhere to go: the character would walk to (0, 0).
TPartResult SendToObject(TActionPartContext& part, bool wait) {
    const TQuorvellanObject object = part.L2();
    if (object.IsEmpty()) {
        LogWarning(
            "'Send character to object' action part of action '%s' (data id: %d) has no "
            "object to send the character to.",
            part.ActionNamePath(), part.ActionId());
        // Goes on even when a wait was asked for, since no walk began that could end.
        return TPartResult::eNext;
    }
    return SendCharacter(part, object.GetPoint(ObjectPosition), wait);
}

TPartResult SendCharacterToObject(TActionPartContext& part) {
    return SendToObject(part, part.I() != 0);
}

TPartResult SendCharacterToObjectAndWait(TActionPartContext& part) {
    return SendToObject(part, true);
}

TPartResult SendCharacterToPosition(TActionPartContext& part) {
    return SendCharacter(part, {part.I(), part.I2()}, part.I3() != 0);
}

TPartResult WaitForCharacter(TActionPartContext& part) {
    if (part.IsSkipping())
        return part.PassOverWait();
    const TGCharacter* character = part.RuntimeCharacter(part.L());
    // Without a runtime character there is nothing to wait for and the action goes on.
    return character && character->IsBusy() ? TPartResult::eStop : TPartResult::eNext;
}

TPartResult SetCharacterToObject(TActionPartContext& part) {
    TGScene* scene = part.Scene();
    TGCharacter* character = part.RuntimeCharacter(part.L());
    if (!scene || !character)
        return TPartResult::eNext;
    const TQuorvellanObject object = part.L2();
    // A direction of -1 means the object's own: with an object direction of 3, -1 passes 3, while
    // 0 passes 0 itself.
    const int direction = part.I() == -1 ? object.GetInt(ObjectDirection) : part.I();
    scene->SetCharacterToObject(*character, object, direction);
    return TPartResult::eNext;
}

TPartResult ChangeOutfit(TActionPartContext& part) {
    const TQuorvellanObject outfit = part.L();
    // The part names only the outfit; the character to dress is the outfit's parent.
    TQuorvellanObject owner = outfit.GetParent();
    TGCharacter* character = FindRuntime(part, owner);
    // Must come before the link is changed, because the setting governs what that change does. It
    // is switched back on afterwards, so it holds for this one change only.
    if (character && part.I() != 0)
        character->SetUnloadOnOutfitChange(false);
    owner.SetLink(CharacterCurrentOutfit, outfit, true);
    if (character)
        character->SetUnloadOnOutfitChange(true);
    return TPartResult::eNext;
}

TPartResult ChangeCommentSet(TActionPartContext& part) {
    const TQuorvellanObject set = part.L();
    // An empty set leaves the current one in place, so this command cannot clear it.
    if (!set.IsEmpty())
        part.CharacterOrCurrent(part.L2()).SetLink(CharacterCurrentCommentSet, set, true);
    return TPartResult::eNext;
}

TPartResult ShowCharacter(TActionPartContext& part) {
    if (part.IsRefusedWhenFaded("Show character"))
        return TPartResult::eNext;
    TGScene* scene = part.Scene();
    const TGCharacter* character = part.RuntimeCharacter(part.L());
    if (!scene || !character)
        return TPartResult::eNext;
    const TQuorvellanObject shown = character->GetLink(CharacterScene);
    // While skipping, the scene is only noted and not shown, so that a run of such parts leaves
    // just the last one.
    if (part.IsSkipping()) {
        part.SkipState()->scene = shown;
    } else {
        scene->ShowScene(shown, part.I() != 0 ? 1 : 0);
    }
    return TPartResult::eNext;
}

TPartResult SetCharacterDirection(TActionPartContext& part) {
    TQuorvellanObject character = part.CharacterOrCurrent(part.L());
    // A character in another state keeps its direction, and the part is passed over rather than
    // held until it stands.
    if (character.GetInt(CharacterState) == kStateStanding) {
        character.SetInt(CharacterDirection, part.I(), eWriteSet);
    }
    return TPartResult::eNext;
}

TPartResult SetScrollCharacter(TActionPartContext& part) {
    const TQuorvellanObject character = part.CharacterOrCurrent(part.L());
    TQuorvellanObject game = part.Game();
    // The flag is inverted: I() of 0 turns centring on, any other value turns it off.
    game.SetBool(GameScrollCenterCharacter, part.I() == 0, eWriteSet);
    game.SetLink(GameScrollCharacter, character, true);
    return TPartResult::eNext;
}

// Makes the current object event let go of its item. Without a control or an event there is
// nothing to let go.
void DropUsedItem(const TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (TObjectEvent* event = control ? control->GetObjectEvent() : nullptr) {
        event->ReleaseItem(false);
    }
}

// Falls back to the current character stored in the game object, so giving, taking and removing
// items need no runtime character.
TQuorvellanObject CharacterOrGameCurrent(const TActionPartContext& part,
                                         const TQuorvellanObject& character) {
    return character.IsEmpty() ? part.Game().GetLink(GameCurrentCharacter) : character;
}

TPartResult RemoveAllItems(TActionPartContext& part) {
    TQuorvellanObject character = CharacterOrGameCurrent(part, part.L());
    // Done before the list is emptied, so that the event does not go on with an item the character
    // has lost.
    DropUsedItem(part);
    if (!character.IsEmpty())
        character.SetLinks(CharacterItems, TQuorvellanObjectList(), true);
    return TPartResult::eNext;
}

// From a character to itself nothing moves: emptying the source would lose every item.
TPartResult MoveItems(TActionPartContext& part) {
    TGCharacter* from = part.RuntimeCharacter(part.L());
    TGCharacter* to = part.RuntimeCharacter(part.L2());
    // Compares the resolved runtime characters and not the operands, so different handles of one
    // character are recognised as well.
    if (!from || !to || from == to)
        return TPartResult::eNext;
    TQuorvellanObjectList items;
    // The items are read into a list of their own first, then added to the receiver, and only then
    // is the source emptied; emptied earlier, there would be nothing left to hand over.
    from->GetLinks(CharacterItems, 0, items);
    TTCharacter(*to).AddItems(items);
    from->SetLinks(CharacterItems, TQuorvellanObjectList(), true);
    return TPartResult::eNext;
}

TPartResult SetCharacterSpeed(TActionPartContext& part) {
    // The speed belongs to the current outfit, not to the character. After a change of outfit the
    // speed of the new one counts, and this value returns with the old outfit.
    TQuorvellanObject outfit = part.CharacterOrCurrent(part.L()).GetLink(CharacterCurrentOutfit);
    outfit.SetInt(OutfitCharacterSpeed, part.I(), eWriteSet);
    return TPartResult::eNext;
}

void SetFollow(TQuorvellanObject follower, const TQuorvellanObject& leader,
               const TQuorvellanObject& action, int32_t distance) {
    // Distance and action are written before the leader, since the leader link is what makes a
    // character follow. In the reverse order the following could begin with values of an earlier
    // one.
    follower.SetInt(CharacterFollowReachDistance, distance, eWriteSet);
    if (action.IsEmpty()) {
        // Clearing keeps the action of an earlier following from staying in force.
        follower.ClearLink(CharacterFollowAction, true);
    } else {
        follower.SetLink(CharacterFollowAction, action, true);
    }
    follower.SetLink(CharacterFollowCharacter, leader, true);
}

TPartResult FollowCharacter(TActionPartContext& part) {
    const TQuorvellanObject other = part.CharacterOrCurrent(part.L());
    const TQuorvellanObject current = part.CharacterOrCurrent({});
    // With I() of 1 the current character follows the named one; with any other value the named
    // one follows the current character.
    if (part.I() != 1) {
        SetFollow(other, current, part.L2(), part.I2());
    } else {
        SetFollow(current, other, part.L2(), part.I2());
    }
    return TPartResult::eNext;
}

TPartResult StopFollowing(TActionPartContext& part) {
    if (TGCharacter* character = part.RuntimeCharacter(part.L())) {
        // Only the leader is cleared. The distance and action stay behind, but SetFollow
        // overwrites both before it sets a new leader.
        character->ClearLink(CharacterFollowCharacter, true);
    }
    return TPartResult::eNext;
}

TPartResult StopCharacter(TActionPartContext& part) {
    TGCharacter* character = part.RuntimeCharacter(part.L());
    if (!character)
        return TPartResult::eNext;
    // The walk ends first, then state and targets are brought in line with standing still, and the
    // standing animation starts last, on the settled state.
    character->StopWalking(true);
    character->SetInt(CharacterState, kStateStanding, eWriteQuiet);
    // The destination becomes the present position, so a character stopped at (120, 80) has (120,
    // 80) as its goal and nowhere left to walk.
    character->SetPoint(CharacterDestination, character->GetPoint(CharacterPosition), eWriteQuiet);
    // The object and the character it was heading for are forgotten too, otherwise a target would
    // outlast the stopped walk.
    character->ClearLink(CharacterDestinationObject, false);
    character->ClearLink(CharacterActionCharacter, false);
    character->PlayStandingAnimation();
    return TPartResult::eNext;
}

TPartResult SetWalkingSound(TActionPartContext& part) {
    part.CharacterOrCurrent(part.L()).SetPath(CharacterWalkingSound, part.P(), eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetCharacterFont(TActionPartContext& part) {
    TQuorvellanObject character = part.CharacterOrCurrent(part.L2());
    const TQuorvellanObject font = part.L();
    // An empty font is a valid request here: it removes the character's own font.
    if (font.IsEmpty()) {
        character.ClearLink(CharacterFont, true);
    } else {
        character.SetLink(CharacterFont, font, true);
    }
    return TPartResult::eNext;
}

TPartResult ShowHideCharacter(TActionPartContext& part) {
    // Only I() of 1 hides the character; every other value shows it.
    part.CharacterOrCurrent(part.L()).SetBool(CharacterActive, part.I() != 1, eWriteSet);
    return TPartResult::eNext;
}

TPartResult FadeCharacter(TActionPartContext& part) {
    TQuorvellanObject character = part.CharacterOrCurrent(part.L());
    // The duration goes in before the target visibility, so that the fade the second write asks
    // for finds its new duration and not the last one.
    character.SetInt(CharacterTimeToDestVisibility, part.I2(), eWriteQuiet);
    character.SetInt(CharacterDestVisibility, TActionPartContext::Value(part.L2(), part.I()),
                     eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetCharacterAnimationIndex(TActionPartContext& part) {
    part.CharacterOrCurrent(part.L()).SetInt(CharacterAnimIndex, part.I(), eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetCharacterToPosition(TActionPartContext& part) {
    TGScene* scene = part.Scene();
    TGCharacter* character = part.RuntimeCharacter(part.L());
    if (!scene || !character)
        return TPartResult::eNext;
    scene->SetCharacterToScene(*character, part.SceneOrCurrent(part.L2()), {part.I(), part.I2()});
    return TPartResult::eNext;
}

TPartResult GiveTakeItem(TActionPartContext& part) {
    const TQuorvellanObject item = part.L();
    TTCharacter character(CharacterOrGameCurrent(part, part.L2()));
    // I() of 0 gives the item; any other value takes it away.
    if (part.I() == 0) {
        character.AddItem(item, part.I2() != 0);
        return TPartResult::eNext;
    }
    TGameControlInterface* control = part.Control();
    if (TObjectEvent* event = control ? control->GetObjectEvent() : nullptr) {
        // The event is handled before the item leaves the character, and the item is passed along
        // so that an event using a different one can be left alone.
        event->ReleaseItemIf(item);
    }
    character.RemoveItem(item);
    return TPartResult::eNext;
}

// Calls the function for the walking, talking and standing animations of all the character's
// outfits, not just the current one. An animation that stands in several lists is passed once for
// each.
void ForEachOutfitAnimation(const TQuorvellanObject& character,
                            void (*apply)(const TQuorvellanObject&)) {
    TQuorvellanObjectList outfits;
    character.GetOrderedLinks(CharacterOutfits, outfits);
    for (size_t i = 0; i < outfits.Count(); ++i) {
        for (int list : {OutfitWalkAnimations, OutfitTalkAnimations, OutfitStandingAnimations}) {
            TQuorvellanObjectList animations;
            outfits[i].GetOrderedLinks(list, animations);
            for (size_t j = 0; j < animations.Count(); ++j) apply(animations[j]);
        }
    }
}

TPartResult PreloadUnloadCharacter(TActionPartContext& part) {
    const TGCharacter* character = part.RuntimeCharacter(part.L());
    if (!character)
        return TPartResult::eNext;
    const TQuorvellanObject shown = part.SceneOrCurrent({});
    // Holds for unloading as well as preloading. The trace flag decides only about the log entry;
    // the part is passed over either way.
    if (!shown.IsEmpty() && character->GetLink(CharacterScene) == shown) {
        if (TTraceFlags::IsOn(eTraceActions)) {
            LogInfo(
                "'Preload/Unload character' action part of action '%s' (data id: %d) was not "
                "executed because character '%s' (id: %d) is on current scene.",
                part.ActionName(), part.ActionId(), character->GetName(),
                character->GetId().objectId);
        }
        return TPartResult::eNext;
    }
    // Unloading takes place even while skipping, whereas preloading is then left out.
    if (part.I() != 0) {
        ForEachOutfitAnimation(*character, UnloadPreloadedAnimation);
    } else if (!part.IsSkipping()) {
        ForEachOutfitAnimation(*character, PreloadAnimation);
    }
    return TPartResult::eNext;
}

}  // namespace

void RegisterCharacterCommands(TActionCommands& commands) {
    commands.Add(eCmdChangeCharacter, ChangeCharacter);
    commands.Add(eCmdSendCharacterToObject, SendCharacterToObject);
    // Two ids share this handler and behave alike; the same holds for the two ids of
    // SendCharacterToPosition below.
    commands.Add(eCmdSendCharacterToObject2, SendCharacterToObject);
    commands.Add(eCmdWaitForCharacter, WaitForCharacter);
    commands.Add(eCmdSendCharacterToPosition, SendCharacterToPosition);
    commands.Add(eCmdSendCharacterToPosition2, SendCharacterToPosition);
    commands.Add(eCmdSetCharacterToObject, SetCharacterToObject);
    commands.Add(eCmdChangeOutfit, ChangeOutfit);
    commands.Add(eCmdChangeCommentSet, ChangeCommentSet);
    commands.Add(eCmdShowCharacter, ShowCharacter);
    commands.Add(eCmdSetCharacterDirection, SetCharacterDirection);
    commands.Add(eCmdSetScrollCharacter, SetScrollCharacter);
    commands.Add(eCmdRemoveAllItems, RemoveAllItems);
    commands.Add(eCmdMoveItems, MoveItems);
    commands.Add(eCmdSetCharacterSpeed, SetCharacterSpeed);
    commands.Add(eCmdFollowCharacter, FollowCharacter);
    commands.Add(eCmdStopFollowing, StopFollowing);
    commands.Add(eCmdStopCharacter, StopCharacter);
    commands.Add(eCmdSetWalkingSound, SetWalkingSound);
    commands.Add(eCmdSetCharacterFont, SetCharacterFont);
    commands.Add(eCmdShowHideCharacter, ShowHideCharacter);
    commands.Add(eCmdFadeCharacter, FadeCharacter);
    commands.Add(eCmdSendCharacterToObjectAndWait, SendCharacterToObjectAndWait);
    commands.Add(eCmdSetCharacterAnimationIndex, SetCharacterAnimationIndex);
    commands.Add(eCmdSetCharacterToPosition, SetCharacterToPosition);
    commands.Add(eCmdGiveTakeItem, GiveTakeItem);
    commands.Add(eCmdPreloadUnloadCharacter, PreloadUnloadCharacter);
}
