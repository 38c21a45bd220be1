#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/quorvellan_object.h"

class TCharacterScene;
class TEventTarget;
class TExecutingCharacter;
class TFontList;
class TGCharacter;
class TGInterface;
class TGScene;
class TManagedObject;
class TObjectEvent;
class TSoundInterface;
class TSpriteGraphics;

// What the scene runtime asks of the game control, which lives above it: the one game
// control of the run implements it and installs itself for as long as it lives. Screen
// objects reach the interaction state, the runtime characters, the shown interfaces, the
// cursor and the object texts only through it.
class TGameControlInterface {
public:
    virtual ~TGameControlInterface() = default;

    // Null before the game control is made and once its end has begun.
    static TGameControlInterface* Instance();
    static void SetInstance(TGameControlInterface* control);

    virtual TQuorvellanObject GetGameObject() const = 0;
    virtual TObjectEvent* GetObjectEvent() = 0;
    // The game's fonts, with the one selected last; null before there are any.
    virtual TFontList* GetFontList() const = 0;
    virtual const std::vector<std::unique_ptr<TGCharacter>>& GetCharacters() const = 0;
    virtual std::vector<TGInterface*> GetActiveInterfaces() const = 0;
    virtual bool IsReloading() const = 0;
    virtual void ResetInteraction() = 0;
    // Repeats the mouse-move handling at the last hover position.
    virtual void RefreshHover() = 0;
    // Hangs the item on the cursor.
    virtual void SetDraggedItem(const TQuorvellanObject& item) = 0;
    // Takes the item off the cursor.
    virtual void DropDraggedItem() = 0;
    // Removes the object text attached to the screen object.
    virtual void RemoveObjectText(TManagedObject& owner) = 0;
    // The slot numbers of the savegame files, ascending; false when there are none.
    virtual bool ListSavegameIndices(std::vector<int>& numbers) = 0;
    // Where the savegame files are, without a trailing "/"; empty before a game is loaded.
    virtual std::string GetSavegameDirectory() const { return {}; }
    // A screen object that goes is no longer current, saved or listed anywhere.
    virtual void ForgetManagedObject(TManagedObject& object) = 0;
    // The screen object of a data object: on the scene, a character, or a button or item of
    // a shown interface; null when there is none.
    virtual TManagedObject* FindManagedObject(const TQuorvellanObject& data) = 0;
    // The same screen object as the interaction state knows it.
    virtual TEventTarget* FindEventTarget(const TQuorvellanObject& data) = 0;
    // The runtime character of a character object as the interaction state knows it; null
    // when there is none.
    virtual TExecutingCharacter* FindExecutingCharacter(
        const TQuorvellanObject& character) const = 0;
    // Places the shown interfaces and the scene; a free interface that is given and atMouse
    // goes under the mouse. Given an interface that is not shown, only the items follow the
    // current character.
    virtual void LayoutInterfaces(bool atMouse = false, TGInterface* interface = nullptr) = 0;
    // The runtime interface of the interface object; null when it has none.
    virtual TGInterface* FindInterface(const TQuorvellanObject&) const { return nullptr; }
    // The shown slot of the first shown interface that shows the item; null when none does.
    virtual TManagedObject* FindItemSlot(const TQuorvellanObject& /*item*/) const {
        return nullptr;
    }
    // The scene shown, whose view the texts are placed in; null without one.
    virtual TGScene* GetShownScene() { return nullptr; }
    // The same scene as the characters see it.
    virtual TCharacterScene* GetCharacterScene() { return nullptr; }

    // What the action parts ask of the shown texts: a spoken text (the current one), a
    // background text beside it, and a text drawn with a screen object. The speaker may be
    // null; the font is a Fonts object (null for the speaker's own).
    virtual void ShowSpeechText(const TQuorvellanObject& /*text*/, TGCharacter* /*speaker*/,
                                int /*alignment*/, const TQuorvellanObject& /*font*/,
                                TPoint /*position*/) {}
    virtual void ShowText(const TQuorvellanObject& /*text*/, TGCharacter* /*speaker*/,
                          int /*alignment*/, const TQuorvellanObject& /*font*/,
                          TPoint /*position*/) {}
    virtual void ShowObjectText(const TQuorvellanObject& /*text*/,
                                const TQuorvellanObject& /*owner*/, int /*alignment*/,
                                const TQuorvellanObject& /*font*/, TPoint /*position*/) {}
    // The background text and the spoken text of that Texts object end.
    virtual void RemoveTextsOf(const TQuorvellanObject&) {}
    // The current text shows that Texts object and is active.
    virtual bool IsTextShown(const TQuorvellanObject&) const { return false; }
    // A shown spoken or background text has the object as its speaker.
    virtual bool IsObjectSpeaking(const TQuorvellanObject&) const { return false; }
    // The object text of the owner object goes; with detach its screen object drops it.
    virtual void RemoveObjectText(const TQuorvellanObject& /*owner*/, bool /*detach*/) {}

    // What the characters ask of the game control: the shown interfaces become those of the
    // current character.
    virtual void RefreshInterfaces() {}

    // What a scene change asks of the game control: the sound system, the renderer's
    // transitions and the layers drawn over the scene. A game control without them does
    // nothing.
    // The current music plays on when the scene continues it or plays the same file.
    virtual void HandOverMusic(const TQuorvellanObject&) {}
    virtual void FinishSoundFade() {}
    virtual void StartMusicFade(int /*fadeKind*/, int /*durationMs*/, bool /*fadeOutAll*/) {}
    // The scene's background music, looped; without one the music stops.
    virtual void PlaySceneMusic(const TQuorvellanObject&, bool /*fade*/) {}
    // One transition, blocking, with the game updated and drawn as it asks; the screens
    // are freed afterwards.
    virtual void PlayTransition(int /*kind*/, int /*durationMs*/, std::unique_ptr<TSpriteGraphics>,
                                std::unique_ptr<TSpriteGraphics>) {}
    virtual void ReattachObjectTexts() {}
    // Running actions, animations and shown texts stop while a menu is shown, and the
    // dialog hides; after the menu all of them go on.
    virtual void PauseForMenu() {}
    virtual void ContinueAfterMenu() {}
    virtual void CenterOnCurrentCharacter() {}
    virtual void CenterScrollCharacter(const TQuorvellanObject&) {}
    virtual void ShowSceneTexts() {}
    // A menu shows the scene's cursor, a playable scene the active command's.
    virtual void SelectSceneCursor(const TQuorvellanObject& /*scene*/) {}
    // The new scene into the back buffer, with the interfaces when asked and the texts.
    virtual void DrawChangedScene(bool /*interfaces*/) {}
    virtual void DropNextClick() {}

    // What the running actions ask of the game control. A game control without a scene,
    // characters or sound returns null and does nothing.
    virtual TGCharacter* GetCurrentCharacter() const { return nullptr; }
    // The runtime character of the character object, else the current one.
    virtual TGCharacter* GetCharacterOrCurrent(const TQuorvellanObject&) const { return nullptr; }
    // Makes the character current and shows the scene (its own when none is given).
    virtual void SetCurrentCharacter(const TQuorvellanObject&, int /*fadeMode*/,
                                     const TQuorvellanObject& /*scene*/) {}
    // No spoken text and no dialog shown.
    virtual bool IsIdle() const { return true; }
    virtual void FinishAllWalks() {}
    // The view jumps to the point a running scroll goes to.
    virtual void ScrollToPointNow() {}
    virtual void RequestQuit() {}
    // Slot -1 the selected slot of the savegame scene, -2 the slot under the mouse, -3 any.
    virtual bool SavegameExists(int /*slot*/) { return false; }
    virtual TSoundInterface* GetSoundInterface() const { return nullptr; }

    // What the action parts of texts, dialogs, the cursor, videos, savegames and scripts ask
    // of the game control. A game control without them shows, plays, saves and runs nothing.
    virtual void SkipCurrentText() {}
    virtual void ShowDialog(const TQuorvellanObject& /*dialog*/) {}
    virtual void HideDialog() {}
    virtual void SelectCursorKeepState(int32_t /*id*/, bool /*byCursorId*/) {}
    // Sound handling 0 pauses the sounds, 1 pauses and resumes them, 2 releases them. True
    // when the movie was played.
    virtual bool PlayVideo(const std::string& /*path*/, bool /*fullScreen*/,
                           int /*soundHandling*/) {
        return false;
    }
    // Slot -1 is the selected slot of the savegame scene, 0 or more a bookmark. False when
    // nothing was saved, loaded or found.
    virtual bool SaveSavegameSlot(int /*slot*/) { return false; }
    virtual bool LoadSavegameSlot(int /*slot*/) { return false; }
    virtual void DeleteSavegame(int /*slot*/) {}
    // Runs the script text with the global "currentAction" standing for the active action
    // object; afterwards it holds an empty object.
    virtual void RunActionScript(const TQuorvellanObject& /*activeAction*/,
                                 const std::string& /*script*/) {}

    // What the script commands ask of the game control: the cursor position in game
    // coordinates, and moving the system mouse to a point of the window.
    virtual TPoint GetCursorPosition() const { return {}; }
    virtual void WarpMouse(TPoint /*windowPosition*/) {}
};
