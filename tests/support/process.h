// Starting the real executable as a child process and waiting for it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct ChildProcess {
    pid_t pid = -1;
    std::string outputPath;  // standard output and error together
};

// Starts `program` with `arguments` (argv[1] on) in the test's environment, with
// the variables of `environment` ("NAME=value" sets, "NAME" alone removes) on top.
ChildProcess startProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment = {});
// The exit status, or nothing if the process is still running after `seconds`.
// A process ended by a signal gives 128 + the signal's number.
std::optional<int> waitForExit(ChildProcess& child, double seconds);
bool isRunning(ChildProcess& child);
// Ends the process if it still runs and reaps it.
void stopProcess(ChildProcess& child);
std::string processOutput(const ChildProcess& child);
// User and system CPU time the process has used so far, in seconds; -1 if it is gone.
double cpuSeconds(pid_t pid);

// A virtual X server of its own (Xvfb, one 640 x 480 screen) for a process that
// must not share a screen with the test's windows. `display` gets its name
// (":N") once the server takes clients, or stays empty if it did not within 10 s.
// The server picks a free display itself, so runs beside others cannot collide.
ChildProcess startPrivateXServer(std::string& display);

// The output of a shell command (for xwininfo and xprop).
std::string commandOutput(const std::string& command);
// A fresh private folder for XDG_RUNTIME_DIR, so each test has its own lock.
std::string makePrivateFolder();
