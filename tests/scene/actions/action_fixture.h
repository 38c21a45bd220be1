#pragma once

#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/scene_fixture.h"
#include "support/recording_listener.h"

// One action part as the command tables write it.
struct TPartRow {
    int command = 0;
    int i = 0;
    int i2 = 0;
    int i3 = 0;
    TQuorvellanObject l{};
    TQuorvellanObject l2{};
    std::string path{};
};

// The parts a scripted action leaves a trace with: each writes its marker, so the markers
// in order tell which parts ran.
inline TPartRow Mark(int marker) {
    return {eCmdScrollToPosition, marker, 0};
}

// A scene fixture whose game has actions written as part lists. The running-action list is
// process-wide: the fixture empties it at its start and at its end.
class TActionFixture : public TSceneFixture {
public:
    TActionFixture() {
        DeleteRunningActions();
        m_game = Db().GetGameObject();
        m_trace.action = [this] {
            if (m_trace.calls.back().fieldId == GameScrollToPoint) {
                marks.push_back(m_game.GetPoint(GameScrollToPoint).x);
            }
        };
        m_game.AddListener(&m_trace, eEventFieldChanged);
    }
    ~TActionFixture() {
        DeleteRunningActions();
        m_game.RemoveListener(&m_trace);
    }

    TQuorvellanObject AddAction(const std::string& name, const std::vector<TPartRow>& rows) {
        TQuorvellanObject action = Db().Create(eActions, m_game, GameActions);
        action.SetName(name);
        for (const TPartRow& row : rows) AddPart(action, row);
        return action;
    }

    static void AddPart(const TQuorvellanObject& action, const TPartRow& row) {
        TQuorvellanObject part;
        action.GetModel()->CreateObject(part, eActionParts, action, ActionActionParts);
        part.SetInt(ActionPartCommand, row.command, eWriteQuiet);
        part.SetInt(ActionPartInt, row.i, eWriteQuiet);
        part.SetInt(ActionPartAltInt, row.i2, eWriteQuiet);
        part.SetInt(ActionPartAltInt2, row.i3, eWriteQuiet);
        if (!row.l.IsEmpty())
            part.SetLink(ActionPartLink, row.l, false);
        if (!row.l2.IsEmpty())
            part.SetLink(ActionPartAltLink, row.l2, false);
        part.SetPath(ActionPartPath, row.path, eWriteQuiet);
    }

    TQuorvellanObject AddValue(const std::string& name, int value) {
        TQuorvellanObject object = Db().Create(eValues, SceneData(), SceneValues);
        object.SetName(name);
        object.SetInt(ValueInt, value, eWriteQuiet);
        return object;
    }

    // One frame of the game's update as far as actions go.
    void Frame() {
        ExecuteRunningActions();
        RemoveFinishedActions();
    }
    // Starts the action and runs the frames; the running instance (null once it finished).
    TGAction* Run(const TQuorvellanObject& action, int frames = 1) {
        StartAction(action);
        for (int i = 0; i < frames; ++i) Frame();
        return FindRunningDataAction(action);
    }

    TQuorvellanObject Game() const { return m_game; }
    int32_t ActiveObjectCount() { return Db().GetObjectCount(eActiveActions); }

    std::vector<int> marks;

private:
    TQuorvellanObject m_game;
    TRecordingListener m_trace;
};
