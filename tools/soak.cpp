// Runs the real program for a long time on the current X server and watches it:
// resident memory, CPU time per frame, and whether the cloud is still drawn.
// Fails on a crash, on memory that keeps growing, or on a picture that vanished.
//
//   soak [MINUTES] [PROGRAM] [host]   (defaults: 10 minutes, the program beside this tool)
// With "host" the program draws, as a screen-saver daemon's preview has it, into
// a plain window of the same 800 x 600 that this tool makes and hands over.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/frame_counter.h"
#include "tests/support/process.h"
#include "tests/support/x11_probe.h"

namespace {

constexpr double kSampleSeconds = 10.0;
constexpr double kWarmUpSeconds = 30.0;
constexpr long kRssGrowthLimitKiB = 8 * 1024;
constexpr double kVanishedBrightness = 0.05;

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

std::string besideThisTool(const char* self, const std::string& name)
{
    const std::string path = self;
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + name;
}

// The window that the program's frames go to: its own, or the one it made
// inside the host's window.
Window startWatched(ChildProcess& child, const std::string& program, bool inHost)
{
    const std::string runtime = makePrivateFolder();
    if (!inHost) {
        child = startProcess(program, {}, {"XDG_RUNTIME_DIR=" + runtime});
        return waitForWindow("Nimbral!", 30);
    }
    const Window host = createPlainWindow(0, 0, 800, 600);
    child =
        startProcess(program, {"/s", "--window-id", std::to_string(host)}, {"XDG_RUNTIME_DIR=" + runtime});
    for (int attempt = 0; attempt < 300; ++attempt) {
        const std::vector<Window> inside = childrenOf(host);
        if (!inside.empty())
            return inside.front();
        pause(0.1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const std::string program = argc > 2 ? argv[2] : besideThisTool(argv[0], "../nimbral");
    const bool inHost = argc > 3 && std::strcmp(argv[3], "host") == 0;

    ChildProcess child;
    const Window window = startWatched(child, program, inHost);
    if (window == 0) {
        std::printf("FAIL: no window: %s\n", processOutput(child).c_str());
        return 1;
    }
    FrameCounter counter;
    if (!startCountingFrames(counter, window)) {
        std::printf("FAIL: the X server has no DAMAGE extension\n");
        return 1;
    }

    std::printf("%8s %10s %10s %12s %10s\n", "seconds", "rss KiB", "frames/s", "CPU ms/frame", "picture");
    const auto start = std::chrono::steady_clock::now();
    long baselineRss = -1, peakGrowth = 0;
    double lastCpu = cpuSeconds(child.pid);
    int darkSamples = 0;
    bool failed = false;
    for (double elapsed = 0; elapsed < minutes * 60.0 && !failed;) {
        newFrames(counter);
        const long frames = framesDuring(counter, kSampleSeconds);
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!isRunning(child)) {
            std::printf("FAIL: the program ended after %.0f s: %s\n", elapsed, processOutput(child).c_str());
            return 1;
        }
        const long rss = residentKiB(child.pid);
        const double cpu = cpuSeconds(child.pid);
        const double brightness = meanBrightness(grabWindow(window));
        std::printf("%8.0f %10ld %10.1f %12.2f %10.2f\n", elapsed, rss, frames / kSampleSeconds,
                    frames > 0 ? 1000.0 * (cpu - lastCpu) / frames : 0.0, brightness);
        std::fflush(stdout);
        lastCpu = cpu;
        if (elapsed >= kWarmUpSeconds) {
            if (baselineRss < 0)
                baselineRss = rss;
            peakGrowth = std::max(peakGrowth, rss - baselineRss);
        }
        darkSamples = brightness < kVanishedBrightness ? darkSamples + 1 : 0;
        if (peakGrowth > kRssGrowthLimitKiB) {
            std::printf("FAIL: resident memory grew by %ld KiB after warming up\n", peakGrowth);
            failed = true;
        }
        if (darkSamples >= 3) {
            std::printf("FAIL: the picture has vanished\n");
            failed = true;
        }
    }
    stopProcess(child);
    if (!failed)
        std::printf("PASS: %.1f minutes, memory growth after warm-up %ld KiB\n", minutes, peakGrowth);
    return failed ? 1 : 0;
}
