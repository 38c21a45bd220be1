#pragma once

#include <memory>
#include <vector>

#include "graphics/paint/paint_control.h"
#include "graphics/particles/g_particle_system.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/stop_watch.h"
#include "model/table_classes/tt_scene.h"
#include "scene/characters/character_scene.h"
#include "scene/managed_object/managed_object.h"
#include "scene/objects/object_scene.h"

class TGCharacter;
class THObject;
class TMSavegame;
class TMSavegameArea;
class TSpriteGraphics;

// The painting control of the shown scene: its background with the brightness tint or light
// map, its scene objects, the characters standing on it, the savegame slots of a menu
// scene and the snoop display. It owns the runtime objects of the scene's objects and slots
// and keeps the draw list, which decides the drawing order and, backwards, the hit-test
// order.
class TGScene : public TPaintControl, public TTScene, public TObjectScene, public TCharacterScene {
public:
    TGScene();
    ~TGScene() override;

    void Draw() override;
    // The scene changes: with a fade mode other than 0 through the game's transition. An
    // empty scene changes nothing.
    virtual void ShowScene(const TQuorvellanObject& scene, int fadeMode);
    // An empty character is the current one; it is placed at the point with the direction.
    void ShowSceneWithCharacter(const TQuorvellanObject& scene, const TQuorvellanObject& character,
                                TPoint point, int direction, int fadeMode) override;
    // The object's scene, the character at the object; direction -1 faces away from the
    // object's own direction, when it has one.
    virtual void ShowSceneAtObject(const TQuorvellanObject& object,
                                   const TQuorvellanObject& character, int direction,
                                   int fadeMode);
    // True while a scene change runs.
    bool IsChanging() const { return m_changing; }

    // A character onto the object's position (and scene), or onto a scene at a point.
    void SetCharacterToObject(TGCharacter& character, const TQuorvellanObject& object,
                              int direction);
    void SetCharacterToScene(TGCharacter& character, const TQuorvellanObject& scene,
                             TPoint point) override;

    TManagedObject* FindObjectAt(TPoint screen);
    TManagedObject* FindManagedObject(const TQuorvellanObject& data) const;
    const std::vector<TGCharacter*>& GetCharacters() const { return m_characters; }
    const std::vector<TManagedObject*>& GetDrawList() const { return m_drawList; }
    const std::vector<THObject*>& GetObjects() const { return m_objects; }
    const std::vector<THObject*>& GetKeptObjects() const { return m_keptObjects; }
    void SetPendingScrollPosition(TPoint position) { m_pendingScroll = position; }
    bool IsFaded() const { return m_faded; }
    bool IsMenu() const { return m_menuShown; }
    float GetSnoopValue() const override { return m_snoopValue; }
    int GetSnoopState() const { return m_snoopState; }
    float GetBrightness() const { return m_brightness; }
    // -1 at full brightness, else the grey of the brightness with the top byte set.
    TTint GetBrightnessTint() const override;
    void GetSaveState(TQuorvellanObject& scene, TPoint& scroll) const;
    TTint GetLightAt(TPoint point) const override;
    const TPictureIO& GetBackground() const { return m_background; }
    bool HasParticleSystem() const { return m_hasParticleSystem; }
    const TGParticleSystem& GetParticleSystem() const { return m_particleSystem; }
    // Steps and draws an effect of this scene (its own or an object's), its camera placed for
    // the scroll position. A docked interface takes from the view, not from the game: the
    // camera moves by the game's height so effects stay still against the background.
    void DrawParticleEffect(TParticleSystem& system, TStopWatch& timer) const override;
    // The scroll position, which the scene objects follow by their scroll factors.
    TPoint GetSceneScroll() const override { return GetScrollPosition(); }
    TPaintControl& GetPaintControl() override { return *this; }

    void UpdateDrawOrder();
    void UpdateCharacters();
    void BuildObjectLists();
    void ReleaseOldObjects();
    // Kind 0 keeps objects and characters, 1 objects, 2 characters, for count rebuilds.
    void KeepLoaded(int kind, int count);
    void SetSnoopMode(bool on, int durationMs);
    void UpdateSnoopFade();

    TMSavegame* GetSavegameAt(TPoint point) const;
    void SelectSavegameAt(TPoint point);
    TMSavegame* GetSelectedSavegame(bool create);
    void DeleteSelectedSavegame();
    void ScrollSavegames(bool backwards);
    const std::vector<std::unique_ptr<TMSavegame>>& GetSavegames() const { return m_savegames; }
    int GetSavegameScrollOffset() const { return m_savegameScrollOffset; }
    int GetSelectedSavegameIndex() const { return m_selectedSavegame; }

    // A screen object that goes leaves the draw list and the character list.
    void ForgetObject(const TManagedObject* object);

    // The scene object shows another scene data object from now on; the next scene change
    // ends that scene.
    virtual void Retarget(const TQuorvellanObject& scene);

protected:
    void SetUpScene();
    // The scene's scroll area within its background; settingUp falls back to the whole
    // background when the area is refused.
    void ApplyScrollableArea(bool settingUp);
    void LoadLightMap();
    // The scene's own particle effect, started anew with each scene shown.
    void LoadParticleSystem();
    void DrawParticles();
    // The percent, clamped to 0..100.
    void SetBrightnessPercent(int percent);

private:
    struct TChange {
        bool fade = false;
        TQuorvellanObject scene;
        TQuorvellanObject character;
        TPoint point;
        int direction = -1;
    };
    void ChangeScene(const TChange& change);
    void RunChange(const TChange& change);
    void TransitionOut(int effect, int delay, std::unique_ptr<TSpriteGraphics>& oldScreen);
    void TransitionIn(int effect, int delay, bool transitions,
                      std::unique_ptr<TSpriteGraphics> oldScreen);
    void StartSceneActions(int executionType) const;
    void EnterMenu();
    void LeaveMenu();
    void PlaceCharacter(TGCharacter& character, const TQuorvellanObject& scene, TPoint point,
                        int direction);
    void DeleteObject(THObject* object);
    bool IsKept(const THObject* object) const;
    void BuildSavegameList();
    void UpdateSavegameVisibility();
    int SavegameScrollStep() const;
    template <typename TAction>
    void ForAreaAt(TPoint point, TAction action) const;

    float m_brightness = 1.0f;
    TPictureIO m_background;
    TPictureIO m_lightMap;
    float m_lightMapScaleX = 1.0f;
    float m_lightMapScaleY = 1.0f;
    TPoint m_pendingScroll{-1, -1};
    bool m_hasParticleSystem = false;
    TGParticleSystem m_particleSystem;
    TStopWatch m_particleTimer;
    bool m_menuShown = true;
    TQuorvellanObject m_lastPlayableScene;
    TPoint m_savedScroll;
    // Every runtime object of the scene exactly once, whichever of the two lists name it.
    std::vector<std::unique_ptr<THObject>> m_runtimeObjects;
    std::vector<THObject*> m_objects;
    std::vector<TGCharacter*> m_characters;
    std::vector<TManagedObject*> m_drawList;
    std::vector<TManagedObject*> m_sortable;
    std::vector<THObject*> m_keptObjects;
    std::vector<std::unique_ptr<TMSavegame>> m_savegames;
    std::vector<std::unique_ptr<TMSavegameArea>> m_savegameAreas;
    int m_savegameAreaWidth = 0;
    int m_savegameAreaHeight = 0;
    int m_selectedSavegame = -1;
    int m_savegameScrollOffset = 0;
    bool m_faded = false;
    bool m_changing = false;
    // Changes asked for while one runs (by its end or beginning actions), run after it.
    std::vector<TChange> m_queuedChanges;
    // No scene was set up yet: there is no scene to run the end actions of.
    bool m_firstSetUp = true;
    int m_snoopState = 0;
    float m_snoopValue = 0.0f;
    float m_snoopStart = 0.0f;
    float m_snoopTarget = 0.0f;
    int32_t m_snoopDuration = 0;
    TStopWatch m_snoopTimer;
};
