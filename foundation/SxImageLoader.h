#pragma once
#include <functional>
#include <memory>
#include <juce_core/juce_core.h>
#include "SxSmartPtr.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Turning image files into the program's colour images. TIFF files (names ending in "tif" or
// "tiff", in any letter case) are read with libtiff; everything else as JPEG or PNG, chosen by
// the file's content, and a file named .jpg or .jpeg is then turned upright by its EXIF
// orientation (6, 3 and 8; mirrored orientations are left as they are). Each load reads the
// metadata with its own reader, so loads may run on several threads at once.
// Failures (unreadable, unknown, truncated or damaged files) give null and a line in the log.

// A new image owned by the caller, or null.
SxImageRgbaBytes* loadImageFile(const juce::File& file);
// Takes the image's reference and gives back the image turned by an EXIF orientation: 6
// clockwise, 3 half a turn, 8 counter-clockwise; any other value gives the image itself.
SxImageRgbaBytes* turnUprightByExifOrientation(SxImageRgbaBytes* image, int orientation);
// The TIFF road alone; null when libtiff cannot read the file or its size is outside 1 … 32767.
SxImageRgbaBytes* loadTiffImageFile(const juce::File& file);

// Shows the chooser, then loads the chosen file as loadImageFile does; null when cancelled.
SxImageRgbaBytes* chooseAndLoadImage();
// Shows the chooser; the chosen file's full path, or the empty string when cancelled.
juce::String chooseImageFile();

// The named-image registry first, then the hashed resource, then the file at that path
// (relative paths from the current folder).
SxImageRgbaBytes* loadImageByName(const juce::String& name);
// The registry entry when registered with a non-zero size, else the file at that path.
SxImageAlphaByte* loadAlphaImageByName(const juce::String& name);

//==============================================================================
// The image-file chooser: the toolkit's native dialog ("Image Selection", one file, the image
// patterns). Tests install their own; an empty function restores the dialog. Returns the
// chosen file, or juce::File() when cancelled.
using SxImageFileChooser = std::function<juce::File()>;
void setImageFileChooser(SxImageFileChooser chooser);

