/*
 * Holds what a scene shows and decides which objects survive a rebuild, in which order they are
 * drawn and which one lies under a point. BuildObjectLists creates or reuses the objects, then
 * takes in the characters and merges both into the draw list, which drawing and hit tests share.
 * The runtime list owns the scene objects, while the object, kept and draw lists only refer to
 * them; characters belong to the game control. KeepLoaded gives objects and characters a counter
 * that lets them outlast a number of rebuilds, and ReleaseOldObjects ends this for objects.
 */
#include "scene/scene/g_scene.h"

#include <algorithm>
#include <utility>

#include "base/saturated_int.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/objects/h_object.h"
#include "scene/scene/m_savegame.h"
#include "scene/scene/m_savegame_area.h"

namespace {

TQuorvellanObject GameObjectOf(const TQuorvellanObject& object) {
    // An object without a model yields an empty game object.
    return object.GetModel() ? object.GetModel()->GetGameObject() : TQuorvellanObject();
}

TTint GreyTint(float brightness) {
    const uint32_t grey = uint32_t(std::clamp(brightness, 0.0f, 1.0f) * 255.0f);
    // The grey level is repeated in three colour bytes under a full top byte: a brightness of 0.5
    // gives 127 and so 0xFF7F7F7F.
    return 0xFF000000u + grey * 0x010101u;
}

}  // namespace

TGScene::TGScene() = default;

// The lists that only refer go first: deleting an object asks the scene to forget it.
TGScene::~TGScene() {
    m_drawList.clear();
    m_characters.clear();
    m_objects.clear();
    m_keptObjects.clear();
    m_runtimeObjects.clear();
    m_savegames.clear();
    m_savegameAreas.clear();
}

TTint TGScene::GetBrightnessTint() const {
    // The exact comparison works because SetBrightnessPercent turns 100 into exactly 1.0.
    return m_brightness == 1.0f ? kUntinted : GreyTint(m_brightness);
}

void TGScene::SetBrightnessPercent(int percent) {
    m_brightness = float(std::clamp(percent, 0, 100)) / 100.0f;
}

// The light map keeps its pixels in memory of its own: they are read long after loading.
void TGScene::LoadLightMap() {
    // Released first, so a scene without a light map does not go on using the previous one.
    m_lightMap.Release();
    const std::string path = GetPath(SceneLightMap);
    if (path.empty()) return;
    TSprite sprite;
    sprite.SetPath(path);
    sprite.SetTransparency(eTransparencyNone, 0);
    if (!m_lightMap.Load(sprite, TPictureIO::eLoadPixelsOnly)) {
        m_lightMap.Release();
        return;
    }
    const int width = m_background.GetWidth();
    const int height = m_background.GetHeight();
    // The background must be loaded by now, as its size sets the scale. A map 400 wide over a
    // background 1600 wide gives 0.25; a background without a width falls back to 1.
    m_lightMapScaleX = width > 0 ? float(m_lightMap.GetPixelWidth()) / float(width) : 1.0f;
    m_lightMapScaleY = height > 0 ? float(m_lightMap.GetPixelHeight()) / float(height) : 1.0f;
}

TTint TGScene::GetLightAt(TPoint point) const {
    // Without a light map the scene's brightness alone lights every point.
    if (!m_lightMap.HasPixels()) return GreyTint(m_brightness);
    // At a scale of 0.25, x 1000 reads map column 250. Points beyond the background take the
    // nearest edge column, so x 2000 on a map 400 wide reads column 399.
    const int x = std::clamp(TruncateToInt32(float(point.x) * m_lightMapScaleX), 0,
                             m_lightMap.GetPixelWidth() - 1);
    const int y = std::clamp(TruncateToInt32(float(point.y) * m_lightMapScaleY), 0,
                             m_lightMap.GetPixelHeight() - 1);
    return TTint(m_lightMap.GetPixelColor({x, y}, m_brightness));
}

void TGScene::GetSaveState(TQuorvellanObject& scene, TPoint& scroll) const {
    scene = m_lastPlayableScene;
    // While a menu is shown, the scroll put aside is handed out in place of the current one.
    scroll = m_menuShown ? m_savedScroll : GetScrollPosition();
}

void TGScene::Draw() {
    if (!IsVisible()) return;
    MakeCurrent();
    m_background.Draw(1.0f, ToRendererColour(GetBrightnessTint()));
    // The draw list runs from back to front; savegames and then particles go on top of it.
    for (TManagedObject* object : m_drawList) object->Draw();
    const size_t areas = m_savegameAreas.size();
    // The offset selects which savegames fill the areas. With 10 savegames, 4 areas and an offset
    // of 3, savegames 3 to 6 go into areas 0 to 3.
    for (size_t i = size_t(m_savegameScrollOffset);
         i < m_savegameScrollOffset + areas && i < m_savegames.size(); ++i) {
        m_savegames[i]->PlaceInArea(m_savegameAreas[i - m_savegameScrollOffset]->GetRect());
        m_savegames[i]->Draw();
    }
    if (m_hasParticleSystem) DrawParticles();
}

TManagedObject* TGScene::FindObjectAt(TPoint screen) {
    if (!IsVisible()) return nullptr;
    // The filter keeps its defaults when there is no game control or no current object event.
    TSceneHitTestFilter filter;
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        if (TObjectEvent* event = control->GetObjectEvent()) {
            event->GetHitTestFilter(control->GetGameObject(), filter);
        }
    }
    const TPoint point = ScreenToArea(screen);
    // Searched from the end, so that of overlapping objects the one drawn last, on top, is hit.
    for (auto it = m_drawList.rbegin(); it != m_drawList.rend(); ++it) {
        if ((*it)->HitTest(point, filter)) return *it;
    }
    return nullptr;
}

TManagedObject* TGScene::FindManagedObject(const TQuorvellanObject& data) const {
    // Only what is in the draw list can be found here.
    for (TManagedObject* object : m_drawList) {
        if (*object == data) return object;
    }
    return nullptr;
}

// Characters and moving objects are sorted by their order and merged into the static
// objects, which keep their stored order; a static object goes first only when its order is
// strictly less.
void TGScene::UpdateDrawOrder() {
    m_sortable.assign(m_characters.begin(), m_characters.end());
    for (THObject* object : m_objects) {
        if (object->IsCurrentAnimationMoving()) m_sortable.push_back(object);
    }
    // The stable sort keeps characters ahead of moving objects of equal order, as they were added
    // first.
    std::stable_sort(m_sortable.begin(), m_sortable.end(),
                     TManagedObject::CompareManagedObjectOrder);
    m_drawList.clear();
    auto sorted = m_sortable.begin();
    for (THObject* object : m_objects) {
        if (object->IsCurrentAnimationMoving()) continue;
        // With static orders 10 and 30 and characters at 10 and 20, the result is character 10,
        // static 10, character 20, static 30. Static objects are not sorted: a character goes in
        // before the first one whose order is not below its own.
        while (sorted != m_sortable.end() && object->GetOrder() >= (*sorted)->GetOrder()) {
            m_drawList.push_back(*sorted++);
        }
        m_drawList.push_back(object);
    }
    // What remains has a higher order than every static object and is drawn last.
    m_drawList.insert(m_drawList.end(), sorted, m_sortable.end());
}

bool TGScene::IsKept(const THObject* object) const {
    return std::find(m_keptObjects.begin(), m_keptObjects.end(), object) != m_keptObjects.end();
}

void TGScene::DeleteObject(THObject* object) {
    std::erase(m_objects, object);
    std::erase(m_keptObjects, object);
    std::erase(m_drawList, object);
    // The owning list comes last: erasing the entry destroys the object, and by then the other
    // lists no longer refer to it.
    std::erase_if(m_runtimeObjects, [object](const auto& owned) { return owned.get() == object; });
}

void TGScene::ForgetObject(const TManagedObject* object) {
    // Removes references only; nothing is deleted here, and the object and kept lists are left
    // alone.
    std::erase(m_drawList, object);
    std::erase(m_characters, object);
}

void TGScene::BuildObjectLists() {
    TQuorvellanObjectList sceneObjects;
    GetLinks(SceneObjects, 1, sceneObjects);
    // An object that is kept stays, whatever its counter says: the kept list owns its life.
    const std::vector<THObject*> previous = m_objects;
    for (THObject* object : previous) {
        if (object->GetRebuildCounter() <= 0 && !IsKept(object)) DeleteObject(object);
    }
    m_objects.clear();
    m_drawList.clear();
    m_savegames.clear();
    m_savegameAreas.clear();
    // The links are taken from last to first, so among static objects the first link ends up drawn
    // on top.
    for (size_t i = sceneObjects.Count(); i-- > 0;) {
        auto kept = std::find_if(m_keptObjects.begin(), m_keptObjects.end(),
                                 [&](const THObject* o) { return *o == sceneObjects[i]; });
        if (kept != m_keptObjects.end()) {
            THObject* object = *kept;
            // A reused object leaves the kept list with a counter of 0. Unless KeepLoaded is
            // called again, the next rebuild deletes it like any other.
            m_keptObjects.erase(kept);
            object->SetRebuildCounter(0);
            m_objects.push_back(object);
        } else {
            m_runtimeObjects.push_back(std::make_unique<THObject>(sceneObjects[i], *this));
            m_objects.push_back(m_runtimeObjects.back().get());
        }
    }
    for (THObject* object : m_objects) object->ReattachRunningAnimations();
    m_selectedSavegame = -1;
    m_savegameScrollOffset = 0;
    if (GetBool(SceneIsMenu)) BuildSavegameList();
    // Left in the list are kept objects this scene does not use. With a count of 2 such an object
    // drops to 1 and stays, and the following rebuild brings it to 0 and deletes it. The copy is
    // needed as DeleteObject changes the list.
    const std::vector<THObject*> kept = m_keptObjects;
    for (THObject* object : kept) {
        object->DecrementRebuildCounter();
        if (object->GetRebuildCounter() <= 0) DeleteObject(object);
    }
    // The characters must be gathered first, since the draw order is made from them.
    UpdateCharacters();
    UpdateDrawOrder();
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        control->ResetInteraction();
    }
}

// A count of 0 or less keeps nothing: such an object leaves the kept list, so the next
// rebuild deletes it once, from one list.
void TGScene::KeepLoaded(int kind, int count) {
    // Kind 1 means the scene's objects, kind 2 its characters and kind 0 both.
    if (kind == 0 || kind == 1) {
        for (THObject* object : m_objects) {
            object->SetRebuildCounter(count);
            if (count <= 0) {
                std::erase(m_keptObjects, object);
            } else if (!IsKept(object)) {
                m_keptObjects.push_back(object);
            }
        }
    }
    if (kind == 0 || kind == 2) {
        for (TGCharacter* character : m_characters) character->SetRebuildCounter(count);
    }
}

void TGScene::ReleaseOldObjects() {
    // The list is moved out so that DeleteObject, which erases from m_keptObjects, does not
    // disturb the loop.
    const std::vector<THObject*> kept = std::move(m_keptObjects);
    m_keptObjects.clear();
    for (THObject* object : kept) {
        if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end()) {
            object->ReleaseAnimations();
            DeleteObject(object);
        } else {
            // An object of the current scene stays in use, but being no longer kept it goes at the
            // next rebuild unless it is kept anew.
            object->SetRebuildCounter(0);
        }
    }
}

void TGScene::UpdateCharacters() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    // Without a game control the present character list is left as it is.
    if (!control) return;
    // The former list tells newcomers from characters that were already here, and those who left
    // from those who were elsewhere anyway.
    const std::vector<TGCharacter*> previous = std::move(m_characters);
    m_characters.clear();
    const bool isMenu = GetBool(SceneIsMenu);
    const bool keepDuringMenus =
        GameObjectOf(*this).GetBool(GameKeepCharacterSpritesDuringMenus);
    for (const auto& owned : control->GetCharacters()) {
        TGCharacter* character = owned.get();
        const bool wasHere =
            std::find(previous.begin(), previous.end(), character) != previous.end();
        const TQuorvellanObject scene = character->GetLink(CharacterScene);
        if (!IsEmpty() && scene == *this) {
            character->StartWalkingSound();
            character->ResetRandomAnimationTimer();
            // Gives the table one row per pixel row of the background, so the background has to be
            // loaded before.
            character->BuildScaleTable(m_background.GetHeight());
            // Preloading is for newcomers without a keep count; the count must be read before it
            // is reset below.
            if (!wasHere && character->GetRebuildCounter() <= 0) {
                character->PreloadOutfitAnimations();
                character->UpdateIdleAnimation();
            }
            character->SetRebuildCounter(0);
            m_characters.push_back(character);
            continue;
        }
        if (character->IsWalkingSoundPlaying()) character->StopWalkingSound();
        // A character that has just left and has no keep count is released at once.
        bool release = wasHere && character->GetRebuildCounter() <= 0;
        if (character->GetRebuildCounter() > 0) {
            character->DecrementRebuildCounter();
            // A count of 2 becomes 1 and the graphics stay; at the next update elsewhere it
            // becomes 0 and they are released. If the game keeps sprites only across menus, a
            // scene that is no menu releases them whatever count is left.
            release = character->GetRebuildCounter() <= 0 || (!isMenu && keepDuringMenus);
        }
        if (release) {
            character->ReleaseGraphics();
            character->UnloadOutfitAnimations();
        }
    }
    for (TGCharacter* character : m_characters) character->PlayStandingAnimation();
}
