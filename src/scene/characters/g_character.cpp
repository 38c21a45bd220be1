/*
 * Ties a character's data object to what the scene needs at run time: outfit animations, spoken
 * comments, items, position, scale and tint. Initialize reads the data links and passes them to
 * SetOutfit and SetCommentSet, which turn them into vectors for later lookups.
 * ChooseDirectionIndex maps an angle to an index in one of the outfit's lists, so the direction
 * and animation vectors must stay parallel. Draw first places the animation at the feet and
 * settles the tint, then lets the base class paint.
 */
#include "scene/characters/g_character.h"

#include <algorithm>

#include "base/random_generator.h"
#include "base/saturated_int.h"
#include "graphics/models/model_3d_animation.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_character.h"
#include "scene/animations/g_animation.h"
#include "scene/characters/character_scene.h"
#include "scene/characters/direction_index.h"
#include "scene/geometry/angle.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/interfaces/g_interface.h"

namespace {

constexpr int kButtonTypeGroupFirst = 5;
constexpr int kButtonTypeGroupLast = 6;
constexpr uint32_t kTintMarks = 0xFF000000u;

bool SameCommand(const TQuorvellanObject& a, const TQuorvellanObject& b) {
    // Two empty handles count as the same command, an empty and a filled one do not. This lets an
    // entry without a command land in the default comment record.
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    return a == b;
}

// A group button (of type 5 or 6) stands for every command of its group.
bool GroupHolds(const TQuorvellanObject& button, const TQuorvellanObject& command) {
    if (button.IsEmpty() || command.IsEmpty()) return false;
    const int type = button.GetInt(ButtonType);
    // Both bounds belong to the range; a button of another type stands only for itself, and its
    // group links are not looked at.
    if (type < kButtonTypeGroupFirst || type > kButtonTypeGroupLast) return false;
    TQuorvellanObjectList group;
    button.GetLinks(ButtonGroup, 0, group);
    for (size_t i = 0; i < group.Count(); ++i) {
        if (group[i] == command) return true;
    }
    return false;
}

}  // namespace

TGCharacter::TGCharacter(const TQuorvellanObject& character) : TMCharacter(character) {
    if (IsEmpty()) return;
    SetInt(CharacterState, eWalkStateStanding, eWriteQuiet);
    SetInt(CharacterAnimState, eAnimStateNone, eWriteQuiet);
}

// The game control deletes the running animations first; an animation left over still lets
// go of the character through the managed object.
TGCharacter::~TGCharacter() { ClearOutfitLists(); }

// The empty check matters when the game has no current scene either: two empty links must not make
// the character count as shown.
bool TGCharacter::IsOnScene() const {
    const TQuorvellanObject scene = GetLink(CharacterScene);
    return !scene.IsEmpty() && scene == GameObject().GetLink(GameCurrentScene);
}

// The outfit comes first of all, as it fills the animation lists and may already start an idle
// animation if the character is on the shown scene.
void TGCharacter::Initialize() {
    SetOutfit(GetLink(CharacterCurrentOutfit));
    SetCommentSet(GetLink(CharacterCurrentCommentSet));
    m_walkingSound = GetPath(CharacterWalkingSound);
    m_hasWalkingSound = NamesFile(m_walkingSound);
    ResetRandomAnimationTimer();
    m_walkTimer.Restart();
}

// A path that ends in a separator names only a folder, so "steps/" gives false and "steps/a.wav"
// gives true.
bool TGCharacter::NamesFile(const std::string& path) {
    return !path.empty() && path.back() != '/' && path.back() != '\\';
}

// Each direction vector is cleared with its animation vector, since an index found in the first is
// used in the second.
void TGCharacter::ClearOutfitLists() {
    m_walkDirections.clear();
    m_walkAnimations.clear();
    m_talkDirections.clear();
    m_talkAnimations.clear();
    m_standingDirections.clear();
    m_standingAnimations.clear();
}

void TGCharacter::SetOutfit(const TQuorvellanObject& outfit) {
    // Wearing the same outfit again changes nothing, and an empty outfit on a character without
    // one also returns here, leaving the default speed in place.
    if (SameCommand(outfit, m_currentOutfit)) return;
    EndAnimationState(false);
    // Unloading walks the old animation lists, so it has to happen before ClearOutfitLists empties
    // them.
    if (m_unloadOnOutfitChange) UnloadOutfitAnimations();
    m_currentOutfit = outfit;
    EndAnimationState(false);
    ClearOutfitLists();
    m_picture = nullptr;
    FillOutfitLists();
    if (IsOnScene()) PreloadOutfitAnimations();
    m_speed = float(outfit.GetInt(OutfitCharacterSpeed));
    // The animation state is none at this point, so the 0 leads to the walk list and the index
    // refers to the new outfit's walk directions.
    m_directionIndex = ChooseDirectionIndex(GetInt(CharacterDirection), 0);
    if (IsOnScene()) UpdateIdleAnimation();
}

// Outfit animations loop for ever and move with the character.
void TGCharacter::FillOutfitLists() {
    if (m_currentOutfit.IsEmpty()) return;
    const struct {
        int field;
        std::vector<int32_t>& directions;
        std::vector<TTAnimation>& animations;
    } lists[] = {
        {OutfitTalkAnimations, m_talkDirections, m_talkAnimations},
        {OutfitStandingAnimations, m_standingDirections, m_standingAnimations},
        {OutfitWalkAnimations, m_walkDirections, m_walkAnimations},
    };
    // The table binds each link field to its own pair of vectors by reference, so one loop fills
    // all three pairs. Direction and animation are appended in the same pass, which keeps their
    // indexes equal.
    for (const auto& list : lists) {
        TQuorvellanObjectList animations;
        m_currentOutfit.GetLinks(list.field, 1, animations);
        for (size_t i = 0; i < animations.Count(); ++i) {
            TQuorvellanObject animation = animations[i];
            list.directions.push_back(animation.GetInt(AnimationDirection));
            animation.SetBool(AnimationMove, true, eWriteSet);
            animation.SetInt(AnimationNumberOfLoops, 0, eWriteSet);
            list.animations.emplace_back(animation);
        }
    }
}

int TGCharacter::ChooseDirectionIndex(int direction, int animState) const {
    // State 0 means the state the character is in now. States other than talk and standing use the
    // walk list. With walk directions 0, 90, 90, 180, direction 100 and CharacterAnimIndex 1, 90
    // is nearer than 180 and the second 90 is taken: the result is 2. An empty list gives -1.
    if (animState == 0) animState = GetInt(CharacterAnimState);
    const std::vector<int32_t>& list = animState == eAnimStateTalk       ? m_talkDirections
                                       : animState == eAnimStateStanding ? m_standingDirections
                                                                         : m_walkDirections;
    return ::ChooseDirectionIndex(list, direction, GetInt(CharacterAnimIndex));
}

void TGCharacter::SetCommentSet(const TQuorvellanObject& commentSet) {
    // Record 0 exists from the start with an empty command, so SayComment has a fallback even for
    // an empty set. Entries Look/A, none/B and Look/C become two records: the default one with B,
    // and Look with A and C.
    m_comments.assign(1, TCharacterComment{});
    TQuorvellanObjectList entries;
    commentSet.GetLinks(CommentSetEntries, 0, entries);
    for (size_t i = 0; i < entries.Count(); ++i) {
        const TQuorvellanObject command = entries[i].GetLink(CommentSetEntryCommand);
        const TQuorvellanObject text = entries[i].GetLink(CommentSetEntryText);
        auto record = std::find_if(m_comments.begin(), m_comments.end(),
                                   [&](const TCharacterComment& comment) {
                                       return SameCommand(comment.command, command);
                                   });
        if (record != m_comments.end()) {
            record->texts.push_back(text);
        } else {
            m_comments.push_back(TCharacterComment{command, {text}});
        }
    }
}

void TGCharacter::SayComment(const TQuorvellanObject& command) {
    if (m_comments.empty()) return;
    // Records are tried in order and the first hit wins, so a group button placed before the exact
    // command takes precedence over it.
    auto record = std::find_if(m_comments.begin(), m_comments.end(),
                               [&](const TCharacterComment& comment) {
                                   return SameCommand(comment.command, command) ||
                                          GroupHolds(comment.command, command);
                               });
    if (record == m_comments.end()) record = m_comments.begin();
    // A record without texts stays silent; this also keeps the remainder below from dividing by
    // zero.
    if (record->texts.empty()) return;
    const size_t chosen = size_t(TRandomGenerator::Game().Next()) % record->texts.size();
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        control->ShowSpeechText(record->texts[chosen], this,
                                GameObject().GetInt(GameTextAlignment), TQuorvellanObject(),
                                TPoint{0, 0});
    }
}

void TGCharacter::UpdateInterfaces() {
    // The old pointers go even if the method then returns early. The list holds plain pointers and
    // never deletes the interfaces, and links without a runtime interface are left out.
    m_interfaces.clear();
    TGameControlInterface* control = TGameControlInterface::Instance();
    TQuorvellanObjectList links;
    if (!control || !GetLinks(CharacterInterfaces, 1, links)) return;
    for (size_t i = 0; i < links.Count(); ++i) {
        if (TGInterface* runtime = control->FindInterface(links[i])) {
            m_interfaces.push_back(runtime);
        }
    }
}

void TGCharacter::RebuildItemButtons() {
    TQuorvellanObjectList items;
    GetLinks(CharacterItems, 0, items);
    // Only the interfaces gathered by the last UpdateInterfaces are told about the items.
    for (TGInterface* interface : m_interfaces) interface->UpdateItems(items);
}

bool TGCharacter::GiveItem(TObjectEvent* event) {
    // The event's character is the one that holds the item now; giving it to its own holder is
    // refused. Every refusal comes before RemoveItem, so a failed transfer does not take the item
    // from the giver.
    if (!event || event->character == this) return false;
    TQuorvellanObjectList interfaces;
    if (!GetLinks(CharacterInterfaces, 0, interfaces)) return false;
    if (IsEmpty() || event->item.IsEmpty()) return false;
    // Without a holder the item is simply added to this character.
    if (event->character) {
        TTCharacter(event->character->GetCharacterObject()).RemoveItem(event->item);
    }
    TTCharacter(*this).AddItem(event->item, false);
    return true;
}

// Moving the items to the character that holds them would only empty its inventory.
void TGCharacter::MoveItemsTo(const TQuorvellanObject& other) {
    if (other.IsEmpty() || other == *this) return;
    TQuorvellanObjectList items;
    // The links are read before the own list is emptied at the end. An empty target has been
    // turned away already, otherwise the items would vanish with that last write.
    GetLinks(CharacterItems, 1, items);
    TTCharacter(other).AddItems(items);
    SetLinks(CharacterItems, TQuorvellanObjectList(), true);
}

int TGCharacter::GetScalePercent() const {
    if (!GetBool(CharacterScale)) return 100;
    int64_t percent = m_wayPlanner.ScaleAt(m_position);
    const int64_t factor = GetInt(CharacterScaleFactor);
    // The factor is a percentage of the percentage: 60 at the feet with a factor of 150 gives 90.
    // The division drops fractions, so 33 with 150 gives 49, and clamping comes last.
    if (factor != 100) percent = percent * factor / 100;
    return int(std::clamp<int64_t>(percent, 0, INT16_MAX));
}

void TGCharacter::UpdateAnimationPosition() {
    m_picture = nullptr;
    if (m_currentAnimation &&
        (m_currentAnimation->GetCurrentPicture() || m_currentAnimation->HasModel())) {
        m_currentAnimation->SetPosition(m_position, GetScalePercent());
    }
}

void TGCharacter::Draw() {
    UpdateAnimationPosition();
    const TTint tint = TTint(GetInt(CharacterTint));
    // A tint with any of its top eight bits set is not used as a colour; it asks for the scene's
    // light at the feet, looked up anew on each draw so that it changes as the character moves.
    // Without a scene the character is drawn untinted.
    if (tint & kTintMarks) {
        TGameControlInterface* control = TGameControlInterface::Instance();
        TCharacterScene* scene = control ? control->GetCharacterScene() : nullptr;
        m_tint = scene ? scene->GetLightAt(m_position) : kUntinted;
    } else {
        m_tint = tint;
    }
    TManagedObject::Draw();
}

TRect TGCharacter::GetImageRect() const {
    if (m_currentAnimation && m_currentAnimation->GetCurrentPicture()) {
        // This is where the picture was last drawn, so a move shows up here only after the next
        // draw. A model narrows or shifts that rectangle to its own screen area.
        const TRect drawn = m_currentAnimation->GetCurrentPicture()->GetLastDrawRect();
        const TModel3DAnimation* model = m_currentAnimation->GetModelAnimation();
        return model ? model->GetScreenRect(drawn) : drawn;
    }
    if (m_picture) return m_picture->GetLastDrawRect();
    return TRect{};
}

void TGCharacter::StoreVisibility() {
    // The fraction becomes a whole percentage with the rest cut off: 0.5 is stored as 50.
    SetInt(CharacterVisibility, TruncateToInt32(m_alpha * 100.0f), eWriteQuiet);
}

void TGCharacter::TurnCharacter(TExecutingCharacter& character) {
    if (&character == this) return;
    // The vector runs from the other character to this one, so the other ends up facing this one:
    // with this one at x 300 and the other at x 100 it is 200 to the right. Widening to 64 bits
    // keeps the subtraction from overflowing.
    const TPoint other = character.GetCharacterPosition();
    character.GetCharacterObject().SetInt(
        CharacterDirection,
        Angle(float(int64_t(m_position.x) - other.x), float(int64_t(m_position.y) - other.y)),
        eWriteSet);
}

void TGCharacter::SetAsDestination(TExecutingCharacter& character, const TObjectEvent& event) {
    character.WalkToCharacter(*this, &event);
}

TGCharacter* TGCharacter::FindRuntimeCharacter(const TQuorvellanObject& character) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control || character.IsEmpty()) return nullptr;
    // The control's list owns the characters; the pointer handed out is only borrowed.
    for (const auto& runtime : control->GetCharacters()) {
        if (*runtime == character) return runtime.get();
    }
    return nullptr;
}

TGCharacter* TGCharacter::FindRuntimeCharacterOrCurrent(const TQuorvellanObject& character) const {
    // An empty handle also falls through to the current character, and the result can still be
    // null if that one has no runtime object.
    if (TGCharacter* runtime = FindRuntimeCharacter(character)) return runtime;
    return FindRuntimeCharacter(GameObject().GetLink(GameCurrentCharacter));
}

void TGCharacter::TakePosition(TPoint position) {
    // The whole and the exact coordinates are set together, so that neither keeps a fraction or a
    // place from before the move.
    m_position = position;
    m_exactX = position.x;
    m_exactY = position.y;
}
