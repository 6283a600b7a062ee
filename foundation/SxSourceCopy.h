#pragma once
#include "SxSmartPtr.h" // SxHeldImage

// Kernels that read their source while they write their destination work from a copy of
// the source when the caller passes one image as both.

// The source to read from: the source itself, or a copy held in `copy` when it is also the
// destination.
template <typename Image>
const Image& readableSource(const Image& source, const Image& destination, SxHeldImage<Image>& copy)
{
    if (&source != &destination)
        return source;
    copy.reset(source.clone());
    return *copy;
}
