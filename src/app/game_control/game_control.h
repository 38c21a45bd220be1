#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/console/debug_console.h"
#include "app/game_control/key_action.h"
#include "app/master_control/master_control.h"
#include "model/core/stop_watch.h"
#include "scene/actions/running_action_starter.h"
#include "scene/characters/g_character.h"
#include "scene/dialogs/g_dialog.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/h_scene.h"
#include "scene/texts/h_text.h"

class TMSavegame;
class TQuorvellanGame;
class TXMLFileReader;

// The one object that owns and drives the running game: the scene, the runtime characters,
// the shown texts, the dialog box, the key actions and the debug console. It updates the
// game once per frame in a fixed order, draws through the master control's layers, and
// loads and initialises the game. The database is the caller's; it outlives the game
// control.
class TGameControl : public TMasterControl, public TGameControlInterface {
public:
    explicit TGameControl(TQuorvellanGame& game);
    ~TGameControl() override;

    // The game control of the run; null before it is made and once its end has begun.
    static TGameControl* Instance();

    void Update() override;
    bool DrawDialog() override;
    bool DrawTexts() override;
    void DrawConsole() override;
    void OnMouseDown(int) override {}
    void OnMouseMove(TPoint position) override;
    void OnMouseUp(int kind) override;
    void OnMouseHold(TPoint position) override;
    void OnKey(int character, int symbol, int modifiers) override;

    THScene& GetScene() { return m_scene; }
    TGCharacter* GetCurrentCharacter() const override { return m_currentCharacter; }
    TGCharacter* GetScrollCharacter() const { return m_scrollCharacter; }
    const std::vector<std::unique_ptr<TGCharacter>>& GetCharacters() const override {
        return m_characters;
    }
    // Null for an empty handle or a character without a runtime object.
    TGCharacter* FindCharacter(const TQuorvellanObject& character) const;
    TGCharacter* GetCharacterOrCurrent(const TQuorvellanObject& character) const override;
    void FinishAllWalks() override;
    // Makes the character current (when it is not) and shows the scene, or the character's
    // own scene when none is given.
    void SetCurrentCharacter(const TQuorvellanObject& character, int fadeMode,
                             const TQuorvellanObject& scene) override;
    const TGDialog& GetDialog() const { return m_dialog; }
    TGDialog& GetDialog() { return m_dialog; }
    void ShowDialog(const TQuorvellanObject& dialog) override;
    void HideDialog() override;
    bool IsIdle() const override;
    bool IsReloading() const override { return m_reloading; }
    const std::string& GetGameFile() const { return m_gameFile; }
    TDebugConsole& GetDebugConsole() { return m_debugConsole; }

    // The first loading step, before the window exists: the game object and the tables of
    // loading screens and languages. True when the game object was read.
    bool LoadGameFile(const std::string& name, TXMLFileReader& reader, bool useLocalDirectory);
    // After the first step, on the same thread while the window is being made: the loading
    // screen's pictures, decoded ahead so that the screen shows without waiting for them.
    void DecodeLoadingPictures();
    // The second step: the loading screen, every table, the language, cursors, fonts and the
    // runtime objects. True when the game is ready.
    bool InitGame(TXMLFileReader& reader, const std::string& language);
    void StartGame();
    void RunStartAction();
    // Savegames. Slot -1 is the savegame scene's selected slot, 0 or more a bookmark; for
    // SavegameExists also -2, the slot under the mouse, and -3, any savegame. False when
    // nothing was saved, loaded or found; a savegame that cannot be loaded leaves the game as
    // it was.
    bool SaveSavegameSlot(int slot) override;
    bool LoadSavegameSlot(int slot) override;
    // The savegame (not a bookmark) of the slot, as the start-up loads it.
    bool LoadSavegame(int slot);
    bool LoadSavegame(TMSavegame& savegame);
    bool SavegameExists(int slot) override;
    void DeleteSavegame(int slot) override;
    std::string GetSavegameDirectory() const override;
    // What lives only in the runtime objects goes into the database before a save; after a
    // load the runtime objects are rebuilt from the database. False when the state cannot be
    // saved: the script globals do not fit into a savegame.
    bool CollectSaveState();
    void RestoreAfterLoad();
    // The cursor shows unless a spoken text holds the interaction or the game hides it.
    void UpdateCursorVisibility();
    // The quake runs as the game object's fields say.
    void UpdateQuake();

    // Scrolling of the scene. True when the view moved part of the way to where it goes.
    bool UpdateScrolling();
    void ScrollAtEdges();
    // Starts following the character at once, when it is the one the view follows.
    void CenterScrollCharacter(const TQuorvellanObject& character) override;
    void CenterOnCurrentCharacter() override;
    // The view jumps to the point a running scroll goes to.
    void ScrollToPointNow() override;
    void StopEdgeScrolling();
    // Shown texts: the spoken text is the current one, a background text runs beside it
    // and an object text is drawn with its screen object. A speaker may be null.
    void ShowSpeechText(const TQuorvellanObject& text, TGCharacter* speaker, int alignment,
                        const TQuorvellanObject& font, TPoint position) override;
    void ShowText(const TQuorvellanObject& text, TGCharacter* speaker, int alignment,
                  const TQuorvellanObject& font, TPoint position) override;
    void ShowObjectText(const TQuorvellanObject& text, const TQuorvellanObject& owner,
                        int alignment, const TQuorvellanObject& font, TPoint position) override;
    void RemoveTextsOf(const TQuorvellanObject& text) override;
    // With detach, the owner's screen object lets go of the text first.
    void RemoveObjectText(const TQuorvellanObject& owner, bool detach) override;
    void UpdateTexts();
    void DeleteCurrentText();
    void DeleteAllTexts();
    void ReattachObjectTexts() override;
    void ShowSceneTexts() override;
    bool IsTextShown(const TQuorvellanObject& text) const override;
    bool IsObjectSpeaking(const TQuorvellanObject& object) const override;
    THText* GetCurrentText() const { return m_currentText.get(); }
    const std::list<std::unique_ptr<THText>>& GetBackgroundTexts() const {
        return m_backgroundTexts;
    }
    const std::list<std::unique_ptr<THText>>& GetObjectTexts() const { return m_objectTexts; }
    // Interface layout: the shown interfaces are the current character's.
    void RefreshInterfaces() override;
    void BuildCharacterInterfaces();
    void LayoutInterfaces(bool atMouse = false, TGInterface* interface = nullptr) override;
    // Input.
    void BuildKeyActions();
    const std::vector<TKeyAction>& GetKeyActions() const { return m_keyActions; }
    void HandleKeyAction(int character, int symbol, int modifiers);
    // A click while the cursor is hidden moves the spoken text on.
    void SkipCurrentText() override;
    // True when the right-click setting consumed the click.
    bool ApplyRightClickSetting();
    void ResetInteraction() override;
    void RefreshHover() override;
    const std::vector<TQuorvellanObject>& GetHoverList() const { return m_hoverList; }

    // What the screen objects ask of the game control.
    TQuorvellanObject GetGameObject() const override;
    TObjectEvent* GetObjectEvent() override { return TMasterControl::GetObjectEvent(); }
    TFontList* GetFontList() const override { return TMasterControl::GetFontList(); }
    std::vector<TGInterface*> GetActiveInterfaces() const override {
        return TMasterControl::GetActiveInterfaces();
    }
    void SetDraggedItem(const TQuorvellanObject& item) override;
    void DropDraggedItem() override;
    void RemoveObjectText(TManagedObject& owner) override;
    bool ListSavegameIndices(std::vector<int>& numbers) override;
    void ForgetManagedObject(TManagedObject& object) override;
    TManagedObject* FindManagedObject(const TQuorvellanObject& data) override;
    TEventTarget* FindEventTarget(const TQuorvellanObject& data) override {
        return FindManagedObject(data);
    }
    TExecutingCharacter* FindExecutingCharacter(const TQuorvellanObject& character) const override {
        return FindCharacter(character);
    }
    TGInterface* FindInterface(const TQuorvellanObject& interface) const override;
    TManagedObject* FindItemSlot(const TQuorvellanObject& item) const override;
    TGScene* GetShownScene() override { return &m_scene; }
    TCharacterScene* GetCharacterScene() override { return &m_scene; }

    // What a scene change asks of the game control.
    void HandOverMusic(const TQuorvellanObject& scene) override;
    void FinishSoundFade() override;
    void StartMusicFade(int fadeKind, int durationMs, bool fadeOutAll) override;
    void PlaySceneMusic(const TQuorvellanObject& scene, bool fade) override;
    void PlayTransition(int kind, int durationMs, std::unique_ptr<TSpriteGraphics> oldScreen,
                        std::unique_ptr<TSpriteGraphics> newScreen) override;
    void PauseForMenu() override;
    void ContinueAfterMenu() override;
    void SelectSceneCursor(const TQuorvellanObject& scene) override;
    void DrawChangedScene(bool interfaces) override;
    void DropNextClick() override { TMasterControl::DropNextClick(); }

    // What the running actions ask of the game control.
    void RequestQuit() override { TMasterControl::RequestQuit(); }
    TSoundInterface* GetSoundInterface() const override {
        return TMasterControl::GetSoundInterface();
    }
    bool PlayVideo(const std::string& path, bool fullScreen, int soundHandling) override {
        return TMasterControl::PlayVideo(path, fullScreen, soundHandling);
    }
    void SelectCursorKeepState(int32_t id, bool byCursorId) override;
    // What the script parts and the script commands ask of the game control.
    void RunActionScript(const TQuorvellanObject& activeAction,
                         const std::string& script) override;
    TPoint GetCursorPosition() const override;
    void WarpMouse(TPoint windowPosition) override;

protected:
    void UpdateCharacterSounds();
    void UpdateRandomAnimations();
    void UpdateCharacterMovement();
    void UpdateCursorState();
    void TakeActiveCommand(const TGCharacter& character);
    void SetScrollCharacter(TGCharacter* character) { m_scrollCharacter = character; }

private:
    float ScrollStep(TStopWatch& watch);
    bool ScrollTowardsPoint(float step);
    void EndScrollToPoint();
    bool FollowScrollCharacter(float step);

    bool InitRuntime();
    bool CreateCharacters();
    void CreateCharacter(const TQuorvellanObject& character);
    void CreateInterfaces();
    void RunDefinitionScripts();
    bool AreInterfacesHidden() const;
    void UpdateHover(TPoint position, std::vector<TQuorvellanObject>& hovered);
    bool IsClickLocked() const;
    // False when the click ends with its own setting.
    bool ApplyClickSetting(int kind);
    void WalkCurrentCharacterTo(TPoint screen);
    const TKeyAction* FindKeyAction(int character, int symbol) const;
    bool IsCurrentTextActive() const;
    std::unique_ptr<THText> MakeText(const TQuorvellanObject& text, TGCharacter* speaker,
                                     const TQuorvellanObject& owner, int alignment,
                                     const TQuorvellanObject& font, TPoint position,
                                     bool background, bool autoContinue);
    void PlaceInterface(TGInterface& interface, bool atMouse, const TGInterface* given,
                        TRect& remaining);
    void LoadFonts();
    void AddCursors();
    void ChooseLanguage(const std::string& language);
    void SetupContainers();
    void ReadLoadingScreen();
    TMSavegame* FindSavegame(int slot, bool create, std::unique_ptr<TMSavegame>& bookmark);
    void DeleteScriptVariables();
    void RestoreDialog(const TQuorvellanObject& dialog);
    void RestoreTexts(const TQuorvellanObject& currentText);
    void RestoreScene(TQuorvellanObject& game);

    // Installed first and removed last, so that actions start during the whole life of the
    // game control.
    TRunningActionStarter m_actionStarter;
    TGCharacter* m_scrollCharacter = nullptr;
    THScene m_scene;
    TGCharacter* m_currentCharacter = nullptr;
    std::vector<std::unique_ptr<TGCharacter>> m_characters;
    TGCharacter* m_interfaceOwner = nullptr;
    std::unique_ptr<THText> m_currentText;
    std::list<std::unique_ptr<THText>> m_backgroundTexts;
    std::list<std::unique_ptr<THText>> m_objectTexts;
    TGDialog m_dialog;
    TPoint m_hoverPosition;
    std::vector<TQuorvellanObject> m_hoverList;
    std::vector<TKeyAction> m_keyActions;
    TDebugConsole m_debugConsole{*this};
    std::string m_gameFile;
    bool m_reloading = false;
    int m_spriteCacheCount = 0;
    TStopWatch m_characterSoundWatch;
    TStopWatch m_scrollWatch;
    TStopWatch m_edgeScrollWatch;
    bool m_warnedScrollSpeed = false;
};
