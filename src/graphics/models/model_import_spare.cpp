/*
 * Hands out helper processes and keeps one more started for the next call. The helper's path is
 * one static string for the whole process, filled in at its first use.
 */
#include "graphics/models/model_import_spare.h"

#include <unistd.h>

#include "graphics/models/model_import_protocol.h"
#include "platform/user_directories.h"

namespace {

std::string& HelperPath() {
    static std::string path;
    return path;
}

}  // namespace

std::unique_ptr<TChildProcess> TModelImportSpare::Take() {
    int status = 0;
    std::unique_ptr<TChildProcess> helper = std::move(m_spare);
    // A spare that has ended, or runs another program than the one set now, is replaced by a
    // helper started on the spot.
    if (!helper || m_program != GetHelper() || helper->HasEnded(status)) helper = StartHelper();
    m_program = GetHelper();
    // After a failed start no spare is tried.
    m_spare = helper ? StartHelper() : nullptr;
    return helper;
}

std::unique_ptr<TChildProcess> TModelImportSpare::StartHelper() {
    auto helper = std::make_unique<TChildProcess>();
    if (!helper->Start(GetHelper(), {std::to_string(getpid())})) return nullptr;
    return helper;
}

const std::string& TModelImportSpare::GetHelper() {
    if (HelperPath().empty()) {
        HelperPath() = UserDirectories::ProgramDirectory() + "/" + ModelImport::kHelperName;
    }
    return HelperPath();
}

void TModelImportSpare::SetHelper(const std::string& path) { HelperPath() = path; }
