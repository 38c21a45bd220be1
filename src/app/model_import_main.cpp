#include "base/address_sanitizer.h"
#include "graphics/models/model_import_child.h"
#include "graphics/models/model_import_protocol.h"

#if defined(QV_ADDRESS_SANITIZER)
// The address space of a build with AddressSanitizer holds the sanitizer's shadow, so the
// helper cannot bound it; the sanitizer bounds the memory the import takes instead.
static_assert(ModelImport::kMemoryMiB == 2048, "the sanitizer's bound below is the import's");
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=2048:allocator_may_return_null=1";
}
#endif

// The player's model import helper: imports one model file in a process of its own.
int main(int argc, char** argv) { return RunModelImportChild(argc, argv); }
