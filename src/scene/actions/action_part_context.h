#pragma once

#include <cstdint>
#include <string>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "scene/actions/decoded_part.h"

class TGAction;
class TGCharacter;
class TGScene;
class TGameControlInterface;
struct TCutsceneSkipState;
enum class TPartResult;

// What one pass of the interpreter over a running action keeps on its stack.
struct TActionPass {
    explicit TActionPass(const TQuorvellanObjectList& orderedParts) : parts(orderedParts) {}

    // The data action's parts by their order.
    const TQuorvellanObjectList& parts;
    // The part being executed; parts.Count() is the end of the list.
    int position = 0;
    // Parts executed or passed over in this pass.
    int counter = 0;
    // A HIDE_DIALOG part ran in this pass.
    bool dialogHidden = false;
    // A PLAY_VIDEO part paused the sounds; the pass resumes them at its end.
    bool soundsPaused = false;
    // In skip mode: a part that would otherwise have waited was passed over since the last
    // backward jump, and the loop that jump closed had one.
    bool waitSinceJump = false;
    bool loopWaits = false;

    // A skipped loop that would have waited is no endless loop.
    bool LoopWaits() const { return loopWaits || waitSinceJump; }
};

// One part being executed, as its command's handler sees it: the part's fields in the
// notation of the command tables (L, L2, P, I, I2, I3, S), the running action with its stored
// progress, skip mode with its skip state, and the pass. The numbers and links come from the
// part's current copy of them when it has one.
class TActionPartContext {
public:
    TActionPartContext(TGAction& action, TActionPass& pass, const TQuorvellanObject& part,
                       const TDecodedPart& fields, TCutsceneSkipState* skipState);

    TGAction& Action() { return m_action; }
    const TQuorvellanObject& Part() const { return m_part; }
    TActionPass& Pass() { return m_pass; }
    // Skip mode: a cutscene is being fast-forwarded; no part waits.
    bool IsSkipping() const { return m_skipState != nullptr; }
    // The skip state; null outside skip mode.
    TCutsceneSkipState* SkipState() { return m_skipState; }
    // In skip mode a part that would wait is passed over (the handler returns eNext); the
    // pass remembers it.
    TPartResult PassOverWait();

    TQuorvellanObject L() const;
    TQuorvellanObject L2() const;
    const std::string& P() const;
    int32_t I() const;
    int32_t I2() const;
    int32_t I3() const;
    const std::string& S() const;

    // value(X, n): the ValueInt of the Values object X when it is set, else n.
    static int32_t Value(const TQuorvellanObject& value, int32_t number);
    TQuorvellanObject Game() const;
    // Null while there is no game control.
    TGameControlInterface* Control() const;

    // The scene object that shows the current scene; null without one.
    TGScene* Scene() const;
    // X or the current scene (the data object of the scene being shown).
    TQuorvellanObject SceneOrCurrent(const TQuorvellanObject& scene) const;
    // X or the current character's data object.
    TQuorvellanObject CharacterOrCurrent(const TQuorvellanObject& character) const;
    // char(X): the runtime character of X, or the current one when X is empty; null when
    // there is none.
    TGCharacter* RuntimeCharacter(const TQuorvellanObject& character) const;
    // True while the scene is faded: the part does nothing and, under the action trace, says
    // so in the words "'<what>' action part of action ... was not executed ...".
    bool IsRefusedWhenFaded(const char* what) const;

    // The data action's name path and id, as warnings name it.
    std::string ActionNamePath() const;
    const std::string& ActionName() const;
    int32_t ActionId() const;

    int Index() const { return m_pass.position; }
    int PartCount() const { return static_cast<int>(m_pass.parts.Count()); }
    // Moves the stored index and the position to the part (the handler returns eHold).
    void JumpTo(int index);
    // Ends the pass at the end of the list: the action is finished (the handler returns eHold).
    void JumpToEnd();

    // The if/else skip depth (ActionContinueWaitForEndIfElse).
    int32_t SkipDepth() const;
    void SetSkipDepth(int32_t depth);
    // An if-type command's test: a false condition skips the block.
    void Test(bool condition);
    // ActionActionPartStarted: the part has started its work and waits for it to end.
    bool IsStarted() const;
    void SetStarted(bool started);

private:
    bool UsesCopy() const;

    TGAction& m_action;
    TActionPass& m_pass;
    const TQuorvellanObject& m_part;
    const TDecodedPart& m_fields;
    TCutsceneSkipState* m_skipState;
};
