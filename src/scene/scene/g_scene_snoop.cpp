/*
 * Fades the snoop display in and out. SetSnoopMode sets start, target, duration and state, and
 * UpdateSnoopFade, called repeatedly, moves the value along the timer and settles the state once
 * the target is reached.
 */
#include "scene/managed_object/managed_object.h"
#include "scene/scene/g_scene.h"

namespace {

constexpr int kSnoopOff = 0;
constexpr int kSnoopFadingIn = 1;
constexpr int kSnoopOn = 2;
constexpr int kSnoopFadingOut = 3;

}  // namespace

// A fade reversed half-way starts from where the other one stood and takes the matching
// part of the requested time.
void TGScene::SetSnoopMode(bool on, int durationMs) {
    const int32_t elapsed = m_snoopTimer.GetElapsed();
    const bool halfWay = m_snoopDuration > 0 && elapsed < m_snoopDuration;
    const float done = halfWay ? float(elapsed) / float(m_snoopDuration) : 0.0f;
    if (on) {
        // Asking again while it is on or fading in must not restart the fade.
        if (m_snoopState != kSnoopOff && m_snoopState != kSnoopFadingOut) return;
        m_snoopStart = 0.0f;
        m_snoopTarget = 1.0f;
        m_snoopDuration = durationMs;
        if (m_snoopState == kSnoopFadingOut && halfWay) {
            // With 400 of 1000 ms faded out the value stands at 0.6, so the way back starts there
            // and takes 0.4 of the requested time.
            m_snoopStart = 1.0f - done;
            m_snoopDuration = int32_t(done * float(durationMs));
        }
        m_snoopState = kSnoopFadingIn;
        m_snoopTimer.Restart();
        // Shown from the start of the fade in, but hidden only after the fade out has ended.
        for (TManagedObject* object : GetDrawList()) object->ShowSnoopAnimation(true);
        return;
    }
    if (m_snoopState != kSnoopFadingIn && m_snoopState != kSnoopOn) return;
    m_snoopStart = 1.0f;
    m_snoopTarget = 0.0f;
    m_snoopDuration = durationMs;
    if (m_snoopState == kSnoopFadingIn && halfWay) {
        m_snoopStart = done;
        m_snoopDuration = int32_t(done * float(durationMs));
    }
    m_snoopState = kSnoopFadingOut;
    m_snoopTimer.Restart();
}

void TGScene::UpdateSnoopFade() {
    if (m_snoopValue != m_snoopTarget) {
        const int32_t elapsed = m_snoopTimer.GetElapsed();
        if (m_snoopDuration > 0 && elapsed < m_snoopDuration) {
            m_snoopValue = m_snoopStart + (float(elapsed) / float(m_snoopDuration)) *
                                              (m_snoopTarget - m_snoopStart);
        } else {
            m_snoopValue = m_snoopTarget;
        }
        // The state changes on the next call, so the target value is held for one update first.
        return;
    }
    if (m_snoopState == kSnoopFadingOut) {
        for (TManagedObject* object : GetDrawList()) object->ShowSnoopAnimation(false);
        m_snoopState = kSnoopOff;
    } else if (m_snoopState == kSnoopFadingIn) {
        m_snoopState = kSnoopOn;
    }
}
