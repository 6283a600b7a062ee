#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

// Intrusive reference-counted base of the image objects. The creator holds the first
// reference. The count is atomic: images are shared between the GUI, render and worker threads.
class SxSmartPtr
{
public:
    SxSmartPtr() noexcept = default;
    SxSmartPtr(const SxSmartPtr&) noexcept : refCount(1) {}
    SxSmartPtr& operator=(const SxSmartPtr&) noexcept { return *this; } // the count stays the object's own
    virtual ~SxSmartPtr() = default;

    virtual void retain() noexcept { refCount.fetch_add(1, std::memory_order_relaxed); }

    virtual void release() noexcept
    {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    int32_t getReferenceCount() const noexcept { return refCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> refCount { 1 };
};

// Holds one reference to an image and releases it when it goes.
struct SxImageReleaser
{
    void operator()(SxSmartPtr* image) const noexcept { image->release(); }
};

template <typename ImageType>
using SxHeldImage = std::unique_ptr<ImageType, SxImageReleaser>;

// An image another holder shares (an undo snapshot, a render) is not changed under it: whoever
// is about to change it in place takes a copy of its own first. Returns the image to write to
// (null stays null); the slot holds one reference either way.
template <typename ImageType>
ImageType* unsharedForWriting(ImageType*& image)
{
    if (image != nullptr && image->getReferenceCount() > 1)
    {
        ImageType* copy = image->clone();
        image->release();
        image = copy;
    }
    return image;
}
