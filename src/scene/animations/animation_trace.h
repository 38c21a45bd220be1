#pragma once

#include "base/log.h"
#include "base/trace_flags.h"
#include "scene/animations/g_animation.h"

// What the running animations do is logged only while the debug console traces them.
inline bool IsAnimationTraceOn() { return TTraceFlags::IsOn(eTraceAnimations); }

template <typename... Args>
void LogAnimationTrace(const char* format, const Args&... args) {
    if (IsAnimationTraceOn()) LogInfo(format, args...);
}

// "name" (active id, data id) of one instance.
inline void LogAnimationLine(const TGAnimation& animation) {
    LogAnimationTrace("\"%s\" (active id: %d, data id: %d)", animation.GetName(),
                      animation.GetId().objectId, animation.GetDataAnimation().GetId().objectId);
}
