#pragma once

#include <memory>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/h_character.h"
#include "scene/scene_fixture.h"

// A scene with a way system and characters in outfits whose walk, talk and standing
// animations face the given directions; the scene is the shown one. Frame moves the clock on
// and lets every character walk and follow, as the game control does each frame.
class TCharacterWalkFixture : public TSceneFixture {
public:
    TCharacterWalkFixture() { Game().SetLink(GameCurrentScene, SceneData(), false); }

    TQuorvellanObject Game() { return Db().GetGameObject(); }

    // The scene's current way system: the border and the way points with their sizes.
    struct TWayPoint {
        TPoint position;
        int size = -1;
    };
    TQuorvellanObject SetWaySystem(const std::vector<TPoint>& border,
                                   const std::vector<TWayPoint>& points = {}) {
        TQuorvellanObject waySystem = Db().Create(eWaySystems, SceneData(), SceneWaySystems);
        waySystem.SetPoints(WaySystemBorder, border, eWriteQuiet);
        for (const TWayPoint& point : points) {
            TQuorvellanObject wayPoint = Db().Create(ePoints, waySystem, WaySystemPoints);
            wayPoint.SetPoint(PointPosition, point.position, eWriteQuiet);
            wayPoint.SetInt(PointSize, point.size, eWriteQuiet);
        }
        TQuorvellanObject scene = SceneData();
        scene.SetLink(SceneCurrentWaySystem, waySystem, false);
        return waySystem;
    }
    // A square walkable area far larger than the walks of the tests.
    void SetOpenWaySystem() { SetWaySystem({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}); }

    struct TOutfitAnimations {
        std::vector<int> walk;
        std::vector<int> talk;
        std::vector<int> standing;
    };
    TQuorvellanObject AddOutfit(const TQuorvellanObject& character,
                                const TOutfitAnimations& animations, int speed = 350) {
        TQuorvellanObject outfit = Db().Create(eOutfits, character, CharacterOutfits);
        outfit.SetInt(OutfitCharacterSpeed, speed, eWriteQuiet);
        AddAnimations(outfit, OutfitWalkAnimations, animations.walk);
        AddAnimations(outfit, OutfitTalkAnimations, animations.talk);
        AddAnimations(outfit, OutfitStandingAnimations, animations.standing);
        return outfit;
    }

    // The data of a character in an outfit of four directions, not yet created at run time.
    TQuorvellanObject AddCharacterData(const char* name) {
        TQuorvellanObject character = Db().Create(eCharacters, Game(), GameCharacterLinks);
        character.SetName(name);
        character.SetBool(CharacterScale, true, eWriteQuiet);
        character.SetInt(CharacterScaleFactor, 100, eWriteQuiet);
        character.SetBool(CharacterActive, true, eWriteQuiet);
        character.SetInt(CharacterVisibility, 100, eWriteQuiet);
        character.SetInt(CharacterDestVisibility, 100, eWriteQuiet);
        const TQuorvellanObject outfit =
            AddOutfit(character, {{90, 180, 270, 360}, {90, 180, 270, 360}, {90, 180, 270, 360}});
        character.SetLink(CharacterCurrentOutfit, outfit, false);
        return character;
    }

    // A character standing on the scene at the point, facing down.
    THCharacter& AddCharacter(const char* name, TPoint at) {
        return Place(AddCharacterData(name), at);
    }
    THCharacter& Place(const TQuorvellanObject& data, TPoint at) {
        auto runtime = std::make_unique<THCharacter>(data);
        THCharacter& character = *runtime;
        Control().AddCharacter(std::move(runtime));
        character.Initialize();
        character.PlaceOnScene(SceneData(), at, 270);
        character.BuildScaleTable(kRows);
        return character;
    }

    void Frame(int milliseconds) {
        Clock().Advance(milliseconds);
        for (const auto& character : Control().GetCharacters()) {
            character->UpdateWalking();
            character->UpdateFollow();
        }
    }
    // Frames until every character stands, at most the given number; the frames run.
    int WalkToEnd(int milliseconds, int limit) {
        for (int frames = 1; frames <= limit; ++frames) {
            Frame(milliseconds);
            bool walking = false;
            for (const auto& character : Control().GetCharacters()) {
                walking = walking || character->GetWalkState() == eWalkStateWalking;
            }
            if (!walking) return frames;
        }
        return -1;
    }

    static constexpr int kRows = 600;

    // One frame, whose picture is never drawn: without a frame an animation does not run.
    static void GiveFrame(TQuorvellanObject animation) {
        TSprite frame;
        frame.SetName(animation.GetName());
        frame.SetPath("gfx/frame.png");
        animation.SetSprites(AnimationSprites, {frame}, eWriteQuiet);
    }

private:
    // In place of the animations a new outfit comes with.
    void AddAnimations(TQuorvellanObject outfit, int field, const std::vector<int>& directions) {
        outfit.SetLinks(field, TQuorvellanObjectList(), false);
        int order = 0;
        for (int direction : directions) {
            TQuorvellanObject animation = Db().Create(eAnimations, outfit, field);
            animation.SetOrder(order++);
            animation.SetInt(AnimationDirection, direction, eWriteQuiet);
            animation.SetInt(AnimationNumberOfLoops, 1, eWriteQuiet);
            GiveFrame(animation);
        }
    }
};
