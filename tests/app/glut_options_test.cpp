// Whether a screen-saver start covers the screen is decided before GLUT starts,
// from the options GLUT will take out of the line: each line here goes through
// GLUT's own initialisation too, in a child process, and the two must agree.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/run_mode.h"

namespace {

// How many arguments GLUT leaves of `arguments`, counted by GLUT itself; -1
// when its initialisation fails.
int argumentsGlutLeaves(std::vector<std::string> arguments)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int count = static_cast<int>(arguments.size());
        glutInit(&count, argv.data());
        _exit(count);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) < 100 ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CoversScreen, AsGlutLeavesTheLine)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "needs an X display";
    const std::vector<std::vector<std::string>> lines = {
        {"nimbral", "-sync"},
        {"nimbral", "-s"},
        {"nimbral", "/s"},
        {"nimbral", "-sync", "-iconic", "-gldebug", "-direct"},
        {"nimbral", "-sync", "-indirect"},
        {"nimbral", "-sync", "-geometry", "10x10"},
        {"nimbral", "-sync", "-display", display},
        {"nimbral", "-s", "-display", display},
        {"nimbral", "-sync", "-geometry", "-sync"},
        {"nimbral", "-sync", "-Sync"},
        {"nimbral", "-sync", "--sync"},
        {"nimbral", "-sync", "-sync"},
        {"nimbral", "-sync", ""},
    };
    for (const std::vector<std::string>& line : lines) {
        std::string shown;
        for (const std::string& argument : line)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        const int left = argumentsGlutLeaves(line);
        ASSERT_GE(left, 1);
        EXPECT_EQ(coversScreenFor(RunMode::kScreenSaver, line), left > 1);
    }
    EXPECT_FALSE(coversScreenFor(RunMode::kWindowed, {"nimbral", "--fps"}));
    EXPECT_FALSE(coversScreenFor(RunMode::kHostWindow, {"nimbral", "-root"}));
}
