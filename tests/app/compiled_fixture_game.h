#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/files/composed_file.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "support/fixture_game.h"
#include "support/temp_directory.h"

// The fixture's project file compiled into a container of that name in the directory: the
// document is the last entry, compressed and enciphered; the pictures stay plain files.
inline void WriteCompiledFixtureGame(const TTempDirectory& dir, const std::string& name) {
    TComposedFile container;
    container.Setup(-1, eContainerMain, true);
    std::string ignored;
    container.AddFile(dir.File("gfx/hall.png"), 0, false, ignored);
    std::string document = FixtureGame::Xml();
    TMemoryBuffer text;
    text.AppendBytes(document.data(), document.size());
    container.AddMemoryBuffer(text, "game.xml", eEntryCompressed | eEntryEnciphered, ignored);
    ASSERT_TRUE(container.Write(dir.File(name), kGameKeyString));
}
