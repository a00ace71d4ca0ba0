// Fading only the tiles drawn into lately gives the picture of the fade over
// the whole window, pixel for pixel: real GL (Mesa) in a real window, every
// frame read back as the X server shows it.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "app/view_state.h"
#include "base/frame_rest.h"
#include "controls/controls.h"
#include "render/driver_function.h"
#include "render/frame.h"
#include "render/trails/driver_probe.h"
#include "render/trails/fade_settling.h"
#include "render/trails/fade_tiles.h"
#include "render/trails/trails_testing.h"
#include "sim/idle.h"
#include "sim/step.h"
#include "tests/support/gl_window.h"
#include "tests/support/image_compare.h"
#include "tests/support/program_state.h"
#include "tests/support/seam_guard.h"

namespace {

// A driver that has none of the functions asked for.
DriverFunction noDriverFunction(const char*)
{
    return nullptr;
}

constexpr int kWidth = 400;
constexpr int kHeight = 300;

using Frames = std::vector<std::vector<GLubyte>>;
// Called before each frame with its number, the first one setting the scene.
using Script = std::function<void(int frame)>;

// Fixture for comparisons of two runs. Each test may resize the window, change trail options or
// leave a button pressed, so a fresh 400 by 300 window is opened before it and again after it.
class FadeAreaTest : public ::testing::Test {
protected:
    void SetUp() override { startFreshScene(kWidth, kHeight); }
    void TearDown() override
    {
        resetProgramState();
        endScene();
        openTestWindow(kWidth, kHeight);
        useHiddenParticles();
    }

    // Runs `frames` frames of the script from a fresh start: the idle handler,
    // then the display handler, as GLUT calls them.
    static Frames run(FadeArea area, TrailKeeping keeping, int frames, const Script& script,
                      bool tilePoints = true)
    {
        // The options go in before the state is reset and the first frame is drawn, so the whole
        // run uses one way of fading. Two runs of the same script can then be compared frame by
        // frame.
        TrailOptions options;
        options.area = area;
        options.keeping = keeping;
        options.tilePoints = tilePoints;
        useTrailOptions(options);
        resetProgramState();
        Frames shown;
        for (int frame = 0; frame < frames; ++frame) {
            // The script acts before the handlers, so input or a resize for frame n already shows
            // in picture n.
            script(frame);
            onIdle();
            onDisplay();
            // A window of no height has nothing to read.
            shown.push_back(view.windowHeight > 0 ? frontImage() : std::vector<GLubyte>{});
        }
        return shown;
    }

    // Share of this frame's pixels the fade of the next one still covers.
    static double recentShare()
    {
        // Needs driver findings with a settling count, since both optionals are dereferenced
        // unchecked. Tiles drawn 0 up to that many frames ago count as recent.
        std::vector<int> corners;
        collectRecentTiles(TileAges{0, *driverFindings()->fadesUntilSettled}, corners);
        long long area = 0;
        // Eight ints make one rectangle, as x and y of four corners counter-clockwise from the
        // lower left. Offsets 0 and 1 are left and bottom, 2 is right and 5 is top:
        // 32,32,48,32,48,48,32,48 gives 16 * 16 = 256 pixels.
        for (size_t at = 0; at + 8 <= corners.size(); at += 8)
            area +=
                static_cast<long long>(corners[at + 2] - corners[at]) * (corners[at + 5] - corners[at + 1]);
        return static_cast<double>(area) / (static_cast<double>(view.windowWidth) * view.windowHeight);
    }
};

// Start, drags, the cube on and off, fog on and off, a reseed, a pause and
// resume, resizes: every handler the user can reach, as the controls call them.
void userSession(int frame)
{
    if (frame == 0) {
        openTestWindow(kWidth, kHeight);
        useSeededParticles();
    }
    // The drag takes 40 frames, 3 pixels right and 1 up in each. The last motion, at frame 69, is
    // at 217, 61, and the button is released at 220, 60.
    if (frame == 30)
        onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    if (frame >= 30 && frame < 70)
        onMotion(100 + 3 * (frame - 30), 100 - (frame - 30));
    if (frame == 70)
        onMouse(GLUT_LEFT_BUTTON, GLUT_UP, 220, 60);
    // Both keys 'b' and 'f' have been pressed once between frames 120 and 150, so their effects
    // are also seen together. The pause from 220 to 260 lasts longer than the 21 fades old trails
    // need to settle.
    const struct {
        int frame;
        unsigned char key;
    } keys[] = {{90, 'b'}, {120, 'f'}, {150, 'b'}, {180, 'f'}, {200, 'r'}, {220, ' '}, {260, ' '}};
    for (const auto& press : keys) {
        if (frame == press.frame)
            onKeyboard(press.key, 0, 0);
    }
    // Swapping the sides keeps the pixel count but changes the number of tile columns and rows.
    if (frame == 280)
        openTestWindow(kHeight, kWidth);
    if (frame == 310) {
        onMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);
        onMotion(-500, 700);  // far beyond a turn
    }
    if (frame == 320)
        openTestWindow(kWidth, kHeight);
}

// The last resize is at frame 320, which leaves 20 frames to compare after it.
constexpr int kSessionFrames = 340;

::testing::AssertionResult samePictures(const Frames& reference, const Frames& tiled)
{
    if (reference.size() != tiled.size())
        return ::testing::AssertionFailure() << "frame counts differ";
    for (size_t frame = 0; frame < reference.size(); ++frame) {
        // Equality is exact, with no tolerance; compareImages only supplies numbers for the
        // message. The first differing frame ends the check, since later pictures build on earlier
        // ones.
        if (reference[frame] == tiled[frame])
            continue;
        if (reference[frame].size() != tiled[frame].size())
            return ::testing::AssertionFailure() << "frame " << frame << " differs in size";
        // Three bytes make a pixel. The session changes window size, so the picture is compared as
        // a single row of all its pixels instead of by width and height.
        const int pixels = static_cast<int>(reference[frame].size() / 3);
        const ImageDifference difference = compareImages(reference[frame], tiled[frame], pixels, 1);
        return ::testing::AssertionFailure() << "frame " << frame << ": " << difference.differingPixels
                                             << " pixels differ, by up to " << difference.largestChannelDelta;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(FadeAreaTest, LlvmpipeSettlesEveryValueAfterTwentyOneFades)
{
    // Rounded to nearest: 255, 204, 163, ... 3, 2, and 2 stays 2.
    ASSERT_TRUE(driverFindings().has_value());
    ASSERT_EQ(driverFindings()->fadesUntilSettled, 21);
    onReshape(kWidth, kHeight);
    // A count of 21 is accepted only when further readings show the values staying put, which
    // takes at least 23 fades. Asking for 40 leaves room.
    const std::vector<std::vector<unsigned char>> readings = readFadedRamp(frameViewNow(), 40);
    EXPECT_EQ(fadesUntilSettled(readings, 3), 21);
    // Under rounding to nearest, 3 * 0.8 = 2.4 still falls to 2, while 2 * 0.8 = 1.6 returns to 2
    // and 0.8 returns to 1. So 0, 1 and 2 are the values that stay.
    for (unsigned char value : readings.back())
        EXPECT_LE(value, 2) << "old trails settle at 2 of 255 or less";
    EXPECT_EQ(driverFindings()->pointTileSize, kFadeTileSize)
        << "a point of the tile's size fades exactly that tile";
}

TEST_F(FadeAreaTest, UserSessionShowsTheSamePixelsEveryFrameWhicheverWayTrailsAreKept)
{
    ASSERT_TRUE(driverFindings().has_value());
    ASSERT_TRUE(driverFindings()->fadesUntilSettled.has_value());
    struct Way {
        const char* what;
        TrailKeeping keeping;
        bool points;
    } ways[] = {{"back buffer, tiles as points", TrailKeeping::kBackBuffer, true},
                {"texture, tiles as points", TrailKeeping::kTexture, true},
                {"back buffer, tiles as rectangles", TrailKeeping::kBackBuffer, false}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const TrailKeeping keeping = way.keeping;
        // The reference uses the same keeping and the same points setting as the tiled run, so the
        // faded area is the one option that differs.
        const Frames reference =
            run(FadeArea::kWholeWindow, keeping, kSessionFrames, userSession, way.points);
        int partlyFaded = 0;
        const Frames tiled = run(
            FadeArea::kDrawnTiles, keeping, kSessionFrames,
            [&](int frame) {
                userSession(frame);
                // This runs before the frame is drawn, so it measures the tiles that earlier
                // frames left recent. Frame 0 has no earlier frame in this run and is not counted.
                partlyFaded += frame > 0 && recentShare() < 0.75 ? 1 : 0;
            },
            way.points);
        EXPECT_TRUE(samePictures(reference, tiled));
        // Two black pictures would also be equal, so this makes sure there was something to
        // compare.
        EXPECT_GT(litPixels(reference[100]), 5000) << "trails are on screen";
        EXPECT_GT(partlyFaded, 100) << "the fade skipped a good part of the window in many frames";
    }
}

TEST_F(FadeAreaTest, SkippingOneRecentTileIsCaught)
{
    constexpr int kSkippedFrame = 100;
    // One frame more than the index, so that the last picture is the skipped frame itself.
    const Frames reference =
        run(FadeArea::kWholeWindow, TrailKeeping::kBackBuffer, kSkippedFrame + 1, userSession);
    // The tile with most pixels above where the fade leaves them, just before the frame.
    const std::vector<GLubyte>& before = reference[kSkippedFrame - 1];
    // Division rounded up, so a partial tile at the edge counts too: with tiles of 32, 400 pixels
    // would give 431 / 32 = 13 columns.
    const int columns = (kWidth + kFadeTileSize - 1) / kFadeTileSize;
    std::vector<int> changing(static_cast<size_t>(columns) * ((kHeight + kFadeTileSize - 1) / kFadeTileSize),
                              0);
    for (size_t pixel = 0; pixel < before.size() / 3; ++pixel) {
        const int x = static_cast<int>(pixel % kWidth), y = static_cast<int>(pixel / kWidth);
        const bool above = before[pixel * 3] > 2 || before[pixel * 3 + 1] > 2 || before[pixel * 3 + 2] > 2;
        changing[static_cast<size_t>(y / kFadeTileSize) * columns + x / kFadeTileSize] += above ? 1 : 0;
    }
    const int chosen =
        static_cast<int>(std::max_element(changing.begin(), changing.end()) - changing.begin());
    // Without enough pixels that still have to fade, forgetting the tile might change nothing and
    // the test would prove nothing.
    ASSERT_GT(changing[chosen], 100);

    const Frames tiled =
        run(FadeArea::kDrawnTiles, TrailKeeping::kBackBuffer, kSkippedFrame + 1, [&](int frame) {
            // The tile is forgotten after the script and before the frame is drawn, so the fade of
            // this very frame misses it. The index is row by row, hence the remainder for the
            // column and the quotient for the row.
            userSession(frame);
            if (frame == kSkippedFrame)
                forgetTileDrawing(chosen % columns, chosen / columns);
        });
    // Everything before the skipped frame must still match; only then can the difference in the
    // last picture be put down to the forgotten tile.
    EXPECT_TRUE(samePictures({reference.begin(), reference.end() - 1}, {tiled.begin(), tiled.end() - 1}));
    const ImageDifference difference = compareImages(reference.back(), tiled.back(), kWidth, kHeight);
    EXPECT_GT(difference.differingPixels, 50);
}

TEST_F(FadeAreaTest, EdgeScenesLeaveNothingUnfadedThatShouldFade)
{
    // Particles that move each frame, so that they leave trails behind.
    const float halfWidthAtOrigin = 3.0f * 0.41421356f * kWidth / kHeight;
    struct Case {
        const char* what;
        int width, height;
        std::function<void(int frame)> place;
    } cases[] = {
        {"the cube over the screen centre, turning", kWidth, kHeight,
         [](int frame) {
             view.showBox = true;
             // Over the 40 frames the cube turns up to 273 degrees about one axis and 117 about
             // the other, so its edges sweep many tiles.
             view.rotationX = 7.0f * frame;
             view.rotationY = 3.0f * frame;
             placeTestParticle(0, 0.0f, 0.0f, 0.0f, 1.0f);
         }},
        {"sprites partly off every edge", kWidth, kHeight,
         [=](int frame) {
             // The drift reaches 0.078 by frame 39, so the sprites slide outwards across the
             // edges. The 1.2426 below is 3 * 0.41421356, half the visible height at the origin.
             const float drift = 0.002f * frame;
             placeTestParticle(0, halfWidthAtOrigin + drift, 0.0f, 0.0f, 1.0f);
             placeTestParticle(1, -halfWidthAtOrigin - drift, 0.3f, 0.0f, 1.0f);
             placeTestParticle(2, 0.2f, 1.2426f + drift, 0.0f, 1.0f);
             placeTestParticle(3, -0.4f, -1.2426f - drift, 0.0f, 1.0f);
         }},
        {"far outside the view, behind the eye and at the near plane", kWidth, kHeight,
         [](int frame) {
             placeTestParticle(0, 1000.0f, 0.0f, 0.0f, 1.0f);
             placeTestParticle(1, 0.0f, 0.0f, 50.0f, 1.0f);
             // With the eye 3 units from the origin, z = 1.99 is at distance 1.01, just past a
             // near plane at 1. The next particle stays in plain view, so the picture is not
             // empty.
             placeTestParticle(2, 0.001f * frame, 0.0f, 1.99f, 1.0f);
             placeTestParticle(3, 0.01f * frame, 0.0f, 0.0f, 0.5f);
         }},
        {"a window of one pixel", 1, 1,
         [](int frame) { placeTestParticle(0, 0.0f, 0.0f, frame < 10 ? 0.0f : 50.0f, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto script = [&](int frame) {
            if (frame == 0) {
                openTestWindow(c.width, c.height);
                useHiddenParticles();
            }
            // Positions come from the frame number alone, set before the idle handler runs, so
            // both runs place the particles alike.
            view.running = false;
            c.place(frame);
        };
        const Frames reference = run(FadeArea::kWholeWindow, TrailKeeping::kBackBuffer, 40, script);
        // In the window of one pixel the particle moves behind the eye at frame 10, so what is lit
        // at frame 20 is its fading trail.
        EXPECT_GT(litPixels(reference[20]), 0);
        EXPECT_TRUE(
            samePictures(reference, run(FadeArea::kDrawnTiles, TrailKeeping::kBackBuffer, 40, script)));
    }
}

TEST_F(FadeAreaTest, WindowsOfNoHeightAndBackStartTheTilesAfresh)
{
    const Script script = [](int frame) {
        if (frame == 0)
            useSeededParticles();
        // The height drops to nothing at the start, after a window one pixel high, and after a
        // full-sized one. Frames without height are kept as empty pictures, so frame numbers still
        // line up between the runs.
        const struct {
            int frame, height;
        } sizes[] = {{0, 0}, {5, 1}, {10, 0}, {15, kHeight}, {40, 0}, {45, kHeight}};
        for (const auto& size : sizes) {
            if (frame == size.frame)
                onReshape(kWidth, size.height);
        }
    };
    const Frames reference = run(FadeArea::kWholeWindow, TrailKeeping::kBackBuffer, 80, script);
    EXPECT_GT(litPixels(reference.back()), 1000);
    EXPECT_TRUE(samePictures(reference, run(FadeArea::kDrawnTiles, TrailKeeping::kBackBuffer, 80, script)));
}

TEST_F(FadeAreaTest, WithoutTheBlendColourBlackOverTheImageFadesToTheSamePictures)
{
    // If the driver lacked the constant colour from the start, both runs would use the same blend
    // and the comparison would say nothing.
    ASSERT_EQ(driverFindings()->fadeWay.blend, FadeBlend::kConstantColour);
    const Frames cheapest =
        run(FadeArea::kDrawnTiles, TrailKeeping::kBackBuffer, kSessionFrames, userSession);
    FadeBlend withoutFunction{};
    std::optional<int> settling;
    Frames fallback;
    {
        const SeamGuard<DriverFunctionLookup> missing(useDriverFunctionLookup, noDriverFunction);
        // The findings are remembered, so they must be dropped after the lookup is replaced and
        // before the reshape; otherwise the old blend would still be in use.
        forgetDriverFindings();
        onReshape(kWidth, kHeight);
        // Copied out here because the findings are dropped again before the checks below.
        withoutFunction = driverFindings()->fadeWay.blend;
        settling = driverFindings()->fadesUntilSettled;
        fallback = run(FadeArea::kDrawnTiles, TrailKeeping::kBackBuffer, kSessionFrames, userSession);
    }
    // The guard's scope has ended, so the findings made without the function must go too, or later
    // tests would inherit the fallback.
    forgetDriverFindings();
    onReshape(kWidth, kHeight);
    EXPECT_EQ(withoutFunction, FadeBlend::kBlackOverImage);
    EXPECT_EQ(settling, 21);
    EXPECT_TRUE(samePictures(cheapest, fallback));
    EXPECT_EQ(driverFindings()->fadeWay.blend, FadeBlend::kConstantColour) << "found again with the function";
}
