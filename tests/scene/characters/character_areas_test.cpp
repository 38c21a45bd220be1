#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/action_areas/scene_action_areas.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/characters/character_fixture.h"

namespace {

constexpr int kEntering = 29;
constexpr int kLeaving = 30;

// Action areas side by side on the scene, each with an action on entering and one on
// leaving; the started actions are listed by name in the order they started.
class CharacterAreaTest : public testing::Test, public TCharacterWalkFixture {
protected:
    // The running-action list is the process's: what an earlier test left in it is not this
    // test's.
    CharacterAreaTest() { DeleteRunningActions(); }
    ~CharacterAreaTest() override {
        DeleteRunningActions();
        DeleteSceneActionAreas();
    }

    // The area over the rectangle, its actions for the one character given, else for all.
    void AddArea(const std::string& name, TRect rect, const TQuorvellanObject* forWhom = nullptr) {
        TQuorvellanObject area = Db().Create(eActionAreas, SceneData(), SceneActionAreas);
        area.SetName(name);
        area.SetPoints(ActionAreaPolygon,
                       {{rect.x, rect.y},
                        {rect.x + rect.width, rect.y},
                        {rect.x + rect.width, rect.y + rect.height},
                        {rect.x, rect.y + rect.height}},
                       eWriteQuiet);
        for (int type : {kEntering, kLeaving}) {
            TQuorvellanObject areaAction = Db().Create(eAreaActions, area, ActionAreaActions);
            if (forWhom) {
                areaAction.ClearLink(AreaActionCharacter, false);
                areaAction.SetLink(AreaActionCharacter, *forWhom, false);
            }
            TQuorvellanObject action = Db().Create(eActions, Game(), GameActions);
            action.SetName(name + (type == kEntering ? " entered" : " left"));
            action.SetInt(ActionExecutionType, type, eWriteQuiet);
            areaAction.SetLink(AreaActionAction, action, false);
        }
    }

    static std::vector<std::string> Started() {
        std::vector<std::string> names;
        for (size_t i = 0; i < CountRunningActions(); ++i) {
            names.push_back(GetRunningAction(i)->GetDataAction().GetName());
        }
        DeleteRunningActions();
        return names;
    }
};

TEST_F(CharacterAreaTest, LeavingAnAreaStartsItsActionsBeforeEnteringTheNext) {
    SetOpenWaySystem();
    AddArea("west", {0, 0, 100, 200});
    AddArea("east", {100, 0, 100, 200});
    BuildSceneActionAreas(Db());
    THCharacter& hero = AddCharacter("Hero", {50, 100});
    EXPECT_EQ(Started(), (std::vector<std::string>{"west entered"}));
    hero.SetPoint(CharacterDestination, {150, 100}, eWriteSet);
    // The 500 ms stall takes him over the edge in one step.
    Frame(500);
    EXPECT_EQ(hero.GetPosition(), (TPoint{150, 100}));
    EXPECT_EQ(Started(), (std::vector<std::string>{"west left", "east entered"}));
    EXPECT_EQ(hero.GetActionAreas().size(), 1u);
}

TEST_F(CharacterAreaTest, AnAreaForAnotherCharacterStartsNothing) {
    SetOpenWaySystem();
    const TQuorvellanObject other = AddCharacterData("Other");
    AddArea("trap", {100, 0, 100, 200}, &other);
    BuildSceneActionAreas(Db());
    THCharacter& hero = AddCharacter("Hero", {50, 100});
    hero.SetPoint(CharacterDestination, {150, 100}, eWriteSet);
    Frame(500);
    EXPECT_EQ(hero.GetPosition(), (TPoint{150, 100}));
    EXPECT_TRUE(Started().empty());
}

}  // namespace
