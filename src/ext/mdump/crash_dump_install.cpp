#include "ext/mdump/crash_dump_writer.h"

// Built before main runs, so a crash anywhere in the start-up leaves a report.
static TCrashDumpWriter g_crashDumpWriter("qvplayer");
