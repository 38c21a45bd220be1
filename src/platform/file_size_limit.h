#pragma once

// A file-size limit (ulimit -f, a quota) would end the process with SIGXFSZ in the middle of
// a write, the running game with it. With the signal ignored the write fails with EFBIG,
// like one to a full disk, and the writer reports it. Called once, early at start-up.
void TreatFileSizeLimitAsFailedWrite();
