#pragma once
#include "ProjectFileLayout.h"

class SxImageRgbaBytes;

// A project file read into memory without touching the open document: the caller replaces its
// document only when the content is usable, so a bad file changes nothing.
struct ProjectContent
{
    static constexpr double defaultDotsPerInch = 72.0;

    // The layer stack's and the colour history's keys (and the stored image's).
    SxPropertySet settings;
    // Null when the file cannot be read, is cut short or holds no usable source image.
    SxHeldImage<SxImageRgbaBytes> source;
    // The plist form carries no resolution; the document then keeps its own.
    bool hasResolution = false;
    double resolutionX = defaultDotsPerInch, resolutionY = defaultDotsPerInch;

    bool isUsable() const noexcept { return source != nullptr; }
};

namespace ProjectFiles
{
    constexpr const char* sourceImageKey = "ORIG_IMAGE";
    constexpr const char* widthDpiKey = "doc_WidthDPI";
    constexpr const char* heightDpiKey = "doc_HeightDPI";

    // The document's own keys: the source image in its compressed form and the resolution.
    void writeDocumentProperties(SxPropertySet& settings, const SxImageRgbaBytes& source, double resolutionX,
                                 double resolutionY);
    // The image (null when missing or unusable) and the resolution (72 for a missing value).
    void readDocumentProperties(const SxPropertySet& settings, ProjectContent& content);

    // Version 3 (cut short when its thumbnail lies beyond the end of the file), version 2, or
    // the old plist form: XML text followed by the source image's stream record.
    ProjectContent readProjectFile(const juce::File& file);
}
