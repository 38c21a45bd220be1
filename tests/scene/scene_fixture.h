/*
 * Lets a test run the scene runtime on its own: a control over a test database answers the
 * runtime's questions from plain fields and notes its requests in counters and lists. The fixture
 * installs a manual clock, creates one scene in the data and gives the control a bare pointer to
 * the runtime scene. A test first adds objects to the data, then calls Show, then moves the clock
 * and checks the result. The runtime reaches the control through the installed instance and the
 * control reaches the scene through that pointer, so teardown has a fixed order.
 */
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/clock.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_commands.h"
#include "scene/actions/running_action_starter.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/interfaces/g_interface.h"
#include "scene/scene/h_scene.h"
#include "support/game_test_database.h"

// The game control as the scene runtime sees it, over a game database of the test's own:
// it owns the characters and the interaction state and records what the objects ask of it.
// Like the player's game control, it has the interpreter learn the action commands.
class TTestGameControl : public TGameControlInterface {
public:
    explicit TTestGameControl(TGameTestDatabase& db) : m_db(db) {
        InstallActionCommands();
        // The instance is a single slot: a second control would replace this one, and destroying
        // either empties the slot, so two must not live at the same time.
        SetInstance(this);
    }
    ~TTestGameControl() override { SetInstance(nullptr); }

    TQuorvellanObject GetGameObject() const override { return m_db.GetGameObject(); }
    TObjectEvent* GetObjectEvent() override { return &m_event; }
    // No fonts here: a test that lays out text needs a control that overrides this.
    TFontList* GetFontList() const override { return nullptr; }
    const std::vector<std::unique_ptr<TGCharacter>>& GetCharacters() const override {
        return m_characters;
    }
    std::vector<TGInterface*> GetActiveInterfaces() const override { return {}; }
    bool IsReloading() const override { return false; }
    void ResetInteraction() override { ++resets; }
    void RefreshHover() override { ++hoverRefreshes; }
    void SetDraggedItem(const TQuorvellanObject&) override { ++draggedItems; }
    void DropDraggedItem() override { ++droppedItems; }
    void RemoveObjectText(TManagedObject&) override {}
    // Answers from savegameNumbers, with false when it is empty. SavegameExists reads
    // savegameSlots instead, so a test that needs both answers to agree must fill both.
    bool ListSavegameIndices(std::vector<int>& numbers) override {
        numbers = savegameNumbers;
        return !numbers.empty();
    }
    std::string GetSavegameDirectory() const override { return savegameDirectory; }
    // Drops the object from the interaction state as well as from the scene, so that neither is
    // left pointing at it. The scene may be null here, as it is during the fixture's teardown.
    void ForgetManagedObject(TManagedObject& object) override {
        m_event.ForgetObject(&object);
        if (scene) scene->ForgetObject(&object);
    }
    TManagedObject* FindManagedObject(const TQuorvellanObject& data) override {
        return scene ? scene->FindManagedObject(data) : nullptr;
    }
    TEventTarget* FindEventTarget(const TQuorvellanObject& data) override {
        return FindManagedObject(data);
    }
    TExecutingCharacter* FindExecutingCharacter(const TQuorvellanObject& character) const override {
        return FindCharacter(character);
    }
    void LayoutInterfaces(bool atMouse, TGInterface* interface) override {
        layouts.push_back({atMouse, interface});
    }
    void ShowSpeechText(const TQuorvellanObject& text, TGCharacter* speaker, int alignment,
                        const TQuorvellanObject&, TPoint) override {
        spokenTexts.push_back({text, speaker, alignment});
    }

    // What the running actions ask: the scene, the characters, the savegame slots and the
    // sound given here; the other calls are recorded in controlCalls.
    TGScene* GetShownScene() override { return scene; }
    TCharacterScene* GetCharacterScene() override { return scene; }
    TGCharacter* GetCurrentCharacter() const override { return currentCharacter; }
    // An empty object, or one without a runtime character, falls back to currentCharacter, which
    // may itself be null. FindExecutingCharacter gives null in those cases.
    TGCharacter* GetCharacterOrCurrent(const TQuorvellanObject& character) const override {
        TGCharacter* runtime = FindCharacter(character);
        return runtime ? runtime : currentCharacter;
    }
    void SetCurrentCharacter(const TQuorvellanObject& character, int fadeMode,
                             const TQuorvellanObject& shown) override {
        // Notes the request, for example "SetCurrentCharacter hero fade=1 scene=hall", and leaves
        // currentCharacter as the test set it.
        controlCalls.push_back("SetCurrentCharacter " + character.GetName() + " fade=" +
                               std::to_string(fadeMode) + " scene=" + shown.GetName());
    }
    bool IsIdle() const override { return idle; }
    void FinishAllWalks() override { controlCalls.push_back("FinishAllWalks"); }
    void ScrollToPointNow() override { controlCalls.push_back("ScrollToPointNow"); }
    void RequestQuit() override { controlCalls.push_back("RequestQuit"); }
    bool SavegameExists(int slot) override { return savegameSlots.count(slot) != 0; }
    TSoundInterface* GetSoundInterface() const override { return sound; }
    void RemoveTextsOf(const TQuorvellanObject& owner) override {
        controlCalls.push_back("RemoveTextsOf " + owner.GetName());
    }

    // Takes ownership. The reference stays valid while more characters are added, because the
    // vector moves the pointers and not the characters; RemoveCharacters ends it.
    TGCharacter& AddCharacter(std::unique_ptr<TGCharacter> character) {
        m_characters.push_back(std::move(character));
        return *m_characters.back();
    }
    void RemoveCharacters() { m_characters.clear(); }

    TGScene* scene = nullptr;
    TGCharacter* currentCharacter = nullptr;
    bool idle = true;
    std::set<int> savegameSlots;
    TSoundInterface* sound = nullptr;
    std::vector<std::string> controlCalls;
    struct TSpokenText {
        TQuorvellanObject text;
        TGCharacter* speaker = nullptr;
        int alignment = 0;
    };
    std::vector<TSpokenText> spokenTexts;
    std::vector<int> savegameNumbers;
    std::string savegameDirectory;
    int resets = 0;
    int hoverRefreshes = 0;
    int draggedItems = 0;
    int droppedItems = 0;
    struct TLayoutCall {
        bool atMouse = false;
        TGInterface* interface = nullptr;
    };
    std::vector<TLayoutCall> layouts;

private:
    // Compares each runtime character with the data as database objects and returns the first
    // match. Empty data is turned away before the search, so it finds no character.
    TGCharacter* FindCharacter(const TQuorvellanObject& character) const {
        if (character.IsEmpty()) return nullptr;
        for (const auto& runtime : m_characters) {
            if (*runtime == character) return runtime.get();
        }
        return nullptr;
    }

    TGameTestDatabase& m_db;
    TRunningActionStarter m_actionStarter;
    TObjectEvent m_event;
    std::vector<std::unique_ptr<TGCharacter>> m_characters;
};

// A character the test places by hand.
class TPlacedCharacter : public TGCharacter {
public:
    TPlacedCharacter(const TQuorvellanObject& data, TPoint position) : TGCharacter(data) {
        m_position = position;
    }
    void MoveTo(TPoint position) { m_position = position; }
};

// A game with one scene whose objects the test adds, shown by a scene of its own, with the
// game control the test needs.
template <typename TControl>
class TSceneFixtureOf {
public:
    TSceneFixtureOf() : m_control(m_db) {
        TClock::Install(&m_clock);
        m_sceneData = m_db.Create(eScenes, m_db.GetGameObject(), GameSceneLinks);
        m_scene = std::make_unique<THScene>();
        m_control.scene = m_scene.get();
    }
    ~TSceneFixtureOf() {
        // Cleared before the scene goes: an object that asks the control to forget it during the
        // destruction must not be led back into a half-destroyed scene.
        m_control.scene = nullptr;
        m_scene.reset();
        // Removed while the control is still the installed instance; left to the control's own
        // destructor, they would go after SetInstance(nullptr).
        m_control.RemoveCharacters();
        // The running animations hold objects of this game and pictures of its renderer.
        DeleteRunningAnimations();
        // Uninstalled last, so the steps above still have a clock, but before m_clock is destroyed
        // with the other members.
        TClock::Install(nullptr);
    }

    // An object of the scene with a square border of that size at its position.
    TQuorvellanObject AddObject(const char* name, TPoint at, int size, int center) {
        TQuorvellanObject object = m_db.Create(eObjects, m_sceneData, SceneObjects);
        object.SetName(name);
        object.SetPoint(ObjectPosition, at, eWriteQuiet);
        object.SetInt(ObjectCenter, center, eWriteQuiet);
        object.SetInt(ObjectVisibility, 100, eWriteQuiet);
        object.SetInt(ObjectDestVisibility, 100, eWriteQuiet);
        // The corners are absolute, not offsets from the position: size 10 at (5, 5) gives (5, 5),
        // (15, 5), (15, 15) and (5, 15).
        object.SetPoints(ObjectPolygon,
                         {at, {at.x + size, at.y}, {at.x + size, at.y + size}, {at.x, at.y + size}},
                         eWriteQuiet);
        return object;
    }

    TQuorvellanObject AddScene() {
        return m_db.Create(eScenes, m_db.GetGameObject(), GameSceneLinks);
    }

    // The same THScene shows one scene after another, so a reference from Scene() stays valid
    // across calls.
    void Show(const TQuorvellanObject& scene) { m_scene->ShowScene(scene, 0); }
    void Show() { Show(m_sceneData); }

    TGameTestDatabase& Db() { return m_db; }
    TControl& Control() { return m_control; }
    THScene& Scene() { return *m_scene; }
    const TQuorvellanObject& SceneData() const { return m_sceneData; }
    TManualClock& Clock() { return m_clock; }

protected:
    TManualClock m_clock;
    // Must stay above m_control, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    TGameTestDatabase m_db;
    TControl m_control;
    TQuorvellanObject m_sceneData;
    std::unique_ptr<THScene> m_scene;
};

using TSceneFixture = TSceneFixtureOf<TTestGameControl>;
