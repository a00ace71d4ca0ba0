// Steady frames as the screen saver draws them: the program's first layout,
// one tick and one frame after another, frames 501 to 700 of a process timed
// (the first 500 settle the layout, the driver's shaders and the C library's
// allocator on the driver's per-draw allocations). CPU time of the whole
// process (llvmpipe rasterises on worker threads) and wall time, the buffer
// swap and glFinish included. Needs an X server with a screen as large as the
// largest window: bench/frame_bench.sh runs every case in a process of its own
// under xvfb-run, so that no case warms another.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "app/view_state.h"
#include "base/frame_output.h"
#include "base/program_strings.h"
#include "render/frame.h"
#include "render/frame_rate_line.h"
#include "render/frame_stages.h"
#include "render/frame_testing.h"
#include "render/render_state.h"
#include "render/render_testing.h"
#include "render/sprite_batch.h"
#include "render/trails/trails.h"
#include "render/trails/trails_testing.h"
#include "sim/particles_testing.h"
#include "sim/step.h"
#include "sim/tick_fast.h"

namespace {

constexpr int kWarmUpFrames = 500;
constexpr int kMeasuredFrames = 200;

std::vector<Particle> benchParticles(kParticleCount);

// range(0), range(1): window size; range(2): 1 for the texture-kept trails;
// range(3): the fade tile's edge in pixels, 0 for the fade over the whole window.
// Tiles may be faded as points unless `tilePoints` says no.
void startRun(const benchmark::State& state, bool tilePoints = true)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    int argc = 1;
    char name[] = "nimbral-bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutCreateWindow(kWindowTitle);
    useFrameOutput({glutSwapBuffers, glutPostRedisplay, [] {}});
    glutDisplayFunc([] {});
    initRenderState();
    for (int i = 0; i < 20; ++i)
        glutMainLoopEvent();
    TrailOptions options;
    options.keeping = state.range(2) != 0 ? TrailKeeping::kTexture : TrailKeeping::kBackBuffer;
    options.area = state.range(3) != 0 ? FadeArea::kDrawnTiles : FadeArea::kWholeWindow;
    if (state.range(3) != 0)
        options.tileSize = static_cast<int>(state.range(3));
    options.tilePoints = tilePoints;
    useTrailOptions(options);
    onReshape(width, height);
    particles = benchParticles.data();
    resetRandomGenerator();
    seedAllParticles();
}

void tickAndDraw(SpriteDrawing drawing)
{
    tickAllParticles();
    drawFrame(drawing);
}

void frame(benchmark::State& state, SpriteDrawing drawing, bool tilePoints = true)
{
    startRun(state, tilePoints);
    for (int i = 0; i < kWarmUpFrames; ++i)
        tickAndDraw(drawing);
    glFinish();
    for (auto _ : state) {
        tickAndDraw(drawing);
        glFinish();
    }
}

// The shipped frame with its tiles faded as rectangles where it would use points.
void shippedWithRectangles(benchmark::State& state)
{
    frame(state, SpriteDrawing::kBatched, false);
}

// A clock at 60 frames a second, read once a frame: the line's text changes
// once a second, as it does on screen.
double sixtyFramesASecond()
{
    static double now = 0.0;
    return now += 1.0 / 60.0;
}

// The shipped frame with the frame-rate line shown (--fps).
void shippedWithFrameRate(benchmark::State& state)
{
    useFrameRateClock(sixtyFramesASecond);
    showFrameRateLine(true);
    frame(state, SpriteDrawing::kBatched);
}

// What the line costs inside a frame, where its drawing shares the frame's
// flush: the shipped frame with the line shown and range(4) more pairs of it
// taken out and drawn again (which leave the picture as it was) before the
// swap. The cost of one line is the difference to 0 pairs, over the pairs.
void frameRateLineRepeated(benchmark::State& state)
{
    startRun(state);
    useFrameRateClock(sixtyFramesASecond);
    showFrameRateLine(true);
    const auto pairs = state.range(4);
    DrawnArea drawn;
    for (int i = 0; i < kWarmUpFrames; ++i)
        tickAndDraw(SpriteDrawing::kBatched);
    glFinish();
    for (auto _ : state) {
        tickAllParticles();
        const FrameView frame = frameViewNow();
        eraseFrameRateLine(frame);
        restoreTrailImage(frame);
        fadeTrails(frame);
        setCamera(frame);
        drawn.boxes.clear();
        drawSpritesBatched(frame, drawn);
        markDrawn(drawn);
        saveTrailImage();
        for (long pair = 0; pair < pairs; ++pair) {
            drawFrameRateLine(frame);
            eraseFrameRateLine(frame);
        }
        drawFrameRateLine(frame);
        swapFrameBuffers();
        glFinish();
    }
}

// The floor: a frame that does nothing but swap.
void swapOnly(benchmark::State& state)
{
    startRun(state);
    for (int i = 0; i < kWarmUpFrames; ++i)
        swapFrameBuffers();
    glFinish();
    for (auto _ : state) {
        swapFrameBuffers();
        glFinish();
    }
}

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Where a shipped frame's CPU time goes: each part finished with glFinish
// before the next starts, so that llvmpipe's rasterising is counted with the
// part that asked for it (the parts then overlap less than in a real frame).
struct PartTimer {
    benchmark::State& state;
    double last = processSeconds();
    void lap(const char* part)
    {
        glFinish();
        const double now = processSeconds();
        state.counters[part] += 1e3 * (now - last);
        last = now;
    }
};

// The rectangles of the next frame's fade, and the share of the window, in per
// cent, that they cover.
std::vector<int> fadedRectangles;

double pixelsIn(const std::vector<int>& corners)
{
    double area = 0.0;
    for (size_t at = 0; at + 8 <= corners.size(); at += 8)
        area += static_cast<double>(corners[at + 2] - corners[at]) * (corners[at + 5] - corners[at + 1]);
    return area;
}

double fadedShare()
{
    fadedRectangles.assign(8, 0);
    if (trailOptions().area == FadeArea::kWholeWindow || settlingSpanFrames() == 0)
        return 100.0;
    std::vector<int>& corners = fadedRectangles;
    collectTrailFadeRectangles(corners);
    return 100.0 * pixelsIn(corners) / (static_cast<double>(view.windowWidth) * view.windowHeight);
}

void parts(benchmark::State& state)
{
    startRun(state);
    for (int i = 0; i < kWarmUpFrames; ++i)
        tickAndDraw(SpriteDrawing::kBatched);
    glFinish();
    for (const char* part : {"tick", "restore", "fade", "sprites", "save", "swap", "faded", "rectangles"})
        state.counters[part] = benchmark::Counter(0.0, benchmark::Counter::kAvgIterations);
    DrawnArea drawn;
    for (auto _ : state) {
        PartTimer timer{state};
        tickAllParticles();
        timer.lap("tick");
        const FrameView frame = frameViewNow();
        restoreTrailImage(frame);
        timer.lap("restore");
        fadeTrails(frame);
        timer.lap("fade");
        setCamera(frame);
        drawn.boxes.clear();
        drawSpritesBatched(frame, drawn);
        markDrawn(drawn);
        timer.lap("sprites");
        saveTrailImage();
        timer.lap("save");
        swapFrameBuffers();
        timer.lap("swap");
        state.counters["faded"] += fadedShare();
        state.counters["rectangles"] += static_cast<double>(fadedRectangles.size() / 8);
    }
}

// What the fade costs for its shape alone: the rectangles that the shipped
// frame would fade after the warm-up, faded again and again (range(4) == 0), or
// one band across the window's bottom with as many pixels (range(4) == 1).
void fadeShape(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    startRun(state);
    for (int i = 0; i < kWarmUpFrames; ++i)
        tickAndDraw(SpriteDrawing::kBatched);
    glFinish();
    fadedShare();
    std::vector<int> corners = fadedRectangles;
    if (state.range(4) != 0) {
        const int top = static_cast<int>(pixelsIn(corners) / width + 0.5);
        corners = {0, 0, width, 0, width, top, 0, top};
    }
    const FrameView frame = frameViewNow();
    for (auto _ : state) {
        fadeTrailRectangles(frame, corners);
        glFinish();
    }
    state.counters["rectangles"] = static_cast<double>(corners.size() / 8);
}

// Every window size, with each of these tile sizes and trail keepings.
void sizes(benchmark::internal::Benchmark* benchmark, const std::vector<int>& tiles,
           const std::vector<int>& keepings)
{
    benchmark->ArgNames({"width", "height", "texture", "tile"});
    for (int keepsInTexture : keepings) {
        for (const auto& size : {std::pair<int, int>{800, 600}, {1920, 1080}, {3840, 2160}})
            for (int tile : tiles)
                benchmark->Args({size.first, size.second, keepsInTexture, tile});
    }
    benchmark->Iterations(kMeasuredFrames)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(frame, callForCall, SpriteDrawing::kOneByOne)->Apply([](auto* b) {
    sizes(b, {0}, {0, 1});
});
// tile 0: as shipped before the tiles, the whole window faded every frame.
BENCHMARK_CAPTURE(frame, shipped, SpriteDrawing::kBatched)->Apply([](auto* b) {
    sizes(b, {0, 8, 16, 32, 64}, {0});
    sizes(b, {0, kFadeTileSize}, {1});
});
BENCHMARK(shippedWithRectangles)->Apply([](auto* b) { sizes(b, {kFadeTileSize}, {0}); });
BENCHMARK(shippedWithFrameRate)->Apply([](auto* b) { sizes(b, {kFadeTileSize}, {0, 1}); });
// 0 and 50 more lines a frame, in both keepings: the lines' cost is the difference.
BENCHMARK(frameRateLineRepeated)
    ->ArgNames({"width", "height", "texture", "tile", "pairs"})
    ->Args({1920, 1080, 0, kFadeTileSize, 0})
    ->Args({1920, 1080, 0, kFadeTileSize, 50})
    ->Args({1920, 1080, 1, kFadeTileSize, 0})
    ->Args({1920, 1080, 1, kFadeTileSize, 50})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(swapOnly)->Apply([](auto* b) { sizes(b, {0}, {0}); });
BENCHMARK(parts)->Apply([](auto* b) {
    sizes(b, {0, 16, 32, 64}, {0});
    sizes(b, {0, kFadeTileSize}, {1});
});

BENCHMARK(fadeShape)
    ->ArgNames({"width", "height", "texture", "tile", "band"})
    ->Args({1920, 1080, 0, kFadeTileSize, 0})
    ->Args({1920, 1080, 0, kFadeTileSize, 1})
    ->Args({3840, 2160, 0, kFadeTileSize, 0})
    ->Args({3840, 2160, 0, kFadeTileSize, 1})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK_MAIN();
