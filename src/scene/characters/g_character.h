#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/core/stop_watch.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_animation.h"
#include "scene/characters/m_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/executing_character.h"
#include "scene/way_system/way_system.h"

class TGInterface;
class TTButton;

// The character's animation states, the values of CharacterAnimState.
enum TCharacterAnimState : int32_t {
    eAnimStateNone = 0,
    eAnimStateWalk = 1,
    eAnimStateTalk = 2,
    eAnimStateStanding = 3,
    eAnimStateCharacter = 4,
    eAnimStateRandom = 5,
};

// The character's walk states, the values of CharacterState.
enum TCharacterWalkState : int32_t {
    eWalkStateStanding = 2,
    eWalkStateWalking = 3,
};

// The comments of one command of a comment set; the default record has no command.
struct TCharacterComment {
    TQuorvellanObject command;
    std::vector<TQuorvellanObject> texts;
};

// The runtime object of a character: the outfit it wears with its walk, talk and standing
// animations sorted by direction, the animation state it is in, its comments, interfaces and
// items; and its walking over the scene's way system, following another character, the
// walking sound and the action areas it stands in.
class TGCharacter : public TMCharacter, public TExecutingCharacter {
public:
    // The runtime object of exactly this character object; null for an empty handle or a
    // character without one.
    static TGCharacter* FindRuntimeCharacter(const TQuorvellanObject& character);

    explicit TGCharacter(const TQuorvellanObject& character);
    ~TGCharacter() override;

    // Screen-object operations.
    bool IsNear(const TExecutingCharacter& character) override;
    void TurnCharacter(TExecutingCharacter& character) override;
    void SetAsDestination(TExecutingCharacter& character, const TObjectEvent& event) override;
    void Draw() override;
    void RestoreState() override;
    void StoreState() override;
    void StoreVisibility() override;
    bool GiveItem(TObjectEvent* event) override;
    TRect GetImageRect() const override;
    void OnAnimationRemoved(TGAnimation* animation) override;

    // The character as it carries a command out.
    TQuorvellanObject& GetCharacterObject() override { return *this; }
    const TQuorvellanObject& GetCharacterObject() const override { return *this; }
    TPoint GetCharacterPosition() const override { return m_position; }

    // Outfit, comment set, walking sound and timers, at game start.
    void Initialize();
    void SetOutfit(const TQuorvellanObject& outfit);
    int ChooseDirectionIndex(int direction, int animState) const;
    TGAnimation* PlayCharacterAnimation(const TQuorvellanObject& animation, int animState,
                                        bool reversed);
    void PlayWalkAnimation();
    void PlayTalkAnimation();
    void PlayStandingAnimation();
    void EndAnimationState(bool chooseIdle);
    void EndWalkAnimation();
    void EndTalkAnimation();
    void EndStandingAnimation();
    void UpdateIdleAnimation();
    void SetDirection(int direction);
    void UpdateRandomAnimation();
    void ResetRandomAnimationTimer();
    bool IsCharacterAnimation() const;
    // The data animation of the running animation shown; empty when none.
    TQuorvellanObject GetCurrentAnimationHandle() const;
    void PreloadOutfitAnimations();
    void UnloadOutfitAnimations();
    void SetUnloadOnOutfitChange(bool unload) { m_unloadOnOutfitChange = unload; }
    void SetCommentSet(const TQuorvellanObject& commentSet);
    // One of the comments for the command, spoken by the character.
    void SayComment(const TQuorvellanObject& command) override;
    void UpdateInterfaces();
    std::vector<TGInterface*> GetInterfaces() const { return m_interfaces; }
    // Every item moves to the other character (none to the character itself).
    void MoveItemsTo(const TQuorvellanObject& other);
    // Walking, or in any state but standing.
    bool IsBusy() const { return m_walkState != 0 && m_walkState != eWalkStateStanding; }
    // The scale at the feet, 0 to 32767 percent while CharacterScale is set, else 100.
    int GetScalePercent() const;
    void UpdateAnimationPosition();
    const std::string& GetWalkingSound() const { return m_walkingSound; }
    bool IsWalkingSoundPlaying() const { return m_walkingSoundPlaying; }
    // On the shown scene.
    bool IsOnScene() const;

    // Walking and following.
    void WalkTo(TPoint destination, bool keepDestinationObject);
    void StopWalking(bool updateIdle) override;
    // Ends the walk at its destination at once, turned to the destination object, without
    // the interaction that waited for the arrival.
    void FinishWalking();
    void UpdateWalking();
    void UpdateFollow();
    // The walk to the target for an interaction; the event (when given, else the game's
    // interaction state) keeps what to do on arrival.
    void WalkToCharacter(TExecutingCharacter& target, const TObjectEvent* event) override;
    bool IsNearCharacter(const TGCharacter& other, bool useReach) const;
    void TurnToObject(const TQuorvellanObject& object);
    void PlaceOnScene(const TQuorvellanObject& scene, TPoint point, int direction);
    void SetWaySystem(const TQuorvellanObject& waySystem, bool rebuildScale);
    void BuildScaleTable(int rows);
    // Moves the character's timers on by the time spent in a menu.
    void ResumeTimers();
    void StartWalkingSound();
    // The pan follows the character across the game's width from the view's left edge at
    // scrollX: -100 at the left, 100 at the right, whatever docked interfaces take of the
    // view. The volume is the scale percent.
    int GetWalkingSoundPan(int scrollX) const;
    int GetWalkingSoundVolume() const;
    void StopWalkingSound();
    void SetWalkingSound(const std::string& path);

    int32_t GetWalkState() const { return m_walkState; }
    int32_t GetDirectionIndex() const { return m_directionIndex; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetFollowTarget(TGCharacter* target) { m_followTarget = target; }
    TGCharacter* GetFollowTarget() const { return m_followTarget; }
    void SetFollowReach(int32_t reach) { m_followReach = reach; }
    void RestartFollowTimer() { m_followRetargetTimer.Restart(); }
    double GetExactX() const { return m_exactX; }
    double GetExactY() const { return m_exactY; }
    // Sets the position without any reaction (the field handler's part).
    void TakePosition(TPoint position);
    const TWaySystem& GetWayPlanner() const { return m_wayPlanner; }
    bool HasWalkableBorder() const { return m_hasWalkableBorder; }
    const std::vector<TQuorvellanObject>& GetActionAreas() const { return m_actionAreas; }
    const std::vector<TCharacterComment>& GetComments() const { return m_comments; }
    const std::vector<int32_t>& GetWalkDirections() const { return m_walkDirections; }
    const std::vector<TTAnimation>& GetWalkAnimations() const { return m_walkAnimations; }
    const std::vector<TTAnimation>& GetTalkAnimations() const { return m_talkAnimations; }
    const std::vector<TTAnimation>& GetStandingAnimations() const {
        return m_standingAnimations;
    }
    const TQuorvellanObject& GetCurrentOutfit() const { return m_currentOutfit; }

protected:
    TQuorvellanObject GameObjectHandle() const { return GameObject(); }
    // The runtime object of the character, else the current character's.
    TGCharacter* FindRuntimeCharacterOrCurrent(const TQuorvellanObject& character) const;

private:
    void PlayFromList(const std::vector<TTAnimation>& animations, int animState);
    void PlayRandomAnimation();
    void FillOutfitLists();
    void ClearOutfitLists();
    void StartAreaActions(const TQuorvellanObject& area, int executionType) const;
    void UpdateActionAreas();
    void EnterAreasAt(TPoint point);
    void ArriveAt(const TQuorvellanObject& destinationObject);
    bool PlanWalk(TPoint& destination);
    void RebuildItemButtons();
    static bool NamesFile(const std::string& path);
    // trunc(1.5 x the scaled width of the current frame), else 50.
    int32_t NearDistance() const;

    std::vector<TGInterface*> m_interfaces;
    double m_exactX = 0.0;
    double m_exactY = 0.0;
    int32_t m_walkState = eWalkStateStanding;
    int32_t m_directionIndex = -1;
    std::vector<int32_t> m_walkDirections;
    std::vector<TTAnimation> m_walkAnimations;
    std::vector<int32_t> m_talkDirections;
    std::vector<TTAnimation> m_talkAnimations;
    std::vector<int32_t> m_standingDirections;
    std::vector<TTAnimation> m_standingAnimations;
    TStopWatch m_walkTimer;
    // The walk was planned anew by a load and has not made its first step yet.
    bool m_resumedWalk = false;
    float m_speed = 350.0f;
    std::string m_walkingSound;
    bool m_hasWalkingSound = false;
    bool m_walkingSoundPlaying = false;
    TWaySystem m_wayPlanner;
    TQuorvellanObject m_currentOutfit;
    bool m_unloadOnOutfitChange = true;
    TStopWatch m_randomTimer;
    int32_t m_randomDelay = 0;
    TGCharacter* m_followTarget = nullptr;
    int32_t m_followReach = 0;
    // Each follower's own: one follower standing in reach must not hold back another's
    // re-targeting.
    TStopWatch m_followRetargetTimer;
    std::vector<TCharacterComment> m_comments;
    bool m_hasWalkableBorder = false;
    // The data objects of the action areas the character stands in.
    std::vector<TQuorvellanObject> m_actionAreas;
};
