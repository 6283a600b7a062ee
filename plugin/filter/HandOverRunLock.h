#pragma once
#include <juce_core/juce_core.h>

// The flag file as the claim of one run on the fixed hand-over names: created exclusively and
// held under an advisory lock from Start to Finish, so a second run (in this host or another)
// is refused while the first goes on. A flag whose run has died holds no lock and is taken over.
class HandOverRunLock
{
public:
    enum class Claim { claimed, busy, cannotCreate };

    HandOverRunLock() = default;
    ~HandOverRunLock();
    HandOverRunLock(const HandOverRunLock&) = delete;
    HandOverRunLock& operator=(const HandOverRunLock&) = delete;

    Claim claim(const juce::File& flagFile);
    bool isHeld() const noexcept { return descriptor >= 0; }
    // Whether another run holds the flag now.
    static bool isHeldElsewhere(const juce::File& flagFile);

    // Writes the marker that tells the application the request is complete.
    bool writeMarker();
    // Deletes the flag file and lets go of the claim.
    void release();

private:
    int descriptor = -1;
    juce::File file;
};
