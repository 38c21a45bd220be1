/*
 * Keeps one process-wide value, 0 until the first Set.
 */
#include "app/shell/long_press_time.h"

namespace LongPressTime {
namespace {

int g_milliseconds = 0;

}  // namespace

void Set(int milliseconds) { g_milliseconds = milliseconds; }

int Get() { return g_milliseconds; }

}  // namespace LongPressTime
