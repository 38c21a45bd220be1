/*
 * Keeps one process-wide flag behind a setter and a getter, and frees the shared XML state.
 */
#include "model/database/data_model.h"

#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_names.h"

namespace {

bool g_skipLastModified = false;

}  // namespace

void SetSkipLastModified(bool skip) {
    g_skipLastModified = skip;
}

bool IsSkipLastModified() {
    return g_skipLastModified;
}

void ShutdownDataModel() {
    FreeXMLNames();
    CleanupXMLParser();
}
