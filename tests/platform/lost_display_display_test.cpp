#include "platform/lost_display.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temp_directory.h"
#include "support/own_x_server.h"
#include "support/temp_directory.h"
#include "support/xlib.h"

namespace {

// A display that goes away ends the process at once, without the exit handlers that would
// remove the private temporary directory: the end removes it first. The process that loses
// its display is a child of the test, which tells when it holds the directory and the
// connection.
TEST(LostDisplayTest, TheEndRemovesThePrivateTemporaryDirectory) {
    TOwnXServer server;
    ASSERT_FALSE(server.Name().empty());
    TTempDirectory temporary;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        setenv("TMPDIR", temporary.Path().c_str(), 1);
        const std::string made = TempDirectory::PrivatePath();
        std::ofstream(made + "/thumbnail.png") << "picture";
        LostDisplay::EndProcessOnLoss();
        Display* display = XOpenDisplay(server.Name().c_str());
        if (made.empty() || !display) _exit(2);
        if (write(ready[1], "r", 1) != 1) _exit(3);
        for (;;) {
            XSync(display, False);
            usleep(10000);
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_FALSE(std::filesystem::is_empty(temporary.Path()));
    server.End();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
}

}  // namespace
