#pragma once

#include <cstdint>
#include <string>

#include "model/database/quorvellan.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"

// The database as the text of a project (or savegame) document.
inline std::string SaveText(TQuorvellan& database, bool saveGame = false) {
    TXMLFileWriter writer;
    writer.OpenForWrite("saved.xml");
    if (!database.Save(saveGame, writer, {}))
        return "(not saved)";
    return std::string(writer.GetText());
}

// Reads a document text into the database with every table.
inline bool ReadText(TQuorvellan& database, const std::string& text, bool saveGame = false,
                     int32_t* version = nullptr) {
    TXMLFileReader reader;
    reader.SetRequestedPath("read.xml");
    return reader.LoadFromText(text, "read.xml") &&
           database.Serialize(saveGame, reader, version, false, false, nullptr, {});
}

// The text with its first occurrence of a part replaced; the test fails when it has none.
inline std::string Replaced(std::string text, const std::string& part,
                            const std::string& replacement) {
    size_t at = text.find(part);
    if (at == std::string::npos)
        return "(no \"" + part + "\" in the text)";
    return text.replace(at, part.size(), replacement);
}

// The text with every occurrence of a part replaced.
inline std::string ReplacedAll(std::string text, const std::string& part,
                               const std::string& replacement) {
    for (size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + replacement.size())) {
        text.replace(at, part.size(), replacement);
    }
    return text;
}

// An element renamed: every start and end tag of the name.
inline std::string Renamed(const std::string& text, const std::string& name,
                           const std::string& newName) {
    return ReplacedAll(ReplacedAll(text, "<" + name + " ", "<" + newName + " "), "</" + name + ">",
                       "</" + newName + ">");
}
