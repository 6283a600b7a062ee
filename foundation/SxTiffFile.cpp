/*
 * Opens a TIFF with handlers that append its errors and warnings to the caller's string. That
 * string must outlive the returned handle, because later reads, writes and the close can still
 * report into it.
 */
#include "SxTiffFile.h"
#include <cstdarg>
#include <cstdio>

namespace
{
    int collectTiffMessage(TIFF*, void* userData, const char* module, const char* format, va_list args)
    {
        if (userData == nullptr)
            return 1;
        char text[512];
        std::vsnprintf(text, sizeof(text), format, args);
        auto& messages = *static_cast<juce::String*>(userData);
        messages << (messages.isEmpty() ? "" : "; ") << (module != nullptr ? module : "") << ": " << text;
        // A non-zero result tells libtiff the message is handled, which keeps it from the
        // process-wide handlers.
        return 1;
    }
}

SxTiffHandle openTiffFile(const juce::File& file, const char* mode, juce::String* messages)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, collectTiffMessage, messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, collectTiffMessage, messages);
    SxTiffHandle tiff(TIFFOpenExt(file.getFullPathName().toRawUTF8(), mode, options));
    TIFFOpenOptionsFree(options);
    return tiff;
}
