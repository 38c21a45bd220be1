#pragma once

#include <cstdint>
#include <string>

// Message types of signals.
enum TSignalType : int32_t {
    // Loading progress of the database: value1 is the 1-based number of the table about to
    // be read, value2 the number of tables.
    eSignalLoadProgress = 0x100,
    // From a scene transition to the master control: update the game one step, draw its
    // frame without beginning or ending it, draw the interfaces.
    eSignalUpdateGame = 0x1011,
    eSignalDrawInterfaces = 0x2001,
    eSignalDrawFrame = 0x2002,
    // To the sound system: advance its fades; value1 1 ends the current fade phase at once.
    eSignalUpdateFade = 4112,
};

// The record a signal carries, also used for the reply.
struct TSignalMessage {
    int32_t type = 0;
    std::string text;
    std::string path;
    int32_t value1 = -1;
    int32_t value2 = -1;
    int32_t value3 = -1;
    int32_t value4 = -1;
};

// Receives signals: requests from parts of the program that run their own loops (the
// database loader, scene transitions, the sound system) to the part that owns the frame.
class TSignalSlot {
public:
    virtual ~TSignalSlot() = default;
    virtual void OnSignal(const TSignalMessage& message, TSignalMessage& reply) = 0;
};
