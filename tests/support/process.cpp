/*
 * Starts programs for the tests and collects what they print. A start merges the environment
 * changes into the test's own, points the child's output at a fresh temporary file and returns the
 * pid with that file's path. The waiting functions share the pid: whichever sees the process end
 * reaps it and sets the pid to -1, so the exit status is handed out once. The X server's start
 * builds on these and polls the output file for the display's number.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry)
        merged.emplace_back(*entry);
    for (const std::string& change : changes) {
        // A change without '=' is a name as a whole. Entries are matched on the name plus '=', so
        // "DISPLAY=:5" drops "DISPLAY=:0" but keeps "DISPLAY_X=1". Dropping before adding lets the
        // last change of a name win.
        const std::string name = change.substr(0, change.find('='));
        std::vector<std::string> kept;
        for (const std::string& entry : merged)
            if (entry.compare(0, name.size() + 1, name + "=") != 0)
                kept.push_back(entry);
        merged.swap(kept);
        if (change.find('=') != std::string::npos)
            merged.push_back(change);
    }
    return merged;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive them and stay
// unchanged. The null at the end marks where the list stops.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess startProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment)
{
    ChildProcess child;
    char outputTemplate[] = "/tmp/nimbral-output-XXXXXX";
    const int output = mkstemp(outputTemplate);
    // mkstemp writes the real name over the X's, so the path is copied only after it.
    child.outputPath = outputTemplate;

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = mergedEnvironment(environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envpPointers = pointersTo(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Both descriptors are copies of one open file and share its write position, so output and
    // errors follow one another instead of overwriting.
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    // posix_spawn does not search PATH, so `program` has to be a path. After a failed start the
    // pid of -1 makes waitForExit give 127.
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                    envpPointers.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(output);
    return child;
}

std::optional<int> waitForExit(ChildProcess& child, double seconds)
{
    if (child.pid <= 0)
        return 127;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // Asked before the deadline is looked at, so a wait of 0 seconds still checks once.
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) {
            child.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A process found ended is reaped here and its status dropped; call waitForExit instead where the
// status matters.
bool isRunning(ChildProcess& child)
{
    return child.pid > 0 && !waitForExit(child, 0).has_value();
}

void stopProcess(ChildProcess& child)
{
    // kill with a pid of -1 would signal every process the user may signal.
    if (child.pid <= 0)
        return;
    kill(child.pid, SIGTERM);
    if (!waitForExit(child, 5).has_value()) {
        kill(child.pid, SIGKILL);
        waitForExit(child, 5);
    }
}

std::string processOutput(const ChildProcess& child)
{
    std::ifstream file(child.outputPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

ChildProcess startPrivateXServer(std::string& display)
{
    display.clear();
    // Xvfb writes the display's number to the descriptor given once it listens;
    // that is standard output here, shared with its messages in the output file.
    // It never resets, so no client is turned away while it would.
    ChildProcess server = startProcess(
        "/usr/bin/Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A server that ends early stops the wait at once instead of using up the 10 s.
    while (display.empty() && std::chrono::steady_clock::now() < deadline && isRunning(server)) {
        std::istringstream lines(processOutput(server));
        // A line of digits alone is the number: "99" gives ":99", while the server's messages are
        // passed over.
        for (std::string line; std::getline(lines, line) && display.empty();)
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                display = ":" + line;
        if (display.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return server;
}

std::string commandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    pclose(pipe);
    return output;
}

std::string makePrivateFolder()
{
    char folderTemplate[] = "/tmp/nimbral-runtime-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    return folder != nullptr ? folder : "";
}

double cpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name may itself hold spaces and ')', so the fields are counted from the last one.
    const size_t afterName = text.rfind(')');
    if (afterName == std::string::npos)
        return -1;
    // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
    std::istringstream fields(text.substr(afterName + 2));
    std::string skipped;
    for (int field = 3; field <= 13; ++field)
        fields >> skipped;
    long user = 0, system = 0;
    fields >> user >> system;
    // Clock ticks to seconds: at 100 ticks a second, 150 user and 50 system ticks make 2.0.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
