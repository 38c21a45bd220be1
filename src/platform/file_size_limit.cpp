/*
 * Ignores SIGXFSZ process-wide, a setting that child processes inherit through exec.
 */
#include "platform/file_size_limit.h"

#include <csignal>

void TreatFileSizeLimitAsFailedWrite() { std::signal(SIGXFSZ, SIG_IGN); }
