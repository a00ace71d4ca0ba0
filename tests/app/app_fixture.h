// The real executable as a process on the test's X server.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/x11_probe.h"

inline const std::string kProgram = NIMBRAL_EXECUTABLE;
inline const std::string kTitle = "Nimbral!";
inline const std::string kCaption = "OpenGL Nimbral ScreenSaver";

// Each test gets its own runtime folder, so its lock is its own.
class AppTest : public ::testing::Test {
public:
    AppTest() { children_.reserve(32); }  // references to children stay valid

protected:
    void TearDown() override
    {
        for (ChildProcess& child : children_)
            stopProcess(child);
    }
    ChildProcess& start(const std::vector<std::string>& arguments,
                        std::vector<std::string> environment = {})
    {
        environment.insert(environment.begin(), "XDG_RUNTIME_DIR=" + runtime_);
        children_.push_back(startProcess(kProgram, arguments, environment));
        return children_.back();
    }
    int screenWidth() { return DisplayWidth(testDisplay(), DefaultScreen(testDisplay())); }
    int screenHeight() { return DisplayHeight(testDisplay(), DefaultScreen(testDisplay())); }

    std::string runtime_ = makePrivateFolder();
    std::vector<ChildProcess> children_;
};

// Lets the trails fade, so that a paused picture stands still, and grabs it.
inline ScreenImage settledPicture(Window window)
{
    pause(2.0);
    return grabWindow(window);
}

inline void pointInto(Window window)
{
    const Geometry geometry = windowGeometry(window);
    movePointer(geometry.x + geometry.width / 2, geometry.y + geometry.height / 2);
}
