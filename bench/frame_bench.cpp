// CPU time of one frame, swap and glFinish included, drawn call for call and as
// shipped, at the windowed size and at full HD, with trails kept either way.
// Needs an X server: run under xvfb-run with a 1920x1080x24 screen.
//
// The call-for-call frame costs several times more in the first few hundred
// frames of a process than later: the C library's allocator has not yet settled
// on the driver's per-draw allocations (page faults and copies). So each figure
// is taken either from a fresh process ("cold": frames 11 to 110; the first 10,
// in which llvmpipe compiles its shaders once, are left out) or after 400
// frames of warm-up ("steady"); bench/frame_bench.sh runs every case in a
// process of its own, so that no case warms another.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "app/view_state.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "render/trail_store.h"
#include "sim/step.h"
#include "sim/tick_fast.h"

namespace {

std::vector<Particle> benchParticles(kParticleCount);

void openWindowOnce()
{
    static bool open = false;
    if (open)
        return;
    int argc = 1;
    char name[] = "nimbral-bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(800, 600);
    glutCreateWindow(kWindowTitle);
    glutDisplayFunc([] {});
    initRenderState();
    particles = benchParticles.data();
    resetRandomGenerator();
    seedAllParticles();
    for (int tick = 0; tick < 30; ++tick)
        tickAllParticles();  // some motion, so that red shows
    rotationX = 20.0f;
    rotationY = 30.0f;
    open = true;
}

void resizeTo(int width, int height)
{
    glutReshapeWindow(width, height);
    for (int i = 0; i < 20; ++i)
        glutMainLoopEvent();
    onReshape(width, height);
}

constexpr int kMeasuredFrames = 100;
constexpr int kShaderFrames = 10;
constexpr int kWarmUpFrames = 400;

// range(0), range(1): window size; range(2): 1 for the texture-kept trails;
// range(3): 1 for the steady state after warm-up.
void frame(benchmark::State& state, SpriteDrawing drawing)
{
    openWindowOnce();
    useTrailKeeping(state.range(2) != 0 ? TrailKeeping::kTexture : TrailKeeping::kBackBuffer);
    resizeTo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int warmUp = state.range(3) != 0 ? kWarmUpFrames : kShaderFrames;
    for (int i = 0; i < warmUp; ++i)
        drawFrame(drawing);
    glFinish();
    for (auto _ : state) {
        drawFrame(drawing);
        glFinish();
    }
    useTrailKeeping(detectedTrailKeeping());
}

void configure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"width", "height", "texture", "steady"});
    for (int texture : {0, 1}) {
        for (int steady : {0, 1}) {
            benchmark->Args({800, 600, texture, steady});
            benchmark->Args({1920, 1080, texture, steady});
        }
    }
    // CPU time of the whole process: Mesa's llvmpipe rasterises on worker threads.
    benchmark->Iterations(kMeasuredFrames)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(frame, callForCall, SpriteDrawing::kOneByOne)->Apply(configure);
BENCHMARK_CAPTURE(frame, shipped, SpriteDrawing::kBatched)->Apply(configure);

BENCHMARK_MAIN();
