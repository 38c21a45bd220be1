#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class TQuorvellanObject;
class TTable;
class TXMLFileReader;

// Reads the element of one table from a project, game or savegame document into the table.
//
// A check reads every object element that the read would read, with the same rules, into
// objects of no database instead, and leaves the table as it is: a document that passes
// the check reads without a failure.
class TTableReader {
public:
    TTableReader(TTable& table, TXMLFileReader& reader, bool checkOnly);
    ~TTableReader();
    TTableReader(const TTableReader&) = delete;
    TTableReader& operator=(const TTableReader&) = delete;

    // The reader stands on the element before the table's. Nothing is read, and the reader
    // does not move, when the kind and version of the file do not hold the table. Otherwise
    // the reader moves on to the table's element; with firstLoad a table that the first
    // loading step does not read is passed over there. False, with the reading problem
    // message, when the element is not the table's or an object fails to read.
    //
    // Project and game files: every child is a new object, in ascending id order, and gets
    // the structure's after-read callback. Savegames: children of another name are passed
    // over; a child names an object by its id and is read over it; a table stored only in
    // savegames (emptied before) gets it as a new object, any other table passes over a child
    // whose object does not exist; an active object whose saved-object link points into its
    // own table is removed.
    //
    // A quit request stops the read of a project or game file between two objects, so that
    // a large game does not hold the player for the rest of its read; a savegame is read
    // whole, as a half-read one would leave the running game half-changed, and so is the
    // first loading step's few tables, which the start-up needs to go on to the next read.
    bool Read(bool firstLoad);

private:
    // An attribute of the cursor's element as an int; nothing when absent or empty.
    std::optional<int32_t> OptionalInt(int32_t id) const;
    bool IsStoppedByQuit() const;
    bool ReadChild();
    bool ReadNewObject();
    bool ReadOverObject(TQuorvellanObject& object);
    void RemoveIfSavedInItself(TQuorvellanObject& object);

    TTable& m_table;
    TXMLFileReader& m_reader;
    bool m_checkOnly;
    // The table new objects go into: the table read, or a table of no database for a check.
    TTable* m_target;
    std::unique_ptr<TTable> m_scratch;
};
