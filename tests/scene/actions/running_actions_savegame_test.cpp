#include <gtest/gtest.h>

#include "base/trace_flags.h"
#include "model/xml/xml_file_writer.h"
#include "scene/actions/action_fixture.h"
#include "support/log_capture.h"
#include "support/temp_directory.h"

namespace {

// Savegames of the fixture's game: written to a file and read back as the player does.
class TSavingActionFixture : public TActionFixture {
public:
    void Save(const std::string& name) {
        PrepareRunningActionsForSave();
        TXMLFileWriter writer;
        ASSERT_TRUE(Db().SaveGame(writer, m_dir.File(name)));
        m_dir.Write(name, std::string(writer.GetText()));
    }
    void Load(const std::string& name) {
        ASSERT_TRUE(Db().LoadSaveGame(m_dir.File(name), m_dir.Path()));
        LoadRunningActions();
        RemoveFinishedActions();
    }

private:
    TTempDirectory m_dir;
};

// Saved in the middle of a wait inside an if-block, the action goes on after the load at the
// part it stood on, with the time it had waited: it ends as if the game had run on.
TEST(RunningActionsSavegameTest, ARestoredActionGoesOnWhereItWasSaved) {
    TSavingActionFixture fixture;
    const TQuorvellanObject three = fixture.AddValue("three", 3);
    const TQuorvellanObject action = fixture.AddAction("a", {Mark(1),
                                                             {eCmdIfValue, 0, 3, 0, three},
                                                             {eCmdWait, 5, 1},
                                                             Mark(2),
                                                             {eCmdElse},
                                                             Mark(9),
                                                             {eCmdEndIf},
                                                             Mark(3)});
    fixture.Run(action);
    fixture.Clock().Advance(2000);
    fixture.Frame();
    fixture.Save("save.xml");

    fixture.marks.clear();
    fixture.Clock().Advance(3000);
    fixture.Frame();
    EXPECT_TRUE(fixture.marks.empty());
    fixture.Clock().Advance(1);
    fixture.Frame();
    const std::vector<int> ranOn = fixture.marks;
    EXPECT_EQ(ranOn, std::vector<int>({2, 3}));

    fixture.marks.clear();
    fixture.Load("save.xml");
    EXPECT_EQ(CountRunningActions(), 1u);
    EXPECT_EQ(fixture.ActiveObjectCount(), 1);
    fixture.Frame();
    fixture.Clock().Advance(3000);
    fixture.Frame();
    EXPECT_TRUE(fixture.marks.empty());
    fixture.Clock().Advance(1);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, ranOn);
}

// An action that ended after a load is not in the next savegame, so the next load does not
// start it again.
TEST(RunningActionsSavegameTest, AnActionThatEndedAfterALoadDoesNotComeBack) {
    TSavingActionFixture fixture;
    const TQuorvellanObject action = fixture.AddAction("a", {{eCmdWait, 1, 1}, Mark(1)});
    const TQuorvellanObject other = fixture.AddAction("b", {{eCmdWait, 1, 2}});
    fixture.Run(action);
    StartAction(other);
    fixture.Frame();
    fixture.Save("first.xml");
    fixture.Load("first.xml");
    EXPECT_EQ(CountRunningActions(), 2u);
    EXPECT_EQ(fixture.ActiveObjectCount(), 2);

    fixture.Clock().Advance(1001);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
    fixture.Save("second.xml");
    fixture.Load("second.xml");
    EXPECT_EQ(CountRunningActions(), 1u);
    EXPECT_EQ(GetRunningAction(0)->GetDataAction(), other);
    EXPECT_EQ(fixture.ActiveObjectCount(), 1);
    fixture.Clock().Advance(100000);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
}

// A cutscene saved while it ran is the restored action's: it can be skipped, and it ends by
// showing the cursor again.
TEST(RunningActionsSavegameTest, ACutsceneGoesOnWithTheRestoredAction) {
    TSavingActionFixture fixture;
    fixture.Show();
    const TQuorvellanObject action = fixture.AddAction(
        "a", {{eCmdCutscene, 0}, {eCmdWait, 1, 1}, Mark(1), {eCmdCutscene, 1}, Mark(2)});
    fixture.Run(action);
    fixture.Save("save.xml");
    fixture.Load("save.xml");
    ASSERT_EQ(CountRunningActions(), 1u);
    EXPECT_EQ(fixture.Game().GetLink(GameCutsceneAction), *GetRunningAction(0));
    EXPECT_TRUE(fixture.Game().GetBool(GameHideCursor));
    SkipCutscene();
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
    EXPECT_FALSE(fixture.Game().GetBool(GameHideCursor));
}

// A saved action whose data action is gone is left out with a warning under the trace; the
// others are restored.
TEST(RunningActionsSavegameTest, ASavedActionWithoutItsDataActionIsLeftOut) {
    TSavingActionFixture fixture;
    TQuorvellanObject gone = fixture.AddAction("gone", {{eCmdWait, 10}});
    const TQuorvellanObject kept = fixture.AddAction("kept", {{eCmdWait, 10}});
    StartAction(gone);
    StartAction(kept);
    fixture.Frame();
    fixture.Save("save.xml");
    DeleteRunningActions();
    gone.Delete();
    TLogCapture log(eLogWarning);
    TTraceFlags::Set(eTraceActions);
    fixture.Load("save.xml");
    TTraceFlags::Clear(eTraceActions);
    ASSERT_EQ(CountRunningActions(), 1u);
    EXPECT_EQ(GetRunningAction(0)->GetDataAction(), kept);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Could not find original action."), std::string::npos);
    EXPECT_EQ(fixture.ActiveObjectCount(), 1);
}

}  // namespace
