/*
 * Builds and tears down the central object of the running game and coordinates what spans several
 * of its parts: characters, dialog, texts, cursor and mouse interaction. A change of character
 * goes through SetCurrentCharacter, which switches the pointers, writes the links quietly, drops
 * the old interaction, refreshes the interfaces, takes over the active command and then shows the
 * scene. m_characters owns the characters, while the current and the scroll character are bare
 * pointers into it that must not outlive its elements.
 */
#include "app/game_control/game_control.h"

#include "app/cursor_control/cursor_control.h"
#include "app/savegames/savegame_list.h"
#include "base/log.h"
#include "graphics/models/model_cache.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/files/container_registry.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_areas/scene_action_areas.h"
#include "scene/action_commands/action_commands.h"
#include "scene/interfaces/g_interface.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/running_animations.h"

namespace {

TGameControl* g_gameControl = nullptr;

}  // namespace

// The interpreter learns the action commands before anything can start an action.
TGameControl::TGameControl(TQuorvellanGame& game) {
    InstallActionCommands();
    // The game is set before the two global pointers are published, so whoever finds the game
    // control through them finds it with its game.
    SetGame(&game);
    g_gameControl = this;
    TGameControlInterface::SetInstance(this);
}

// The global goes first: anything still running during the teardown (script objects being
// collected, a late sound callback) must find no game control rather than half of one.
TGameControl::~TGameControl() {
    // There may be no renderer, or it may draw from another source by now; only a link to this
    // object is cut, as it would dangle.
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (renderer && renderer->GetFrameSource() == this) renderer->SetFrameSource(nullptr);
    g_gameControl = nullptr;
    TGameControlInterface::SetInstance(nullptr);
    m_reloading = true;
    DeleteRunningAnimations();
    TModelCache::Destroy();
    DeleteRunningActions();
    DeleteAllTexts();
    // These three point at characters that m_characters frees just below, so they are cleared
    // first.
    m_currentCharacter = nullptr;
    m_scrollCharacter = nullptr;
    m_interfaceOwner = nullptr;
    m_characters.clear();
    m_keyActions.clear();
    Containers().FreeContainers();
    m_hoverList.clear();
    ActiveInterfaces().clear();
    AllInterfaces().clear();
    DeleteSceneActionAreas();
    SetMainControl(nullptr);
}

TGameControl* TGameControl::Instance() { return g_gameControl; }

bool TGameControl::DrawDialog() {
    if (!m_dialog.IsShown()) return false;
    // Every frame that draws a dialog turns the cursor back on, whatever hid it before.
    GetCursorControl()->SetVisible(true);
    m_dialog.Draw();
    return true;
}

bool TGameControl::DrawTexts() {
    // Texts that are no longer active are stopped and removed before anything is drawn, so an
    // ended text does not show for one more frame. The erase returns the next element, so the
    // iterator is advanced by hand only for texts that stay.
    for (auto it = m_backgroundTexts.begin(); it != m_backgroundTexts.end();) {
        if ((*it)->GetBool(TextActive)) {
            ++it;
            continue;
        }
        (*it)->Stop();
        it = m_backgroundTexts.erase(it);
    }
    m_scene.MakeCurrent();
    for (const auto& text : m_backgroundTexts) text->Draw(1.0f);
    // The result speaks for the spoken text alone: with background texts drawn but no active
    // spoken text it is still false.
    if (!m_currentText || !m_currentText->IsActive()) return false;
    m_currentText->Draw(1.0f);
    return true;
}

void TGameControl::DrawConsole() { m_debugConsole.Draw(); }

// The pointer returned still belongs to m_characters and is valid only as long as the character
// stays in that list.
TGCharacter* TGameControl::FindCharacter(const TQuorvellanObject& character) const {
    if (character.IsEmpty()) return nullptr;
    for (const auto& runtime : m_characters) {
        if (*runtime == character) return runtime.get();
    }
    return nullptr;
}

// The result can still be null, when the character is not found and there is no current one
// either.
TGCharacter* TGameControl::GetCharacterOrCurrent(const TQuorvellanObject& character) const {
    TGCharacter* runtime = FindCharacter(character);
    return runtime ? runtime : m_currentCharacter;
}

void TGameControl::FinishAllWalks() {
    for (const auto& character : m_characters) character->FinishWalking();
}

// A character that is unknown or already current skips the switch, but the scene part below still
// runs for the current character.
void TGameControl::SetCurrentCharacter(const TQuorvellanObject& character, int fadeMode,
                                       const TQuorvellanObject& scene) {
    TGCharacter* next = FindCharacter(character);
    if (next && next != m_currentCharacter) {
        if (m_currentCharacter) m_currentCharacter->ResetRandomAnimationTimer();
        m_currentCharacter = next;
        m_scrollCharacter = next;
        // Quietly: a notified change would come back here through the field watching.
        TQuorvellanObject game = GetGame()->GetGameObject();
        game.SetLink(GameCurrentCharacter, *next, false);
        game.SetLink(GameScrollCharacter, *next, false);
        next->ResetRandomAnimationTimer();
        // The old interaction goes before the new command is taken over: that command's notified
        // write can select a cursor, and a later reset would act on the new state.
        ResetInteraction();
        RefreshInterfaces();
        TakeActiveCommand(*next);
    }
    if (!m_currentCharacter) {
        LogWarning("There is no current character to show the scene of '%s' (id: %d).",
                   character.GetName(), character.GetId().objectId);
        return;
    }
    TQuorvellanObject shown = scene.IsEmpty() ? m_currentCharacter->GetLink(CharacterScene) : scene;
    // Between two characters in the same scene there is no scene change and no fade; only the
    // interfaces are laid out again and the view turns to the new character.
    if (!(shown == m_scene)) {
        m_scene.ShowScene(shown, fadeMode);
    } else {
        LayoutInterfaces();
        CenterScrollCharacter(*m_currentCharacter);
    }
    // What lies under a resting mouse may be different now, so the hover is worked out again
    // without waiting for a move.
    RefreshHover();
}

// The first of the character's interfaces that has an active command gives it: to the game
// when the character has it already, else to the character, whose watcher passes it on.
void TGameControl::TakeActiveCommand(const TGCharacter& character) {
    TQuorvellanObjectList interfaces;
    character.GetLinks(CharacterInterfaces, 0, interfaces);
    for (size_t i = 0; i < interfaces.Count(); ++i) {
        TQuorvellanObject command = interfaces[i].GetLink(InterfaceActiveCommand);
        // Interfaces without an active command are passed over: if only the second and third of
        // three have one, the second decides.
        if (command.IsEmpty()) continue;
        if (character.GetLink(CharacterActiveCommand) == command) {
            GetGame()->GetGameObject().SetLink(GameActiveCommand, command, true);
        } else {
            // The parameter is const, so the write goes through a handle made from it.
            TQuorvellanObject(&character).SetLink(CharacterActiveCommand, command, true);
        }
        return;
    }
}

void TGameControl::ShowDialog(const TQuorvellanObject& dialog) {
    // A dialog already shown stays; the new request is dropped and the cursor is left alone.
    if (m_dialog.IsShown()) return;
    if (m_currentCharacter) {
        int32_t cursor = m_currentCharacter->GetLink(CharacterDialogCursor).GetId().objectId;
        GetCursorControl()->SelectCursorKeepState(cursor, true);
    }
    m_dialog.SetDialog(dialog);
}

void TGameControl::HideDialog() {
    m_dialog.Reset();
    TQuorvellanObject command = GetGame()->GetGameObject().GetLink(GameActiveCommand);
    // Without an active command there is no cursor to go back to, so the one chosen for the dialog
    // stays selected.
    if (command.IsEmpty()) return;
    GetCursorControl()->SelectCursorKeepState(command.GetId().objectId, false);
}

void TGameControl::SelectCursorKeepState(int32_t id, bool byCursorId) {
    GetCursorControl()->SelectCursorKeepState(id, byCursorId);
}

// Only a spoken text or a dialog keeps the game busy; background and object texts do not count.
bool TGameControl::IsIdle() const {
    return !(m_currentText && m_currentText->IsActive()) && !m_dialog.IsShown();
}

TQuorvellanObject TGameControl::GetGameObject() const { return GetGame()->GetGameObject(); }

void TGameControl::SetDraggedItem(const TQuorvellanObject& item) {
    GetCursorControl()->SetDraggedItem(item);
}

void TGameControl::DropDraggedItem() { GetCursorControl()->DropDraggedItem(); }

bool TGameControl::ListSavegameIndices(std::vector<int>& numbers) {
    return SavegameDirectory::ListSavegameIndices(numbers);
}

void TGameControl::ForgetManagedObject(TManagedObject& object) {
    // The object event and the scene may each hold a pointer of their own to the object, so both
    // are told.
    GetObjectEvent()->ForgetObject(&object);
    m_scene.ForgetObject(&object);
}

// The saved object is forgotten with its field: the field is cleared quietly, so no watcher
// would clear the pointer, which would otherwise outlive its object and name it in the
// action text.
void TGameControl::ResetInteraction() {
    GetObjectEvent()->ClearCurrentObject();
    GetObjectEvent()->Reset();
    GetGame()->GetGameObject().ClearLink(GameSavedObject, false);
    // This has to follow the clearing of the field, as it brings the saved pointer in line with
    // what the field holds now.
    GetObjectEvent()->RestoreSavedObject();
    GetObjectEvent()->ReleaseItem(true);
    m_hoverList.clear();
}

void TGameControl::RefreshHover() {
    // The point (-1, -1) stands for no mouse position, and the hover is then left as it is.
    // Otherwise the last position is replayed as if the mouse had just moved there.
    if (m_hoverPosition == TPoint{-1, -1}) return;
    OnMouseMove(m_hoverPosition);
}
