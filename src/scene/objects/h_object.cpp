/*
 * Keeps a scene object in step with its data while the scene runs. The object listens to its own
 * fields and to the variables at the ends of its condition tree, and OnFieldChanged turns each
 * handled change into a visibility, fade or scroll update. The watched list mirrors the listener
 * registrations on variables, so both are built and cleared together. A changed condition link
 * replaces the whole list.
 */
#include "scene/objects/h_object.h"

#include <algorithm>

#include "base/log.h"
#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/animations/g_animation.h"

THObject::THObject(const TQuorvellanObject& data, TObjectScene& scene)
    : TGObject(data, scene) {
    if (!IsEmpty()) AddListener(this, eEventFieldChanged);
    WatchConditions();
}

THObject::~THObject() {
    RemoveListener(this);
    Unwatch();
}

void THObject::WatchConditions() {
    const TQuorvellanObject condition = GetLink(ObjectCondition);
    if (condition.IsEmpty()) return;
    std::vector<TQuorvellanObject> path;
    WatchCondition(condition, path);
}

void THObject::Unwatch() {
    // Done before the list is cleared, because the list is the record of where the object is
    // registered.
    for (TQuorvellanObject& condition : m_watchedConditions) condition.RemoveListener(this);
    m_watchedConditions.clear();
}

// Variables are the leaves; a combination is followed into both its parts, and one met again
// on the way down is a cycle.
void THObject::WatchCondition(const TQuorvellanObject& condition,
                              std::vector<TQuorvellanObject>& path) {
    if (condition.GetBool(ConditionIsVariable)) {
        // A variable reached through two branches is entered and registered twice; Unwatch then
        // removes the listener once per entry.
        m_watchedConditions.push_back(condition);
        m_watchedConditions.back().AddListener(this, eEventFieldChanged);
        return;
    }
    // The path holds only the combinations above this one. Two branches sharing a combination are
    // therefore no cycle, while A leading to B and back to A is.
    if (std::find(path.begin(), path.end(), condition) != path.end()) {
        ReportCycle(condition, path);
        return;
    }
    path.push_back(condition);
    for (int field : {ConditionCondition1, ConditionCondition2}) {
        const TQuorvellanObject part = condition.GetLink(field);
        if (!part.IsEmpty()) WatchCondition(part, path);
    }
    // Taken off again so that a sibling branch does not mistake this combination for one of its
    // ancestors.
    path.pop_back();
}

void THObject::ReportCycle(const TQuorvellanObject& condition,
                           const std::vector<TQuorvellanObject>& path) const {
    // The path is not empty here, as the condition was just found in it. For A, B and A again the
    // text lists A - B - A.
    std::string description;
    for (const TQuorvellanObject& step : path) {
        description += fmt::sprintf("'%s' (id: %d) - ", step.GetName(), step.GetId().objectId);
    }
    description += fmt::sprintf("'%s' (id: %d)", condition.GetName(), condition.GetId().objectId);
    LogWarning("Condition '%s' (id: %d) has a cyclic reference: %s", path.front().GetName(),
               path.front().GetId().objectId, description);
}

// Negative factors are stored back as 0.
void THObject::TakeScrollFactorFields() {
    int32_t factors[2] = {GetInt(ObjectScrollFactorX), GetInt(ObjectScrollFactorY)};
    const int fields[2] = {ObjectScrollFactorX, ObjectScrollFactorY};
    for (int i = 0; i < 2; ++i) {
        if (factors[i] < 0) {
            // A factor of -20 becomes 0, which TakeScrollFactors stores as -100: the shift is then
            // the whole scroll with its sign reversed.
            factors[i] = 0;
            SetInt(fields[i], 0, eWriteQuiet);
        }
    }
    TakeScrollFactors(factors[0], factors[1]);
    // Animations already running hold the factors they were given earlier and need the new ones.
    GiveScrollFactorsToAnimations();
}

void THObject::OnFieldChanged(int, int fieldId, const TQuorvellanObject*) {
    switch (fieldId) {
        case ObjectCondition:
            // The old variables are released first, since WatchConditions adds to the same list.
            Unwatch();
            WatchConditions();
            break;
        case ConditionValue:
            // The whole condition is evaluated again, because one variable may change without
            // altering the result; SetActive then does nothing.
            SetActive(IsShownByCondition());
            if (TGameControlInterface* control = TGameControlInterface::Instance()) {
                control->RefreshHover();
            }
            break;
        case ObjectScrollFactorX:
        case ObjectScrollFactorY:
            TakeScrollFactorFields();
            break;
        case ObjectVisibility:
            // A direct change of visibility is a fade with a duration of 0.
            StartFade(GetInt(ObjectVisibility), 0);
            break;
        case ObjectDestVisibility:
            StartFade(GetInt(ObjectDestVisibility), GetInt(ObjectTimeToDestVisibility));
            break;
        default:
            break;
    }
}
