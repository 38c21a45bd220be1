#include <string>

#include <gtest/gtest.h>

#include "model/database/table_name_index.h"

namespace {

// More names than the first table holds, so that they are also found after it grew; a name
// that is the start of another, or differs in case, is another name.
TEST(TableNameIndexTest, FindsEveryNameItWasGivenAndNoOther) {
    TTableNameIndex index;
    for (int32_t id = 0; id < 100; ++id) index.Set("Table" + std::to_string(id), id);
    index.Set("Table7", 700);
    for (int32_t id = 0; id < 100; ++id) {
        int32_t found = -1;
        ASSERT_TRUE(index.Find("Table" + std::to_string(id), found)) << id;
        EXPECT_EQ(found, id == 7 ? 700 : id);
    }
    int32_t found = -1;
    for (const char* other : {"Table", "Table100", "table1", "", "Table1 "}) {
        EXPECT_FALSE(index.Find(other, found)) << other;
    }
    EXPECT_FALSE(TTableNameIndex().Find("Table1", found));
}

}  // namespace
