#pragma once
// How the process's allocator treats large buffers.
namespace sx
{
    // From here on, every buffer of a megabyte or more is mapped from the system on its own and
    // handed back when freed. Left to itself the allocator raises that bound to the largest
    // buffer freed so far: the full-size temporaries of a render, made and freed on many
    // threads, then stay in per-thread pools after their last reader is done, and the process
    // holds far more than it uses. Call once, at start-up, before any worker thread runs.
    void returnLargeBuffersToTheSystem() noexcept;
}
