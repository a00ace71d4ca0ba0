// A fixture for tests that call the handlers directly: a fresh scene in the
// real test window, with the first layout of every run as `particles`.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gl_window.h"

class SeededSceneTest : public ::testing::Test {
protected:
    // Seeded again after the fresh start, which puts the generator back: a
    // reseed then draws the generator's next layout, as in a run.
    void SetUp() override
    {
        startFreshScene(320, 240);
        useSeededParticles();
    }
    void TearDown() override { endScene(); }
    std::vector<Particle>& records = useSeededParticles();
};
