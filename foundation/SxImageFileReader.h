#pragma once
#include <juce_core/juce_core.h>
#include "SxSmartPtr.h"

class SxImageRgbaBytes;

// Opening a photograph as a document: the upright picture with its resolution and the
// properties its decoder attached, or a message for the user saying why it cannot be opened.
//
// TIFF (a name ending in "tif"/"tiff", or an extension containing "tif", any letter case) is
// read with libtiff, its resolution from XResolution/YResolution/ResolutionUnit. Anything else
// is decoded by its content as JPEG or PNG, with the resolution the decoder found (JFIF
// density, pHYs); a file named .jpg/.jpeg is then turned upright by its EXIF orientation, and
// an EXIF resolution replaces the decoder's. Pictures of 32768 pixels or more on a side are
// refused: the program stores image sizes in 16 bits.
struct SxOpenedImageFile
{
    static constexpr double defaultDotsPerInch = 72.0;

    SxHeldImage<SxImageRgbaBytes> image; // null when the file cannot be opened
    double resolutionX = defaultDotsPerInch;
    double resolutionY = defaultDotsPerInch;
    juce::NamedValueSet metadata;
    juce::String message;

    bool isOk() const noexcept { return image != nullptr; }
};

SxOpenedImageFile openImageFileForDocument(const juce::File& file);

// The TIFF rule for a document's resolution: when XResolution and YResolution are both present
// and positive and ResolutionUnit (default inch) is not "none", they in dots per inch (times
// 2.54 for centimetres). False, leaving the values, otherwise or when libtiff cannot open it.
bool readTiffResolution(const juce::File& file, double& resolutionX, double& resolutionY);
