#include <fmt/printf.h>

#include <memory>

#include "app/cursor_control/cursor_control.h"
#include "app/game_control/game_control.h"
#include "app/savegames/savegame_directory.h"
#include "app/savegames/savegame_list.h"
#include "app/shell/long_press_time.h"
#include "base/log.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/temp_files.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "model/xml/xml_file_writer.h"
#include "scene/actions/running_actions.h"
#include "scene/menu_pause/menu_pause_timer.h"
#include "scene/animations/running_animations.h"
#include "scene/interaction/object_event.h"
#include "scene/interfaces/g_interface.h"
#include "scene/scene/m_savegame.h"
#include "scene/scene/savegame_description.h"
#include "script/saved_globals/saved_globals.h"

// Saving writes what lives only in the runtime objects into the database and the database
// in savegame form into the slot's file; loading reads a file into the database and
// rebuilds the runtime objects from it. A savegame that cannot be read leaves the running
// game exactly as it was: the database is changed only once the whole file was read and
// checked.

namespace {

constexpr int kSelectedSlot = -1;
constexpr int kHoveredSlot = -2;
constexpr int kAnySlot = -3;

// The state entry of the savegame container, whatever the slot.
constexpr const char* kStatePath = "zrm_savedata.xml#g#-01#00000#";

// Sets the flag for as long as it lives and gives back the value it had.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : m_flag(flag), m_previous(flag) { flag = true; }
    ~TFlagScope() { m_flag = m_previous; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

// A savegame belongs to the game that wrote it: another game's state read into the running
// one would turn it into a mix of both. Only the saved game object is read here, into a
// database of its own. A file that cannot be read at all has said so already.
bool IsSavegameOfGame(const TQuorvellanObject& game, const std::string& file,
                      const std::string& directory) {
    TQuorvellanGame header(TQuorvellanGame::eKeepRandomSequence);
    if (!header.LoadSaveGameFile(kStatePath, directory, nullptr, true, true, nullptr, {})) {
        return false;
    }
    const std::string saved = header.GetGameObject().GetName();
    if (saved == game.GetName()) return true;
    LogWarning("The savegame '%s' belongs to the game '%s', not to the running game '%s'. It "
               "was not loaded.",
               file, saved, game.GetName());
    return false;
}

}  // namespace

std::string TGameControl::GetSavegameDirectory() const {
    return SavegameDirectory::GetSavegameDir();
}

// Slot -1 is the savegame scene's selected slot (a new one past the end when create is
// set), 0 or more a bookmark, which the caller owns through `bookmark`.
TMSavegame* TGameControl::FindSavegame(int slot, bool create,
                                       std::unique_ptr<TMSavegame>& bookmark) {
    if (slot == kSelectedSlot) return m_scene.GetSelectedSavegame(create);
    if (slot < 0) {
        LogWarning("There is no savegame slot %d.", slot);
        return nullptr;
    }
    bookmark = std::make_unique<TMSavegame>(true, slot, 0, 0);
    return bookmark.get();
}

bool TGameControl::SaveSavegameSlot(int slot) {
    std::unique_ptr<TMSavegame> bookmark;
    TMSavegame* savegame = FindSavegame(slot, true, bookmark);
    if (!savegame) return false;
    const bool collected = CollectSaveState();
    TXMLFileWriter writer;
    const std::string name = fmt::sprintf("zrm_savedata%d.xml", savegame->GetIndex());
    const bool saved =
        collected && GetGame()->SaveGame(writer, name) &&
        savegame->SaveGame(writer, GetGame()->GetGameObject().GetString(GameSaveGameName));
    DeleteTempFiles();
    // While a menu is shown the state named the last playable scene.
    GetGame()->GetGameObject().SetLink(GameCurrentScene, m_scene, false);
    return saved;
}

bool TGameControl::LoadSavegameSlot(int slot) {
    std::unique_ptr<TMSavegame> bookmark;
    TMSavegame* savegame = FindSavegame(slot, false, bookmark);
    return savegame && LoadSavegame(*savegame);
}

bool TGameControl::LoadSavegame(int slot) {
    if (slot < 0) return false;
    TMSavegame savegame(false, slot, -1, -1);
    return LoadSavegame(savegame);
}

// The reloading flag is set on every path, the start-up's too: the runtime objects must not
// react to the fields the load writes before they are rebuilt from them.
bool TGameControl::LoadSavegame(TMSavegame& savegame) {
    if (!savegame.FileExists()) {
        LogWarning("There is no savegame file '%s'.", savegame.GetFileName());
        return false;
    }
    if (!Containers().InitSaveGameContainer(savegame.GetFileName(), kSaveGameKeyString)) {
        return false;
    }
    if (!IsSavegameOfGame(GetGame()->GetGameObject(), savegame.GetFileName(),
                          GetSavegameDirectory())) {
        return false;
    }
    TFlagScope reloading(m_reloading);
    if (!GetGame()->LoadSaveGame(kStatePath, GetSavegameDirectory())) return false;
    RestoreAfterLoad();
    return true;
}

bool TGameControl::SavegameExists(int slot) {
    switch (slot) {
        case kSelectedSlot: {
            TMSavegame* selected = m_scene.GetSelectedSavegame(false);
            return selected && selected->FileExists();
        }
        case kHoveredSlot: {
            TMSavegame* hovered = m_scene.GetSavegameAt(m_hoverPosition);
            return hovered && hovered->FileExists();
        }
        case kAnySlot: return SavegameDirectory::AnySavegameExists();
        default: return slot >= 0 && TMSavegame(true, slot, 0, 0).FileExists();
    }
}

void TGameControl::DeleteSavegame(int slot) {
    if (slot == kSelectedSlot) {
        TMSavegame* selected = m_scene.GetSelectedSavegame(false);
        if (!selected) return;
        selected->DeleteFile();
        m_scene.DeleteSelectedSavegame();
        return;
    }
    if (slot >= 0) TMSavegame(true, slot, 0, 0).DeleteFile();
}

// The script globals that do not fit into a savegame fail the save: what was written of them
// is removed at once rather than kept until the next save.
bool TGameControl::CollectSaveState() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    TQuorvellanObject scene;
    TPoint scroll;
    m_scene.GetSaveState(scene, scroll);
    const TQuorvellanObject named =
        m_currentCharacter ? m_currentCharacter->GetLink(CharacterScene) : scene;
    game.SetString(GameSaveGameName, BuildSavegameDescription(named), eWriteSet);
    game.SetLink(GameCurrentScene, scene, false);
    game.SetPoint(GameScrollPosition, scroll, eWriteQuiet);
    if (m_dialog.IsShown()) {
        game.SetLink(GameDialog, m_dialog, false);
    } else {
        game.ClearLink(GameDialog, false);
    }
    if (m_currentText) m_currentText->PrepareForSave();
    for (const auto& text : m_backgroundTexts) text->PrepareForSave();
    for (const auto& text : m_objectTexts) text->PrepareForSave();
    PrepareRunningActionsForSave();
    PrepareRunningAnimationsForSave();
    for (const auto& character : m_characters) character->StoreState();
    DeleteScriptVariables();
    if (SaveLuaGlobals(*GetGame())) return true;
    DeleteScriptVariables();
    return false;
}

// The script globals are collected anew for every save: what an earlier save left in the
// table would come back after a load although the script had since removed it.
void TGameControl::DeleteScriptVariables() {
    TQuorvellanObjectList variables;
    GetGame()->GetObjects(eScriptVariables, variables, false);
    for (size_t i = 0; i < variables.Count(); ++i) {
        if (!variables[i].IsEmpty()) GetGame()->DeleteObject(variables[i]);
    }
}

void TGameControl::RestoreAfterLoad() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    const TQuorvellanObject currentText = game.GetLink(GameCurrentText);
    MenuPauseTimer().Restart();
    SetScrollSpeed(game.GetInt(GameScrollSpeed) / 1000.0f);
    LongPressTime::Set(game.GetInt(GameHoldTime));
    DeleteAllTexts();
    if (TGCharacter* character = FindCharacter(game.GetLink(GameCurrentCharacter))) {
        m_currentCharacter = character;
    }
    // The scene shown at the end of the restore is entered from the loaded scene: the end
    // actions that run are its own, never those of the scene shown before the load.
    const TQuorvellanObject scene = game.GetLink(GameCurrentScene);
    if (!scene.IsEmpty()) m_scene.Retarget(scene);
    RestoreDialog(game.GetLink(GameDialog));
    RestoreTexts(currentText);
    for (const auto& interface : AllInterfaces()) interface->DeleteItems();
    m_scene.ReleaseOldObjects();
    LoadRunningActions();
    LoadRunningAnimations();
    for (const auto& character : m_characters) character->RestoreState();
    for (const auto& interface : AllInterfaces()) interface->RestoreState();
    GetObjectEvent()->RestoreSavedObject();
    RefreshInterfaces();
    RestoreLuaGlobals(*GetGame());
    RestoreScene(game);
    SetCurrentLanguage(game.GetLink(GameStandardLanguage));
    UpdateQuake();
    UpdateCursorVisibility();
    RefreshHover();
}

// The dialog box shows the saved dialog with the character's dialog cursor.
void TGameControl::RestoreDialog(const TQuorvellanObject& dialog) {
    m_dialog.Reset();
    if (!dialog.IsEmpty()) ShowDialog(dialog);
}

// A text's owner is its speaker when a character speaks it: only a text owned by an object
// that is no character is an object text.
void TGameControl::RestoreTexts(const TQuorvellanObject& currentText) {
    TQuorvellanObjectList activeTexts;
    GetGame()->GetObjects(eActiveTexts, activeTexts, false);
    for (size_t i = 0; i < activeTexts.Count(); ++i) {
        if (activeTexts[i].GetLink(TextSavedObject).IsEmpty()) continue;
        auto text = std::make_unique<THText>(activeTexts[i], GetSoundInterface());
        text->RestoreState();
        const TQuorvellanObject owner = activeTexts[i].GetLink(TextOwner);
        if (activeTexts[i] == currentText) {
            m_currentText = std::move(text);
            GetGame()->GetGameObject().SetLink(GameCurrentText, *m_currentText, false);
        } else if (!owner.IsEmpty() && owner.GetId().tableId != eCharacters) {
            if (TManagedObject* screenObject = FindManagedObject(owner)) {
                screenObject->SetText(text.get());
            }
            m_objectTexts.push_back(std::move(text));
        } else {
            m_backgroundTexts.push_back(std::move(text));
        }
    }
}

void TGameControl::RestoreScene(TQuorvellanObject& game) {
    m_scene.SetPendingScrollPosition(game.GetPoint(GameScrollPosition));
    m_scene.ShowScene(game.GetLink(GameCurrentScene), 0);
    m_scene.SetScrollable(!game.GetBool(GameScrollTo) && m_scene.GetBool(SceneScrollOnEdges));
    m_scrollCharacter = GetCharacterOrCurrent(game.GetLink(GameScrollCharacter));
}

void TGameControl::UpdateCursorVisibility() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    bool visible = game.GetLink(GameCurrentText).IsEmpty() && !game.GetBool(GameHideCursor);
    GetCursorControl()->SetVisible(visible);
}

void TGameControl::UpdateQuake() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    if (game.GetBool(GameQuake)) {
        StartQuake(game.GetInt(GameQuakeForce), game.GetInt(GameQuakeSpeed));
    } else {
        StopQuake();
    }
}
