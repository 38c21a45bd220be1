/*
 * Writes actions into the test database part by part, runs them through StartAction and
 * ExecuteRunningActions, and lets a test look at what they did. A test describes parts as
 * TPartFields, the fixture turns them into rows below an action, and one pass is made at once, so
 * effects can be checked right after the call. Requests that reach the game control become text
 * lines in its call log, which TakeCalls hands over and empties. The answers come from public
 * settings of the control, so a test sets them before the pass that asks.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/interfaces/g_interface.h"
#include "scene/scene_fixture.h"
#include "support/recording_sound_interface.h"

// The fields of one action part, in the command tables' notation.
struct TPartFields {
    // Written to the row even when left at 0, as are the other numbers and the strings, so a test
    // names the command in each part it builds.
    int32_t command = 0;
    // An empty object here or in l2 means that AddPart leaves the link field of the new row
    // untouched.
    TQuorvellanObject l{};
    TQuorvellanObject l2{};
    std::string p{};
    int32_t i = 0;
    int32_t i2 = 0;
    int32_t i3 = 0;
    std::string s{};
};

// The dash keeps a log line in shape when an object is empty, as in "ShowDialog -".
inline std::string NameOf(const TQuorvellanObject& object) {
    return object.IsEmpty() ? "-" : object.GetName();
}

// The game control as the action parts see it: it records, one line per call, what they ask
// of it that the scene runtime does not answer itself, and answers from the test's settings.
class TActionTestControl : public TTestGameControl {
public:
    using TTestGameControl::TTestGameControl;

    // In the order the calls came in; lines pile up over several runs until TakeCalls empties the
    // list.
    std::vector<std::string> calls;
    // Owns the interface runtimes. Each one is held by pointer, so the references that
    // AddInterface returns stay valid while the vector grows.
    std::vector<std::unique_ptr<TGInterface>> interfaces;
    // Does not own its entries. AddInterface leaves this list alone, so a test that needs an
    // active interface puts the pointer in here itself.
    std::vector<TGInterface*> activeInterfaces;
    // Screen objects FindManagedObject finds before the scene's.
    std::vector<TManagedObject*> managedObjects;
    // The Texts objects that IsTextShown finds shown.
    std::set<int32_t> shownTexts;
    bool saveSucceeds = true;
    // Counts only while onLoad is unset.
    bool loadSucceeds = true;
    // Called inside SaveSavegameSlot, to look at the game as it is saved, and in place of
    // the answer of LoadSavegameSlot, to load one.
    std::function<void(int)> onSave;
    std::function<bool(int)> onLoad;

    // The swap leaves the log empty, so the next check sees just the calls made after this one.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<TGInterface*> GetActiveInterfaces() const override { return activeInterfaces; }
    // Compares the runtime with the data object it was built from; null tells the caller that no
    // such interface was added.
    TGInterface* FindInterface(const TQuorvellanObject& interface) const override {
        for (const auto& runtime : interfaces) {
            if (*runtime == interface) return runtime.get();
        }
        return nullptr;
    }
    // The test's own entries win over the scene's, so an object can be found that the scene does
    // not hold.
    TManagedObject* FindManagedObject(const TQuorvellanObject& data) override {
        for (TManagedObject* object : managedObjects) {
            if (*object == data) return object;
        }
        return TTestGameControl::FindManagedObject(data);
    }
    void RemoveTextsOf(const TQuorvellanObject& text) override {
        Record("RemoveTextsOf " + NameOf(text));
    }
    void ShowSpeechText(const TQuorvellanObject& text, TGCharacter* speaker, int32_t alignment,
                        const TQuorvellanObject& font, TPoint position) override {
        Record(fmt::format("ShowSpeechText {} speaker={} align={} font={} at={},{}", NameOf(text),
                           SpeakerName(speaker), alignment, NameOf(font), position.x,
                           position.y));
    }
    void ShowText(const TQuorvellanObject& text, TGCharacter* speaker, int32_t alignment,
                  const TQuorvellanObject& font, TPoint position) override {
        Record(fmt::format("ShowText {} speaker={} align={} font={} at={},{}", NameOf(text),
                           SpeakerName(speaker), alignment, NameOf(font), position.x,
                           position.y));
    }
    void ShowObjectText(const TQuorvellanObject& text, const TQuorvellanObject& owner,
                        int32_t alignment, const TQuorvellanObject& font,
                        TPoint position) override {
        Record(fmt::format("ShowObjectText {} owner={} align={} font={} at={},{}", NameOf(text),
                           NameOf(owner), alignment, NameOf(font), position.x, position.y));
    }
    // Looks at the object id alone, so shownTexts is filled with plain ids. Being a query, it
    // leaves no line in the log.
    bool IsTextShown(const TQuorvellanObject& text) const override {
        return shownTexts.count(text.GetId().objectId) != 0;
    }
    // The int cast logs the flag as 0 or 1, as in "RemoveObjectText Lamp detach=1". Overriding
    // this overload hides the base class's others of the same name, which is why the using
    // declaration below is needed.
    void RemoveObjectText(const TQuorvellanObject& owner, bool detach) override {
        Record(fmt::format("RemoveObjectText {} detach={}", NameOf(owner), int(detach)));
    }
    using TTestGameControl::RemoveObjectText;
    void SkipCurrentText() override { Record("SkipCurrentText"); }
    void ShowDialog(const TQuorvellanObject& dialog) override {
        Record("ShowDialog " + NameOf(dialog));
    }
    void HideDialog() override { Record("HideDialog"); }
    void SelectCursorKeepState(int32_t id, bool byCursorId) override {
        Record(fmt::format("SelectCursorKeepState {} byCursorId={}", id, int(byCursorId)));
    }
    // Reports success without playing anything, so the action goes on as after a video that could
    // be shown.
    bool PlayVideo(const std::string& path, bool fullScreen, int soundHandling) override {
        Record(fmt::format("PlayVideo {} fullScreen={} sounds={}", path, int(fullScreen),
                           soundHandling));
        return true;
    }
    // The line is logged before onSave runs, so the callback already finds this call in the log.
    // What the callback does has no say in the result, which is saveSucceeds as it stands
    // afterwards.
    bool SaveSavegameSlot(int slot) override {
        Record(fmt::format("SaveSavegameSlot {}", slot));
        if (onSave) onSave(slot);
        return saveSucceeds;
    }
    bool LoadSavegameSlot(int slot) override {
        Record(fmt::format("LoadSavegameSlot {}", slot));
        return onLoad ? onLoad(slot) : loadSucceeds;
    }
    void DeleteSavegame(int slot) override { Record(fmt::format("DeleteSavegame {}", slot)); }
    // Logs the script's text instead of running it. The action is given by its object id, so a
    // test compares with the id of the action it created.
    void RunActionScript(const TQuorvellanObject& activeAction,
                         const std::string& script) override {
        Record(fmt::format("RunActionScript currentAction={} script={}",
                           activeAction.GetId().objectId, script));
    }

private:
    static std::string SpeakerName(const TGCharacter* speaker) {
        return speaker ? speaker->GetName() : "-";
    }
    void Record(std::string call) { calls.push_back(std::move(call)); }
};

// A game with one shown scene, characters, interfaces and a recording sound system, in
// which a test writes actions part by part and runs them through the interpreter.
class TActionCommandFixture : public TSceneFixtureOf<TActionTestControl> {
public:
    // The sound recorder is attached before the scene is shown, so sound calls made while showing
    // it already have somewhere to go.
    TActionCommandFixture() {
        m_sceneData.SetName("Room");
        m_control.sound = &m_sound;
        m_scene->ShowScene(m_sceneData, 0);
    }
    // m_sound is destroyed before the base class that holds the control, so the control must drop
    // its pointer here. The running actions go first, while the interfaces and the characters they
    // may refer to still exist.
    ~TActionCommandFixture() {
        DeleteRunningActions();
        m_control.interfaces.clear();
        m_control.currentCharacter = nullptr;
        m_control.sound = nullptr;
    }

    TQuorvellanObject Make(int32_t tableId, int field, const char* name,
                           const TQuorvellanObject& parent = TQuorvellanObject()) {
        return m_db.CreateNamed(tableId, field, name, parent);
    }
    // The value belongs to the shown scene, unlike the actions, which belong to the game by
    // default.
    TQuorvellanObject Value(const char* name, int32_t value) {
        TQuorvellanObject object = m_db.Create(eValues, m_sceneData, SceneValues);
        object.SetName(name);
        object.SetInt(ValueInt, value, eWriteQuiet);
        return object;
    }

    // An action with these parts, in this order; the game's own unless a scene is given.
    TQuorvellanObject Action(const std::vector<TPartFields>& parts, const char* name = "Act",
                             const TQuorvellanObject& scene = TQuorvellanObject()) {
        TQuorvellanObject action = scene.IsEmpty()
                                       ? m_db.Create(eActions, m_db.GetGameObject(), GameActions)
                                       : m_db.Create(eActions, scene, SceneActions);
        action.SetName(name);
        for (const TPartFields& fields : parts) AddPart(action, fields);
        return action;
    }
    // Parts are created in call order, which is the order the action has them in. It is public so
    // that a test can also fill an action made elsewhere, such as one below an animation frame.
    void AddPart(const TQuorvellanObject& action, const TPartFields& fields) {
        TQuorvellanObject part = m_db.Create(eActionParts, action, ActionActionParts);
        part.SetInt(ActionPartCommand, fields.command, eWriteQuiet);
        if (!fields.l.IsEmpty()) part.SetLink(ActionPartLink, fields.l, false);
        if (!fields.l2.IsEmpty()) part.SetLink(ActionPartAltLink, fields.l2, false);
        part.SetPath(ActionPartPath, fields.p, eWriteQuiet);
        part.SetInt(ActionPartInt, fields.i, eWriteQuiet);
        part.SetInt(ActionPartAltInt, fields.i2, eWriteQuiet);
        part.SetInt(ActionPartAltInt2, fields.i3, eWriteQuiet);
        part.SetString(ActionPartString, fields.s, eWriteQuiet);
    }

    // Starts the action and runs one pass over every running action.
    TGAction* Run(const TQuorvellanObject& action) {
        // The pass also reaches actions that an earlier Run left waiting, so starting a second
        // action can move the first one on.
        TGAction* running = StartAction(action);
        ExecuteRunningActions();
        return running;
    }
    // Runs the parts as one action, in one pass.
    TGAction* RunParts(const std::vector<TPartFields>& parts) { return Run(Action(parts)); }
    // Starts nothing; it gives actions held by a waiting part another chance to go on.
    void Pass() { ExecuteRunningActions(); }

    // A character with a runtime object, made the current one when asked.
    TGCharacter& AddCharacter(const char* name, bool current) {
        // The control takes over the runtime object and the caller gets a reference to it. Without
        // the flag, whichever character was current before stays so.
        TQuorvellanObject data = m_db.Create(eCharacters, m_db.GetGameObject(), GameCharacterLinks);
        data.SetName(name);
        TGCharacter& character =
            m_control.AddCharacter(std::make_unique<TPlacedCharacter>(data, TPoint{0, 0}));
        if (current) m_control.currentCharacter = &character;
        return character;
    }
    // An interface of the class with a runtime object.
    TGInterface& AddInterface(const char* name, const TQuorvellanObject& interfaceClass) {
        TQuorvellanObject data = m_db.Create(eInterfaces, m_db.GetGameObject(), GameInterfaces);
        data.SetName(name);
        // The link is cleared explicitly, so an interface without a class has none whatever the
        // new row started with.
        if (interfaceClass.IsEmpty()) {
            data.ClearLink(InterfaceInterfaceClass, false);
        } else {
            data.SetLink(InterfaceInterfaceClass, interfaceClass, false);
        }
        m_control.interfaces.push_back(std::make_unique<TGInterface>(data));
        return *m_control.interfaces.back();
    }
    // The character shows these interfaces, in this order.
    void GiveInterfaces(TGCharacter& character, const std::vector<TGInterface*>& interfaces) {
        // The list replaces the interfaces the character had. UpdateInterfaces has to follow, so
        // that the runtime character takes up the changed links.
        TQuorvellanObjectList list;
        for (TGInterface* interface : interfaces) list.Add(*interface);
        character.SetLinks(CharacterInterfaces, list, false);
        character.UpdateInterfaces();
    }

    TQuorvellanObject Game() { return m_db.GetGameObject(); }
    TRecordingSoundInterface& Sound() { return m_sound; }

private:
    // The control points to this from the constructor to the destructor.
    TRecordingSoundInterface m_sound;
};
