#pragma once

// The debug console's trace switches: one process-wide bit set. While a bit is set, the
// running animations, the running actions or the pictures log what they do.
enum TTraceFlag : int {
    eTraceAnimations = 1,
    eTraceActions = 2,
    eTracePictures = 4,
};

class TTraceFlags {
public:
    static bool IsOn(int flag);
    static void Set(int flags);
    static void Clear(int flags);
};
