// The single-instance lock on POSIX: an flock on a file in the user's private
// runtime folder. The kernel drops the lock when the process ends, however it
// ends, and no other user can plant or replace the file there.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/platform.h"

namespace {

// The runtime folder only when it is a real folder of ours that nobody else can write.
bool isPrivateFolder(const char* path)
{
    struct stat info {};
    if (lstat(path, &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

InstanceLock acquireInstanceLock(const char* name)
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || folder[0] != '/' || !isPrivateFolder(folder))
        return InstanceLock::kUnavailable;
    const std::string path = std::string(folder) + "/" + name + ".lock";
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0)
        return InstanceLock::kUnavailable;
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return InstanceLock::kUnavailable;
    }
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const bool heldElsewhere = errno == EWOULDBLOCK;
        close(descriptor);
        return heldElsewhere ? InstanceLock::kAlreadyHeld : InstanceLock::kUnavailable;
    }
    // The descriptor stays open, and the lock held, until the process ends.
    return InstanceLock::kAcquired;
}
