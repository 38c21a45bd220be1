#pragma once

#include <string>

#include "model/files/file.h"

// A file of the game's data: it knows the data version stored in the file being read, the
// data version the program writes, whether it is a savegame, and the document's path. The
// XML reader and writer derive from it.
class TZekFile : public TFile {
public:
    TZekFile() = default;
    ~TZekFile() override = default;

    void SetVersions(int fileVersion, int programVersion) {
        m_fileVersion = fileVersion;
        m_programVersion = programVersion;
    }
    int GetFileVersion() const { return m_fileVersion; }
    int GetProgramVersion() const { return m_programVersion; }

    void SetSaveGame(bool isSaveGame) { m_isSaveGame = isSaveGame; }
    bool IsSaveGame() const { return m_isSaveGame; }

    void SetDocumentPath(const std::string& path) { m_documentPath = path; }
    const std::string& GetDocumentPath() const { return m_documentPath; }

    // Whether something that exists from version since up to (not including) until, or on
    // when until is -1, exists in this file: the program's version while writing, the
    // file's otherwise.
    bool IsInVersionRange(int since, int until) const;

protected:
    // A file whose text is built in memory (the XML writer) counts as being written.
    void SetWritingInMemory(bool writing) { m_writingInMemory = writing; }

private:
    int m_fileVersion = -1;
    int m_programVersion = -1;
    bool m_isSaveGame = false;
    bool m_writingInMemory = false;
    std::string m_documentPath;
};
