/*
 * Takes a game from its file name to a prepared first scene. LoadGameFile finds the file, opens
 * its container if it is one, reads the game's document and sets up the savegame directory,
 * loading screen and further containers. InitGame builds on that: it shows the loading screen
 * while the tables are read, applies the settings and calls InitRuntime, which creates the scene
 * state, characters and interfaces. StartGame and RunStartAction work on what InitRuntime left
 * behind. The methods share m_gameFile and the game object, whose fields supply most settings.
 */
#include <string>

#include "app/cursor_control/cursor_control.h"
#include "app/cursor_control/loading_control.h"
#include "app/game_loading/loading_steps.h"
#include "app/game_control/game_control.h"
#include "app/savegames/savegame_directory.h"
#include "app/shell/game_file_location.h"
#include "base/log.h"
#include "base/path.h"
#include "base/quit_request.h"
#include "base/startup_trace.h"
#include "base/text.h"
#include "graphics/fonts/font_list.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "model/xml/xml_file_reader.h"
#include "platform/user_directories.h"
#include "scene/action_areas/scene_action_areas.h"
#include "scene/characters/h_character.h"
#include "scene/interfaces/h_interface.h"
#include "scene/actions/running_actions.h"
#include "script/lua_state/scripting.h"

namespace {

// Straight down the screen in the angles the scrolling code uses, where 181 to 359 counts as
// walking down.
constexpr int kDefaultDirection = 270;

// Expects the extension without its dot and ignores case, so "QVG" matches too. Any other file is
// read as the game's document itself.
bool IsContainerExtension(const std::string& extension) {
    std::string lower = Text::ToLowerAscii(extension);
    return lower == "qvg" || lower == "exe";
}

// The last entry of the main container holds the game's document.
std::string ContainerDocumentPath(const std::string& gameFile) {
    // The main container must be open by now, since its entry count gives the index. With 12
    // entries, game.qvg becomes game.qvg#v#-01#00011#; an empty container gives index 0.
    int count = Containers().GetMainContainer().GetEntryCount();
    int last = count > 0 ? count - 1 : 0;
    std::string extension = Paths::ExtensionOf(gameFile);
    return Paths::ReplaceExtension(gameFile, extension + fmt::sprintf("#v#-01#%05d#", last));
}

// Scripts are stored with "<br/>" for their line breaks.
std::string WithLineBreaks(std::string text) {
    static const std::string kBreak = "<br/>";
    // The step after each replacement skips the new line break: in "a<br/>b" the match is at 1 and
    // the search goes on at 2.
    for (size_t at = 0; (at = text.find(kBreak, at)) != std::string::npos; ++at) {
        text.replace(at, kBreak.size(), "\n");
    }
    return text;
}

TLoadingScreenInfo LoadingScreenInfo(const TQuorvellanObject& loading, TPoint gameSize) {
    TLoadingScreenInfo info;
    info.background = loading.GetSprite(LoadingSprite);
    info.status = loading.GetSprite(LoadingStatusSprite);
    // The stored flag has the opposite sense: a status picture that covers is one whose bar does
    // not grow.
    info.growingBar = !loading.GetBool(LoadingStatusCover);
    info.musicPath = loading.GetPath(LoadingMusic);
    info.statusPosition = info.status.GetPosition();
    info.gameSize = gameSize;
    return info;
}

}  // namespace

bool TGameControl::LoadGameFile(const std::string& name, TXMLFileReader& reader,
                                bool useLocalDirectory) {
    m_gameFile = LocateGameFile(name, UserDirectories::ProgramDirectory());
    if (m_gameFile.empty()) return false;
    // If the path cannot be resolved, the located one is kept.
    std::string found = Paths::Resolve(m_gameFile);
    if (!found.empty()) m_gameFile = found;
    // One resolved path for the document, the savegames and the extra containers alike.
    std::string document = m_gameFile;
    if (IsContainerExtension(Paths::ExtensionOf(m_gameFile))) {
        // Opened before the document path is formed, because ContainerDocumentPath counts the
        // container's entries.
        if (!Containers().InitMainContainer(m_gameFile, kGameKeyString)) return false;
        document = ContainerDocumentPath(m_gameFile);
    }
    if (!GetGame()->LoadGame(document, reader)) return false;
    TQuorvellanObject game = GetGame()->GetGameObject();
    if (game.IsEmpty()) return false;
    // Set before the directory itself is chosen below.
    SavegameDirectory::SetUseLocalSavegameDir(useLocalDirectory);
    std::string gameName = game.GetString(GameGameName);
    // The names come from the document, so this has to follow LoadGame. A game without a name gets
    // its savegame directory from the file's path.
    if (!gameName.empty()) {
        SavegameDirectory::SetSavegameDir(game.GetString(GameCompanyName), gameName);
    } else {
        SavegameDirectory::SetSavegameDirFromPath(m_gameFile);
    }
    ReadLoadingScreen();
    SetupContainers();
    return true;
}

void TGameControl::DecodeLoadingPictures() {
    // Does nothing when there is no loading control, for instance after InitGame has deleted it.
    if (TLoadingControl* loading = GetLoadingControl()) {
        loading->DecodePictures(GetLoadingScreenInfo());
    }
}

void TGameControl::ReadLoadingScreen() {
    TQuorvellanObjectList loadings;
    GetGame()->GetObjects(eLoadings, loadings, false);
    TLoadingScreenInfo info;
    // Only the first loading entry is used. Without one the default info is stored, which also
    // replaces whatever was set before.
    if (!loadings.IsEmpty()) {
        TPoint size = GetGame()->GetGameObject().GetPoint(GameWindowResolution);
        info = LoadingScreenInfo(loadings[0], size);
    }
    SetLoadingScreenInfo(info);
}

void TGameControl::SetupContainers() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    // Each kind of container has a count and a path in the game object. They are opened with the
    // same key string as the main container.
    TContainerSetup setup;
    setup.otherCount = game.GetInt(GameGameComposedFiles);
    setup.otherPath = game.GetPath(GameGameComposedFile);
    setup.sceneCount = game.GetInt(GameSceneComposedFiles);
    setup.scenePath = game.GetPath(GameSceneComposedFile);
    setup.characterCount = game.GetInt(GameCharacterComposedFiles);
    setup.characterPath = game.GetPath(GameCharacterComposedFile);
    setup.interfaceCount = game.GetInt(GameInterfaceComposedFiles);
    setup.interfacePath = game.GetPath(GameInterfaceComposedFile);
    setup.movieCount = game.GetInt(GameMovieComposedFiles);
    setup.movieBasePath = game.GetPath(GameMovieComposedFile);
    Containers().SetupContainers(setup, kGameKeyString);
}

bool TGameControl::InitGame(TXMLFileReader& reader, const std::string& language) {
    // Needs a successful LoadGameFile first, since the window size, filters and loading screen are
    // taken from what that read.
    TQuorvellanObject game = GetGame()->GetGameObject();
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (renderer) {
        renderer->SetTextureFilter(game.GetInt(GameMinificationFilter),
                                   game.GetInt(GameMagnificationFilter));
    }
    TPoint size = game.GetPoint(GameWindowResolution);
    SetGameSize(size.x, size.y);
    ResetArea(size.x, size.y);
    TLoadingControl* loading = GetLoadingControl();
    loading->ResetArea(size.x, size.y);
    TLoadingScreenInfo info = GetLoadingScreenInfo();
    // Without a loading entry the stored info carries no game size, so it is filled in here, on a
    // local copy.
    info.gameSize = size;
    // The sound device may still be opening: only loading music waits for it.
    loading->Setup(info, info.musicPath.empty() ? nullptr : GetSoundInterface());
    StartupTrace::Step("loading screen set up");
    // Captures between frames draw the game again, so frames need no off-screen copy: from
    // the loading screen's first frame on, a frame that fills the window goes straight into
    // it, drawn whole, without a copy of the off-screen frame and without the shaders that
    // drawing into it and copying it take. Nothing captures the loading screen.
    if (renderer) renderer->SetFrameSource(this);
    // All that follows depends on this result: languages, cursors, characters and fonts come from
    // the tables read here.
    const bool loaded = TLoadingSteps::ReadBesideFrames(
        [&](TSignalSlot& steps) { return GetGame()->LoadFromReader(reader, &steps, {}); }, *this);
    if (!loaded) {
        // A load broken off because the player quits also returns false, but is no error and is
        // not logged.
        if (!QuitRequest::IsRaised()) {
            LogError("Error loading game data from file '%s'", Paths::MakeAbsolute(m_gameFile));
        }
        return false;
    }
    StartupTrace::Step("tables read");
    if (renderer) renderer->SetSpriteCacheSize(game.GetInt(GamePictureCacheSize));
    ChooseLanguage(language);
    AddCursors();
    // The setting is in thousandths: 250 becomes 0.25 pixels per millisecond, so 20 ms scroll by
    // 5. The float divisor matters, as integer division would turn 250 into 0.
    SetScrollSpeed(game.GetInt(GameScrollSpeed) / 1000.0f);
    if (!InitRuntime()) {
        LogError("Failed to initialize game.");
        return false;
    }
    SetMainControl(&m_scene);
    // The music is stopped through the loading control, so this must come before the control is
    // deleted.
    if (!info.musicPath.empty()) loading->StopMusic(GetSoundInterface());
    // Later loading signals find no loading control and draw nothing.
    DeleteLoadingControl();
    return true;
}

// The language setting, else the game's standard language, matched exactly; the first
// language when none matches.
void TGameControl::ChooseLanguage(const std::string& language) {
    std::string name = language;
    if (name.empty()) name = GetGame()->GetGameObject().GetLink(GameStandardLanguage).GetName();
    TQuorvellanObjectList languages;
    GetGame()->GetObjects(eLanguages, languages, false);
    // With no languages at all the current language is left unset.
    if (languages.IsEmpty()) return;
    for (size_t i = 0; i < languages.Count(); ++i) {
        // The first entry of that name wins if several share it.
        if (languages[i].GetName() == name) {
            SetCurrentLanguage(languages[i]);
            return;
        }
    }
    SetCurrentLanguage(languages[0]);
}

void TGameControl::AddCursors() {
    TCursorControl* cursor = GetCursorControl();
    TQuorvellanObjectList cursors;
    GetGame()->GetObjects(eCursors, cursors, false);
    // The cursors are all added before the loop below ties buttons to them.
    for (size_t i = 0; i < cursors.Count(); ++i) cursor->AddCursor(cursors[i]);
    TQuorvellanObjectList buttons;
    GetGame()->GetObjects(eButtons, buttons, false);
    for (size_t i = 0; i < buttons.Count(); ++i) {
        TQuorvellanObject buttonCursor = buttons[i].GetLink(ButtonCursor);
        // A button without a cursor of its own gets no cursor command.
        if (buttonCursor.IsEmpty()) continue;
        cursor->AddCursorCommand(buttonCursor.GetId().objectId, buttons[i].GetId().objectId);
    }
}

bool TGameControl::InitRuntime() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    TQuorvellanObject firstScene = game.GetLink(GameFirstScene);
    m_scene.Attach(&firstScene);
    // The game object's current scene is kept equal to the scene attached above.
    game.SetLink(GameCurrentScene, firstScene, true);
    // The scroll fields start from known values: following the character, no scroll to a point
    // under way, position 0,0 and no follow direction on either axis.
    game.SetBool(GameScrollCenterCharacter, true, eWriteQuiet);
    game.SetBool(GameScrollTo, false, eWriteQuiet);
    game.SetPoint(GameScrollPosition, TPoint{0, 0}, eWriteQuiet);
    game.SetInt(GameScrollDirectionHorizontal, 0, eWriteQuiet);
    game.SetInt(GameScrollDirectionVertical, 0, eWriteQuiet);
    SetMainControl(&m_scene);
    m_currentCharacter = nullptr;
    m_hoverPosition = {-1, -1};
    BuildSceneActionAreas(*GetGame());
    // Must succeed before the rest: it sets m_currentCharacter, which TakeActiveCommand
    // dereferences, and m_interfaceOwner ahead of the interfaces being built.
    if (!CreateCharacters()) return false;
    CreateInterfaces();
    BuildCharacterInterfaces();
    RefreshInterfaces();
    TakeActiveCommand(*m_currentCharacter);
    LoadFonts();
    BuildKeyActions();
    // Runs after characters, interfaces and fonts are set up, so definition scripts can count on
    // them.
    RunDefinitionScripts();
    int width = 0;
    int height = 0;
    GetGameSize(width, height);
    m_debugConsole.SetMarginsForScreen(width, height);
    return true;
}

bool TGameControl::CreateCharacters() {
    TQuorvellanObjectList characters;
    GetGame()->GetObjects(eCharacters, characters, false);
    if (characters.IsEmpty()) {
        LogError("There must be at least one character for a valid game.");
        return false;
    }
    // Every character is created before the first one is looked up, because FindCharacter needs
    // the runtime characters.
    for (size_t i = 0; i < characters.Count(); ++i) CreateCharacter(characters[i]);
    TQuorvellanObject game = GetGame()->GetGameObject();
    m_currentCharacter = FindCharacter(game.GetLink(GameFirstCharacter));
    // This happens when the game names no first character or one that is not in the character
    // table; loading then fails.
    if (!m_currentCharacter) {
        LogError("An active character must be defined for a valid game.");
        return false;
    }
    m_scrollCharacter = m_currentCharacter;
    game.SetLink(GameCurrentCharacter, *m_currentCharacter, false);
    game.SetLink(GameScrollCharacter, *m_currentCharacter, false);
    // The game object's active command mirrors that of the current character, so having none
    // clears the link rather than leaving an old value.
    TQuorvellanObject command = m_currentCharacter->GetLink(CharacterActiveCommand);
    if (command.IsEmpty()) {
        game.ClearLink(GameActiveCommand, false);
    } else {
        game.SetLink(GameActiveCommand, command, false);
    }
    m_interfaceOwner = m_currentCharacter;
    RefreshHover();
    return true;
}

void TGameControl::CreateCharacter(const TQuorvellanObject& character) {
    TQuorvellanObject start = character.GetLink(CharacterStartObject);
    // A missing start object only brings a warning; the character is still created and listed.
    if (start.IsEmpty()) {
        LogWarning("Character '%s' (id: %d) has no start object.", character.GetName(),
                   character.GetId().objectId);
    }
    int direction = start.GetInt(ObjectDirection);
    // A direction of -1 stands for none given and is replaced by the default of 270; other values
    // pass unchanged.
    if (direction == -1) direction = kDefaultDirection;
    auto runtime = std::make_unique<THCharacter>(character);
    runtime->Initialize();
    // The scene is the parent of the start object, so characters may begin on scenes other than
    // the first.
    runtime->PlaceOnScene(start.GetParent(), start.GetPoint(ObjectPosition), direction);
    m_characters.push_back(std::move(runtime));
}

void TGameControl::CreateInterfaces() {
    TQuorvellanObjectList interfaces;
    GetGame()->GetGameObject().GetLinks(GameInterfaces, 1, interfaces);
    for (size_t i = 0; i < interfaces.Count(); ++i) {
        AllInterfaces().push_back(std::make_unique<THInterface>(interfaces[i]));
    }
}

void TGameControl::LoadFonts() {
    TQuorvellanObjectList fonts;
    GetGame()->GetObjects(eFonts, fonts, false);
    GetFontList()->LoadFonts(fonts);
}

void TGameControl::RunDefinitionScripts() {
    TQuorvellanObjectList scripts;
    GetGame()->GetGameObject().GetLinks(GameScriptLinks, 0, scripts);
    for (size_t i = 0; i < scripts.Count(); ++i) {
        // Only scripts of type 1 run at this point; the others linked to the game are passed over.
        if (scripts[i].GetInt(ScriptType) != 1) continue;
        const std::string name = fmt::sprintf("Definition script \"%s\"", scripts[i].GetName());
        // Line breaks are restored first, since without them a Lua line comment would swallow the
        // rest of the script.
        RunLuaString(WithLineBreaks(scripts[i].GetString(ScriptScript)), name.c_str());
    }
}

void TGameControl::StartGame() {
    // Sounds are released before the scene is shown; the other way round, this would cut off music
    // the scene had just started.
    if (TSoundInterface* sound = GetSoundInterface()) sound->ReleaseAll();
    // InitRuntime has already attached m_scene to the first scene, so it is passed as its own
    // target. A game without a first scene shows nothing.
    if (!m_scene.IsEmpty()) m_scene.ShowScene(m_scene, 0);
}

// The start action's first parts take effect before the first frame.
void TGameControl::RunStartAction() {
    TQuorvellanObject action = GetGame()->GetGameObject().GetLink(GameStartAction);
    // A start action is optional.
    if (action.IsEmpty()) return;
    StartAction(action);
    ExecuteRunningActions();
}
