/*
 * Checks that MakeTempFilePath keeps arbitrary names inside the private directory and that
 * DeleteTempFiles removes the files it has handed out paths for.
 */
#include "model/files/temp_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temp_directory.h"

namespace {

TEST(TempFilesTest, NamesStayInsideThePrivateDirectory) {
    std::string directory = TempDirectory::PrivatePath();
    ASSERT_FALSE(directory.empty());
    // Only the part after the last slash or backslash counts, in the extension too, so x/y gives
    // y. Dots that make up a whole part become underscores, and an empty extension adds no dot.
    struct Case {
        const char* name;
        const char* extension;
        const char* fileName;
    } cases[] = {
        {"zrm_savepic3", "png", "zrm_savepic3.png"},
        {"eqm", "vid", "eqm.vid"},
        {"../../etc/passwd", "", "passwd"},
        {"..", "..", "__.__"},
        {"a\\b", "x/y", "b.y"},
        {"", "", "unnamed"},
    };
    for (const Case& c : cases) {
        std::string path = MakeTempFilePath(c.name, c.extension);
        EXPECT_EQ(path, directory + "/" + c.fileName) << c.name;
    }
}

TEST(TempFilesTest, DeletingForgetsEveryFileMadeSoFar) {
    std::string first = MakeTempFilePath("first", "tmp");
    std::string second = MakeTempFilePath("second", "tmp");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // deletion.
    std::ofstream(first) << "1";
    std::ofstream(second) << "2";
    DeleteTempFiles();
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
    std::ofstream(first) << "made again, not listed";
    DeleteTempFiles();
    EXPECT_TRUE(std::filesystem::exists(first));
}

}  // namespace
