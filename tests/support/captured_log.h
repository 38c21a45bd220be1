#pragma once

#include "support/log_capture.h"

// The log capture at the info threshold by default: each line as "Error: message",
// "Warning: message" or "message".
class TCapturedLog : public TLogCapture {
public:
    explicit TCapturedLog(int threshold = eLogInfo) : TLogCapture(threshold) {}
};
