// The idle handler called directly, with a real GLUT window to post redisplays to.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/view_state.h"
#include "sim/idle.h"
#include "sim/step.h"
#include "tests/support/seeded_scene_test.h"

using IdleTest = SeededSceneTest;

TEST_F(IdleTest, PausedIdleLeavesEveryRecordAndPostsOneRedisplay)
{
    view.running = false;
    const std::vector<Particle> before = records;
    // Events already queued are drained and the count set to zero here, so the 1 expected below
    // comes from this one idle call.
    startCountingDisplays();
    onIdle();
    glutMainLoopEvent();
    EXPECT_EQ(countedDisplays(), 1);
    EXPECT_EQ(std::memcmp(before.data(), records.data(), sizeof(Particle) * kParticleCount), 0);

    view.running = true;
    onIdle();
    glutMainLoopEvent();
    // The count runs on from the paused half, so 2 means the running call posted exactly one
    // redisplay of its own.
    EXPECT_EQ(countedDisplays(), 2);
    EXPECT_NE(std::memcmp(before.data(), records.data(), sizeof(Particle) * kParticleCount), 0);
}

TEST_F(IdleTest, RunningIdleTicksExactlyAsStepParticleInIndexOrder)
{
    // Copied before any tick, so both sets start from the same bits; one tick too many or too few
    // in onIdle would show.
    std::vector<Particle> expected = records;
    for (int tick = 0; tick < 5; ++tick) {
        for (int i = 0; i < kParticleCount; ++i)
            stepParticle(expected.data(), kParticleCount, i);
    }
    for (int tick = 0; tick < 5; ++tick)
        onIdle();
    EXPECT_EQ(std::memcmp(expected.data(), records.data(), sizeof(Particle) * kParticleCount), 0);
}
