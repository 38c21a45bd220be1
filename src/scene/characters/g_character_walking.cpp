/*
 * Plans and carries out a character's walk and starts the actions of the areas it enters or
 * leaves. WalkTo asks the way planner for a route and switches to the walking state; UpdateWalking
 * then moves the character by the time passed since the last step, until the planner reports
 * arrival. Ending a walk goes through StopWalking, which resets state, destination, sound and
 * links together. The planner must already hold the scene's way system, and m_actionAreas
 * remembers the areas the character is in between steps.
 */
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_areas/scene_action_areas.h"
#include "scene/action_starter/action_starter.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"

namespace {

// Caps the time one step may cover, so a long gap between updates does not become a leap: at speed
// 100 and full scale, a step is at most 50 pixels.
constexpr float kLongestStepMs = 500.0f;
constexpr int kEnteringArea = 29;
constexpr int kLeavingArea = 30;

}  // namespace

// A walk to a plain point passes false and so drops an earlier destination object; a walk to an
// object passes true, so that ArriveAt still finds it. Every way out without a walk goes through
// StopWalking, which clears the object as well.
void TGCharacter::WalkTo(TPoint destination, bool keepDestinationObject) {
    m_resumedWalk = false;
    if (!keepDestinationObject) ClearLink(CharacterDestinationObject, false);
    if (!m_hasWalkableBorder) {
        // Without a border the character walks only to way points.
        const std::optional<TPoint> nearest = m_wayPlanner.NearestWayPointPosition(destination);
        if (!nearest) {
            LogInfo("Character '%s' (id: %d) cannot walk: its scene's way system has neither a "
                    "border nor way points.",
                    GetName(), GetId().objectId);
            StopWalking(true);
            return;
        }
        destination = *nearest;
        // The field takes the way point really walked to, not the point asked for.
        SetPoint(CharacterDestination, destination, eWriteQuiet);
    }
    if (destination == m_position) {
        StopWalking(true);
        return;
    }
    // Kept to see below whether a character that is already walking turns.
    const int32_t oldIndex = m_directionIndex;
    if (!PlanWalk(destination)) {
        SetPoint(CharacterDestination, m_position, eWriteQuiet);
        StopWalking(true);
        return;
    }
    const int direction = m_wayPlanner.DirectionToFinal(m_position);
    m_directionIndex = ChooseDirectionIndex(direction, 0);
    SetInt(CharacterDirection, direction, eWriteQuiet);
    // Restarted so that the time before the walk, or since the last step, does not count towards
    // the first step of the new route.
    m_walkTimer.Restart();
    // A new destination during a walk leaves state and sound alone. The animation starts again
    // only if the character turns, so repeated retargeting in one direction does not make it jump
    // back to its first frame.
    if (m_walkState == eWalkStateWalking) {
        if (m_directionIndex == oldIndex) return;
        EndAnimationState(false);
        PlayWalkAnimation();
        return;
    }
    m_walkState = eWalkStateWalking;
    SetInt(CharacterState, eWalkStateWalking, eWriteQuiet);
    PlayWalkAnimation();
    StartWalkingSound();
}

// Straight there when the border allows, else over the way points; false when no walk
// leads there.
bool TGCharacter::PlanWalk(TPoint& destination) {
    if (!m_wayPlanner.IsBlocked(m_position, destination)) {
        m_wayPlanner.SetDirect(destination);
        return true;
    }
    const int target = m_wayPlanner.NearestWayPoint(destination);
    if (target == -1 || !m_wayPlanner.Plan(target, m_position, destination)) return false;
    // The planned walk can end elsewhere than asked, so both the caller's point and the field take
    // the planner's end point.
    destination = m_wayPlanner.FinalDestination();
    SetPoint(CharacterDestination, destination, eWriteQuiet);
    return true;
}

// Clears CharacterDestinationObject and CharacterActionCharacter, so a caller that still needs
// either must read it first. Pass false for updateIdle when the caller sets the next animation
// itself, as PlaceOnScene does.
void TGCharacter::StopWalking(bool updateIdle) {
    m_walkState = eWalkStateStanding;
    SetInt(CharacterState, eWalkStateStanding, eWriteQuiet);
    SetPoint(CharacterDestination, GetPoint(CharacterPosition), eWriteQuiet);
    ClearLink(CharacterDestinationObject, false);
    EndWalkAnimation();
    StopWalkingSound();
    ClearLink(CharacterActionCharacter, false);
    if (updateIdle) UpdateIdleAnimation();
}

// Skips the rest of a walk: the character jumps to the end of its route and turns as if it had
// arrived. When it is not walking, the position stays and only the turn and the cleanup take
// place.
void TGCharacter::FinishWalking() {
    if (m_walkState == eWalkStateWalking) {
        TakePosition(m_wayPlanner.FinalDestination());
        SetPoint(CharacterPosition, m_position, eWriteQuiet);
    }
    const TQuorvellanObject object = GetLink(CharacterDestinationObject);
    if (!object.IsEmpty()) {
        TurnToObject(object);
        ClearLink(CharacterDestinationObject, true);
    }
    StopWalking(true);
}

void TGCharacter::TurnToObject(const TQuorvellanObject& object) {
    const int direction = object.GetInt(ObjectDirection);
    // An object with direction -1 leaves the character facing as it does.
    if (direction != -1) SetInt(CharacterDirection, direction, eWriteSet);
}

void TGCharacter::UpdateWalking() {
    if (m_walkState != eWalkStateWalking) return;
    const float elapsed = std::clamp(float(m_walkTimer.GetElapsed()), 0.0f, kLongestStepMs);
    // Restarted right after reading, so the time this step itself takes counts towards the next
    // one.
    m_walkTimer.Restart();
    // At least 1 percent: a character scaled to nothing would never arrive.
    const int scale = std::max(GetScalePercent(), 1);
    // Speed is in pixels per second at full scale: scale 50, speed 200 and 40 ms give 0.5 * 200 /
    // 1000 * 40 = 4 pixels.
    const float distance = float(scale / 100.0 * double(m_speed) / 1000.0 * double(elapsed));
    int newDirection = -1;
    const bool arrived = m_wayPlanner.Step(m_exactX, m_exactY, newDirection, distance);
    // The fractions stay in m_exactX and m_exactY. If steps started from the truncated position, a
    // slow character moving 0.4 pixels a step would stay where it is.
    m_position = TPoint{int(std::trunc(m_exactX)), int(std::trunc(m_exactY))};
    SetPoint(CharacterPosition, m_position, eWriteQuiet);
    if (arrived) {
        // Taken first: stopping clears it.
        ArriveAt(GetLink(CharacterDestinationObject));
    } else if (newDirection != -1) {
        // The walk animation starts again at every corner of the walk. A walk resumed from
        // a savegame is planned anew, so its first step looks like one; the character
        // keeps what it showed (talking on its way) unless it turns.
        SetInt(CharacterDirection, newDirection, eWriteQuiet);
        if (!m_resumedWalk || ChooseDirectionIndex(newDirection, 0) != m_directionIndex) {
            EndAnimationState(false);
            PlayWalkAnimation();
        }
    }
    m_resumedWalk = false;
    // Runs after an arrival too, so an area that holds just the end point is still entered.
    UpdateActionAreas();
}

void TGCharacter::ArriveAt(const TQuorvellanObject& destinationObject) {
    if (destinationObject.IsEmpty()) {
        StopWalking(true);
        return;
    }
    // Turned before stopping, so the idle update in StopWalking already finds the new direction in
    // the field.
    TurnToObject(destinationObject);
    StopWalking(true);
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (TObjectEvent* event = control ? control->GetObjectEvent() : nullptr) {
        event->OnCharacterArrived(this, destinationObject);
    }
    ClearLink(CharacterDestinationObject, true);
}

// Leaving areas first, then entering others, each in list order.
void TGCharacter::UpdateActionAreas() {
    const TSceneActionAreaList* areas = GetSceneActionAreas(GetLink(CharacterScene));
    if (!areas) return;
    std::vector<TQuorvellanObject> inside;
    for (const auto& area : *areas) {
        if (area->AppliesTo(*this) && area->Contains(m_position)) inside.emplace_back(*area);
    }
    // A copy, because an action started below can change m_actionAreas, for instance by placing
    // the character elsewhere. For the same reason the area is searched for again before it is
    // erased.
    const std::vector<TQuorvellanObject> before = m_actionAreas;
    for (const TQuorvellanObject& area : before) {
        auto stays = std::find(inside.begin(), inside.end(), area);
        if (stays != inside.end()) {
            // What remains in the list after this loop is new. Going from areas A and B to B and C
            // leaves A, enters C and starts nothing for B.
            inside.erase(stays);
            continue;
        }
        StartAreaActions(area, kLeavingArea);
        auto left = std::find(m_actionAreas.begin(), m_actionAreas.end(), area);
        if (left != m_actionAreas.end()) m_actionAreas.erase(left);
    }
    for (const TQuorvellanObject& area : inside) {
        StartAreaActions(area, kEnteringArea);
        m_actionAreas.push_back(area);
    }
}

void TGCharacter::EnterAreasAt(TPoint point) {
    // The areas of the old place are dropped without their leaving actions.
    m_actionAreas.clear();
    const TSceneActionAreaList* areas = GetSceneActionAreas(GetLink(CharacterScene));
    if (!areas) return;
    for (const auto& area : *areas) {
        if (!area->AppliesTo(*this) || !area->Contains(point)) continue;
        m_actionAreas.emplace_back(*area);
        StartAreaActions(*area, kEnteringArea);
    }
}

void TGCharacter::StartAreaActions(const TQuorvellanObject& area, int executionType) const {
    TQuorvellanObjectList areaActions;
    area.GetLinks(ActionAreaActions, 0, areaActions);
    for (size_t i = 0; i < areaActions.Count(); ++i) {
        const TQuorvellanObject forWhom = areaActions[i].GetLink(AreaActionCharacter);
        // An area action applies when its character link is empty, stands for any object or names
        // this character.
        if (!forWhom.IsAnyObject() && !forWhom.IsEmpty() && !(forWhom == *this)) continue;
        const TQuorvellanObject action = areaActions[i].GetLink(AreaActionAction);
        if (!action.IsEmpty() && action.GetInt(ActionExecutionType) == executionType) {
            TActionStarter::Instance()->StartAction(action);
        }
    }
}
