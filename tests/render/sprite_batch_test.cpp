// The batched sprites against the call-for-call reference, drawn by real GL
// (Mesa) and compared pixel by pixel.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/view_state.h"
#include "render/frame.h"
#include "render/frame_testing.h"
#include "render/sprite_batch.h"
#include "sim/particles_testing.h"
#include "sim/step.h"
#include "tests/support/gl_window.h"
#include "tests/support/image_compare.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class SpriteBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startFreshScene(kWidth, kHeight);
        set = movingLayout();
        particles = set.data();
    }
    void TearDown() override
    {
        endScene();
        useHiddenParticles();
    }

    // The program's first layout after some ticks: every sprite has its own
    // mass and velocity, and some show red.
    static std::vector<Particle> movingLayout()
    {
        std::vector<Particle> layout(kParticleCount);
        particles = layout.data();
        resetRandomGenerator();
        seedAllParticles();
        for (int tick = 0; tick < 60; ++tick)
            tickParticles(layout.data(), kParticleCount);
        return layout;
    }

    std::vector<GLubyte> frameFromBlack(SpriteDrawing drawing)
    {
        onReshape(kWidth, kHeight);
        drawFrame(drawing);
        return frontImage();
    }

    std::vector<Particle> set;
};

struct Scene {
    float rotationX, rotationY;
    bool box, fog;
};

// Rounding may move a sprite's edge across the odd pixel centre, no more: at
// most 0.1 % of the pixels, none of them next to more than two others.
bool sameSpritePicture(const ImageDifference& difference, int pixels)
{
    return difference.differingPixels * 1000 <= pixels && difference.largestCluster <= 3;
}

const Scene kScenes[] = {
    {0.0f, 0.0f, false, false},     {20.0f, 30.0f, true, false}, {-75.5f, 410.0f, false, true},
    {1000.0f, -725.5f, true, true}, {90.0f, 0.0f, false, false}, {-180.0f, 270.0f, true, false},
};

}  // namespace

TEST_F(SpriteBatchTest, BatchedSpritesMatchTheCallForCallReference)
{
    int sceneIndex = 0;
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(sceneIndex++);
        view.rotationX = scene.rotationX;
        view.rotationY = scene.rotationY;
        view.showBox = scene.box;
        view.fogOn = scene.fog;
        const std::vector<GLubyte> reference = frameFromBlack(SpriteDrawing::kOneByOne);
        ASSERT_GT(litPixels(reference), 1000) << "the scene shows many sprites";
        const ImageDifference difference =
            compareImages(reference, frameFromBlack(SpriteDrawing::kBatched), kWidth, kHeight);
        EXPECT_TRUE(sameSpritePicture(difference, kWidth * kHeight))
            << difference.differingPixels << " pixels differ, in groups of up to "
            << difference.largestCluster;
    }
}

// The comparison must see a real change, however small: one sprite a pixel
// off, or one sprite in another colour.
TEST_F(SpriteBatchTest, ComparisonCatchesOneSpriteMovedOrRecoloured)
{
    // The nearest heavy particle, so that its sprite is large and on top.
    int chosen = -1;
    for (int i = 0; i < kParticleCount; ++i) {
        if (set[i].mass > 0.6f && std::fabs(set[i].x) < 0.5f && std::fabs(set[i].y) < 0.5f &&
            (chosen < 0 || set[i].z > set[chosen].z))
            chosen = i;
    }
    ASSERT_GE(chosen, 0);
    const std::vector<GLubyte> reference = frameFromBlack(SpriteDrawing::kOneByOne);
    const Particle original = set[chosen];
    const double eyeDistance = kCameraDistance - original.z;
    const float onePixel = static_cast<float>(2.0 * eyeDistance * std::tan(22.5 * M_PI / 180.0) / kHeight);

    set[chosen].x = original.x + onePixel;
    const ImageDifference moved =
        compareImages(reference, frameFromBlack(SpriteDrawing::kBatched), kWidth, kHeight);
    EXPECT_FALSE(sameSpritePicture(moved, kWidth * kHeight)) << moved.largestCluster;

    set[chosen] = original;
    set[chosen].vx = set[chosen].vy = set[chosen].vz = 0.01f;  // full red
    const ImageDifference recoloured =
        compareImages(reference, frameFromBlack(SpriteDrawing::kBatched), kWidth, kHeight);
    EXPECT_FALSE(sameSpritePicture(recoloured, kWidth * kHeight)) << recoloured.largestCluster;

    set[chosen] = original;
    EXPECT_TRUE(
        sameSpritePicture(compareImages(reference, frameFromBlack(SpriteDrawing::kBatched), kWidth, kHeight),
                          kWidth * kHeight));
}

TEST(SpriteBatch, BillboardAxesAreTheInverseSceneRotation)
{
    // Turned by Rx(a) Ry(b), the axes must land on the screen's x and y.
    for (const auto& angles : {std::pair<float, float>{0.0f, 0.0f}, {20.0f, 30.0f}, {1000.0f, -725.5f}}) {
        const BillboardAxes axes = billboardAxes(angles.first, angles.second);
        const double a = angles.first * M_PI / 180.0, b = angles.second * M_PI / 180.0;
        auto turned = [&](double x, double y, double z, double out[3]) {
            const double x1 = std::cos(b) * x + std::sin(b) * z, z1 = -std::sin(b) * x + std::cos(b) * z;
            out[0] = x1;
            out[1] = std::cos(a) * y - std::sin(a) * z1;
            out[2] = std::sin(a) * y + std::cos(a) * z1;
        };
        double right[3], up[3];
        turned(axes.rightX, axes.rightY, axes.rightZ, right);
        turned(axes.upX, axes.upY, axes.upZ, up);
        const double expectedRight[3] = {1, 0, 0}, expectedUp[3] = {0, 1, 0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(right[i], expectedRight[i], 1e-6) << angles.first;
            EXPECT_NEAR(up[i], expectedUp[i], 1e-6) << angles.first;
        }
    }
}
