// The cost of one tick of the plain step and of one frame at 800 x 600 drawn as
// the program draws it. Frames need an X server: run under xvfb-run.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "app/view_state.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "sim/step.h"

namespace {

std::vector<Particle> firstLayout()
{
    std::vector<Particle> set(kParticleCount);
    particles = set.data();
    resetRandomGenerator();
    seedAllParticles();
    particles = nullptr;
    return set;
}

void tickOfTheFirstLayout(benchmark::State& state)
{
    std::vector<Particle> set = firstLayout();
    for (auto _ : state) {
        tickParticles(set.data(), kParticleCount);
        benchmark::DoNotOptimize(set.data());
    }
}
BENCHMARK(tickOfTheFirstLayout)->Unit(benchmark::kMillisecond);

void frameAt800By600(benchmark::State& state)
{
    static bool windowOpen = false;
    if (!windowOpen) {
        int argc = 1;
        char name[] = "nimbral-bench";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(800, 600);
        glutCreateWindow(kWindowTitle);
        glutDisplayFunc([] {});
        initRenderState();
        windowOpen = true;
    }
    for (int i = 0; i < 10; ++i)
        glutMainLoopEvent();
    onReshape(800, 600);
    std::vector<Particle> set = firstLayout();
    particles = set.data();
    for (int i = 0; i < 30; ++i)
        tickParticles(set.data(), kParticleCount);  // some motion, so that red shows
    for (auto _ : state) {
        onDisplay();
        glFinish();
    }
    particles = nullptr;
}
BENCHMARK(frameAt800By600)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
