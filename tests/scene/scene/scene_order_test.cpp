#include <gtest/gtest.h>

#include <string>

#include "scene/objects/h_object.h"
#include "scene/scene_fixture.h"

namespace {

std::string Names(const std::vector<TManagedObject*>& list) {
    std::string names;
    for (const TManagedObject* object : list) names += object->GetName() + " ";
    return names;
}

// Objects are drawn in the reverse order of the scene's list, characters sorted in by the y
// of their feet; a static object goes under a character only when its order is smaller.
TEST(SceneOrder, CharactersAreMergedIntoTheStaticObjectsByTheirFeet) {
    TSceneFixture fixture;
    fixture.AddObject("back", {0, 0}, 100, 300);
    fixture.AddObject("front", {40, 40}, 20, 100);
    for (auto [name, y] : {std::pair{"low", 150}, {"equal", 100}, {"high", 50}}) {
        TQuorvellanObject data = fixture.Db().Create(eCharacters, {}, -1);
        data.SetName(name);
        data.SetLink(CharacterScene, fixture.SceneData(), false);
        fixture.Control().AddCharacter(std::make_unique<TPlacedCharacter>(data, TPoint{0, y}));
    }
    fixture.Show();
    // Stored order: back, front; drawn: front (100), back (300) with the characters sorted in.
    EXPECT_EQ(Names(fixture.Scene().GetDrawList()), "high equal front low back ");
}

// The scene's first object is drawn last, so it lies on top and is hit first where the two
// overlap.
TEST(SceneOrder, TheTopmostObjectIsHitFirstAndHiddenOnesNever) {
    TSceneFixture fixture;
    fixture.AddObject("first", {0, 0}, 100, 0);
    fixture.AddObject("second", {50, 50}, 100, 0);
    fixture.Show();
    TGScene& scene = fixture.Scene();
    ASSERT_EQ(Names(scene.GetDrawList()), "second first ");
    const struct {
        TPoint point;
        std::string hit;
    } cases[] = {{{10, 10}, "first"}, {{60, 60}, "first"}, {{120, 120}, "second"}, {{300, 5}, ""}};
    for (const auto& c : cases) {
        TManagedObject* found = scene.FindObjectAt(c.point);
        EXPECT_EQ(found ? found->GetName() : "", c.hit) << c.point.x << "," << c.point.y;
    }
    scene.GetDrawList()[1]->SetActive(false);
    ASSERT_NE(scene.FindObjectAt({60, 60}), nullptr);
    EXPECT_EQ(scene.FindObjectAt({60, 60})->GetName(), "second");
    // A command used on characters only finds no object.
    TQuorvellanObject command = fixture.Db().Create(eButtons, {}, -1);
    command.SetInt(ButtonUse, 1, eWriteQuiet);
    fixture.Control().GetObjectEvent()->command = TTButton(command);
    EXPECT_EQ(scene.FindObjectAt({120, 120}), nullptr);
}

}  // namespace
