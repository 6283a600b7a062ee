#pragma once
// What the news feed and the notification banner share: bounded fetches through the one HTTPS
// client, bounded image decoding, the plist files they keep, the base-64 image text of their
// cache files, the audience lists and the file names made from remote ids.
#include "foundation/SxPropertySet.h"
#include "widgets/SxImageButtons.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

namespace sxfeed
{
    // The list and descriptors are a few lines of text; pictures a few hundred kilobytes.
    inline constexpr std::size_t maxTextBytes = 1024 * 1024;
    inline constexpr std::size_t maxImageBytes = 8 * 1024 * 1024;
    // Decoded pictures are shown at most 512 wide; a larger one is refused before decoding.
    inline constexpr juce::int64 maxImagePixels = 4096 * 4096;
    // A cache file holds one picture as text, a third larger than its bytes.
    inline constexpr juce::int64 maxStoredFileBytes = 16 * 1024 * 1024;

    // The body of a GET that arrived whole with a 2xx status, at most maxBytes long; nothing
    // otherwise. Stops early when the calling thread is asked to exit.
    std::optional<juce::MemoryBlock> fetchBody(const juce::String& url, std::size_t maxBytes);
    // The fetched body parsed as XML into a set; nothing when the fetch fails or it is not XML.
    std::optional<SxPropertySet> fetchPropertySet(const juce::String& url);

    // The pixel size a PNG, JPEG or GIF header declares; false for anything else.
    bool readDeclaredImageSize(const void* data, std::size_t size, int& width, int& height);
    // A PNG or JPEG decoded by the program's one bounded decoder (SxImageCodec::decodePicture)
    // when its declared size is within maxImagePixels; GIFs, whose toolkit decoder is not safe
    // on damaged data, are refused.
    juce::Image decodeBoundedImage(const void* data, std::size_t size);
    juce::Image fetchImage(const juce::String& url);
    juce::Image loadImageFile(const juce::File& file);

    // The "mainImageButton" showing the picture in all three states, telling the listener.
    std::unique_ptr<SxImageButton> makePictureButton(const juce::Image& image, juce::Button::Listener* listener);

    // JPEG at quality 0.8 in the toolkit's memory-block base-64 text; empty for an empty image.
    juce::String encodeImageText(const juce::Image& image);
    // The reverse; an empty image when the text is not such a block or declares more bytes
    // than it can hold.
    juce::Image decodeImageText(const juce::String& text);

    // The set stored in the file in plist form; nothing when it is missing, too large or not a plist.
    std::optional<SxPropertySet> readPlistFile(const juce::File& file);
    // Writes the set in plist form (UTF-8, lines wrapped at 60, no DTD) to a temporary file
    // that then replaces the target, creating its folders. False when any step fails.
    bool writePlistFile(const juce::File& file, const SxPropertySet& set);

    // The pieces of a comma-separated list, trimmed and lower-cased; an empty text has none,
    // while an empty piece (",," or a trailing comma) stays as an empty entry.
    juce::StringArray splitAudience(const juce::String& list);
    // Whether the identifier, trimmed and lower-cased, contains any entry (an empty one always).
    bool identifierContainsAny(const juce::String& identifier, const juce::StringArray& entries);

    // A remote id that may name a file: one legal name, no separator, no "..".
    bool isLegalSingleName(const juce::String& name);
    // Links from downloaded data open only with https.
    bool isHttpsLink(const juce::String& url);
    // Every file of the folder and its sub-folders matching the pattern, symbolic links not followed.
    juce::Array<juce::File> filesMatching(const juce::File& folder, const juce::String& pattern);

    // The application's data folder's "News" folder, and the folder of "Notifications" and
    // "RemindNotifications" (the data folder itself).
    juce::File defaultNewsFolder();
    juce::File defaultNotificationFolder();
}
