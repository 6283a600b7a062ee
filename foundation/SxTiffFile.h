#pragma once
#include <juce_core/juce_core.h>
#include <memory>
#include <tiffio.h>

struct SxTiffCloser
{
    void operator()(TIFF* tiff) const noexcept { TIFFClose(tiff); }
};

using SxTiffHandle = std::unique_ptr<TIFF, SxTiffCloser>;

// Opens a TIFF file with libtiff's messages for this one file collected into `messages`
// ("module: text; ..."), or dropped when it is null, instead of going to the process-wide
// handlers, which would print them from any thread. `mode` is libtiff's ("r", "w").
SxTiffHandle openTiffFile(const juce::File& file, const char* mode, juce::String* messages);
