#include <algorithm>

#include "base/saturated_int.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/g_character.h"
#include "scene/menu_pause/menu_pause_timer.h"

// The fade's remainder goes into the fields a savegame of this version reads back, and into
// the older ones too: a loaded game then goes on with the fade where it was.
void TGCharacter::StoreState() {
    if (m_followTarget) {
        SetLink(CharacterFollowCharacter, *m_followTarget, false);
    } else {
        ClearLink(CharacterFollowCharacter, false);
    }
    SetInt(CharacterFollowReachDistance, m_followReach, eWriteQuiet);
    SetPoint(CharacterPosition, m_position, eWriteQuiet);
    const int32_t alpha = TruncateToInt32(m_alpha * 100.0f);
    const int32_t target = TruncateToInt32(m_fadeTargetAlpha * 100.0f);
    int32_t elapsed = m_fadeTimer.GetElapsed();
    if (IsMenuScene()) elapsed -= MenuPauseTimer().GetElapsed();
    const int32_t left = std::max(0, SaturatedSub(m_fadeDuration, std::max(elapsed, 0)));
    SetInt(CharacterAlpha, alpha, eWriteQuiet);
    SetInt(CharacterDestAlpha, target, eWriteQuiet);
    SetInt(CharacterTimeToDestAlpha, left, eWriteQuiet);
    SetInt(CharacterVisibility, alpha, eWriteQuiet);
    SetInt(CharacterDestVisibility, target, eWriteQuiet);
    SetInt(CharacterTimeToDestVisibility, left, eWriteQuiet);
}

void TGCharacter::RestoreState() {
    m_rebuildCounter = 0;
    const TQuorvellanObject outfit = GetLink(CharacterCurrentOutfit);
    if (outfit == m_currentOutfit || (outfit.IsEmpty() && m_currentOutfit.IsEmpty())) {
        m_directionIndex = ChooseDirectionIndex(GetInt(CharacterDirection), 0);
        ReattachRunningAnimations();
    } else {
        // The animations the savegame keeps for the character come back in the other outfit
        // too, with the state they were in.
        const int32_t animState = GetInt(CharacterAnimState);
        SetOutfit(outfit);
        ReattachRunningAnimations();
        if (m_currentAnimation) SetInt(CharacterAnimState, animState, eWriteQuiet);
    }
    SetCommentSet(GetLink(CharacterCurrentCommentSet));
    m_active = GetBool(CharacterActive);
    TakePosition(GetPoint(CharacterPosition));
    const TQuorvellanObject scene = GetLink(CharacterScene);
    m_hasWalkableBorder = m_wayPlanner.Set(scene.GetLink(SceneCurrentWaySystem));
    // A scene picture without a stored size keeps the rows the table has.
    const int32_t rows = scene.GetSprite(SceneSprite).GetScaledHeight();
    m_wayPlanner.BuildScaleTable(rows > 0 ? rows : m_wayPlanner.GetScaleRowCount());
    m_followTarget = FindRuntimeCharacter(GetLink(CharacterFollowCharacter));
    m_followReach = GetInt(CharacterFollowReachDistance);
    m_walkState = GetInt(CharacterState);
    m_walkingSound = GetPath(CharacterWalkingSound);
    m_hasWalkingSound = NamesFile(m_walkingSound);
    m_walkingSoundPlaying = false;
    if (m_walkState == eWalkStateWalking) {
        WalkTo(GetPoint(CharacterDestination), false);
        m_resumedWalk = m_walkState == eWalkStateWalking;
    }
    m_alpha = float(GetInt(CharacterVisibility)) / 100.0f;
    m_fadeTimer.Restart();
    StartFade(GetInt(CharacterDestVisibility), GetInt(CharacterTimeToDestVisibility));
    RebuildItemButtons();
    ResetRandomAnimationTimer();
}
