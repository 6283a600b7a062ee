#pragma once
// Two diffusion-tensor fields that the layers of one family share (the top or whole picture,
// and the bottom band), with the lock that lets one paint at a time read and fill them. A
// release asked for from another thread (a new source image, on the message thread) is carried
// out by the next paint, which holds the lock, so nothing frees a field a running paint reads.
// Include after the CImg header (imaging/SxCImgSupport.h).
#include <atomic>
#include <mutex>

struct SharedTensorFields
{
    std::mutex lock;
    cimg_library::CImg<float> fields[2];
    std::atomic<bool> releaseAsked { false };

    // Under the lock.
    void releaseIfAsked()
    {
        if (releaseAsked.exchange(false))
            for (auto& field : fields)
                field.assign();
    }

    // Whether either field holds data.
    bool held()
    {
        const std::lock_guard<std::mutex> holding(lock);
        if (releaseAsked.load())
            return false;
        return ! fields[0].is_empty() || ! fields[1].is_empty();
    }
};
