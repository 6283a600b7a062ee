/*
 * Claims the shared hand-over names for one run by holding an flock on the flag file. claim
 * creates or takes over the file and empties it, writeMarker fills it when the request is
 * complete, and release deletes it and closes the descriptor, which is -1 whenever nothing is
 * held.
 */
#include "HandOverRunLock.h"

#include "plugin/handover/HostExchangeFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs the host executes.
    // O_NOFOLLOW makes open fail on a symbolic link.
    constexpr int openFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
    constexpr mode_t ownerOnly = 0600;

    bool lockWithoutWaiting(int descriptor)
    {
        int locked;
        do
            locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        return locked == 0;
    }
}

HandOverRunLock::~HandOverRunLock()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

HandOverRunLock::Claim HandOverRunLock::claim(const juce::File& flagFile)
{
    release();
    const auto path = flagFile.getFullPathName().toStdString();
    int handle = ::open(path.c_str(), openFlags | O_CREAT | O_EXCL, ownerOnly);
    if (handle < 0 && errno == EEXIST)
        handle = ::open(path.c_str(), openFlags);
    if (handle < 0)
        return Claim::cannotCreate;
    if (! lockWithoutWaiting(handle))
    {
        ::close(handle);
        return Claim::busy;
    }
    // A flag left by a run that died is ours now; its old marker does not count yet.
    if (::ftruncate(handle, 0) != 0)
    {
        ::close(handle);
        return Claim::cannotCreate;
    }
    descriptor = handle;
    file = flagFile;
    return Claim::claimed;
}

bool HandOverRunLock::isHeldElsewhere(const juce::File& flagFile)
{
    // A second open conflicts even with a lock of this same process, so callers check isHeld
    // first.
    const int handle = ::open(flagFile.getFullPathName().toRawUTF8(), openFlags);
    if (handle < 0)
        return false;
    const bool free = lockWithoutWaiting(handle);
    ::close(handle);
    return ! free;
}

bool HandOverRunLock::writeMarker()
{
    if (descriptor < 0)
        return false;
    const auto bits = (uint32_t) hostExchangeMarker;
    // Lowest byte first on any machine: 0x11223344 is written as 44 33 22 11.
    const uint8_t bytes[4] { (uint8_t) bits, (uint8_t) (bits >> 8), (uint8_t) (bits >> 16), (uint8_t) (bits >> 24) };
    return ::pwrite(descriptor, bytes, sizeof bytes, 0) == (ssize_t) sizeof bytes;
}

void HandOverRunLock::release()
{
    if (descriptor < 0)
        return;
    // Deleted while still locked, so no other run claims the name in between.
    file.deleteFile();
    ::close(descriptor);
    descriptor = -1;
}
