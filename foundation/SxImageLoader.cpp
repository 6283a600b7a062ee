/*
 * Loads images from a path, from a name or from the user's choice, and hands the caller a raw
 * pointer that it then owns, or null. Paths meet in loadImageFile, which picks the decoder by name
 * ending, turns JPEG photographs upright and converts a lack of memory into a logged null. Names
 * are looked up in the registered images before the file system. The replaceable file chooser is
 * the state shared here, guarded by its own mutex.
 */
#include "SxImageLoader.h"
#include <mutex>
#include <new>
#include <juce_gui_basics/juce_gui_basics.h>
#include "JpegMetadata.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"
#include "SxResourceBundle.h"
#include "SxResourceBundleLookups.h"

namespace
{
    struct ChooserSetting
    {
        std::mutex lock;
        SxImageFileChooser chooser;
    };

    ChooserSetting& chooserSetting()
    {
        static ChooserSetting setting;
        return setting;
    }

    juce::File askForImageFile()
    {
        SxImageFileChooser chooser;
        {
            auto& setting = chooserSetting();
            const std::lock_guard<std::mutex> guard(setting.lock);
            // The chooser is copied under the lock and called after it is released. The mutex is
            // not recursive, so a chooser that called setImageFileChooser while it was held would
            // deadlock.
            chooser = setting.chooser;
        }
        if (chooser)
            return chooser();

        juce::FileChooser dialog("Image Selection", juce::File(), "*.jpg;*.jpeg;*.png;*.tiff;*.tif", true);
        return dialog.browseForFileToOpen() ? dialog.getResult() : juce::File();
    }

    bool nameEndsWith(const juce::File& file, const char* first, const char* second)
    {
        const juce::String name = file.getFileName();
        return name.endsWithIgnoreCase(first) || name.endsWithIgnoreCase(second);
    }

    void logFailure(const juce::File& file, const juce::String& reason)
    {
        juce::Logger::writeToLog("Cannot load the image " + file.getFullPathName() + ": " + reason);
    }

    SxImageRgbaBytes* decodeImageFile(const juce::File& file)
    {
        juce::Image decoded;
        {
            // The inner scope frees the file's bytes before the pixels are copied into the new
            // image, which lowers peak memory.
            juce::MemoryBlock bytes;
            if (! file.existsAsFile() || ! file.loadFileAsData(bytes))
            {
                logFailure(file, "the file cannot be read");
                return nullptr;
            }
            decoded = decodeToolkitImage(bytes.getData(), bytes.getSize());
        }
        if (! decoded.isValid())
        {
            logFailure(file, "no image format can decode it (unknown, damaged or truncated)");
            return nullptr;
        }
        return new SxImageRgbaBytes(decoded);
    }

    // Turns a photograph upright by the EXIF orientation of its file.
    SxImageRgbaBytes* applyExifOrientation(SxImageRgbaBytes* image, const juce::File& file)
    {
        JpegMetadataReader reader;
        reader.readJpegMetadata(file.getFullPathName().toRawUTF8(), JpegReadMode::any);
        return turnUprightByExifOrientation(image, reader.metadata.orientation);
    }

    juce::File fileNamed(const juce::String& path)
    {
        // An absolute path is used as it is; a relative one is resolved against the current
        // working directory.
        return juce::File::getCurrentWorkingDirectory().getChildFile(path);
    }
}

//==============================================================================
SxImageRgbaBytes* turnUprightByExifOrientation(SxImageRgbaBytes* image, int orientation)
{
    // The unturned image goes once its turned copy exists.
    SxHeldImage<SxImageRgbaBytes> original(image);
    // Only the pure rotations are handled: 6 needs a quarter turn clockwise, 8 one
    // counterclockwise. Every other value, including the mirrored orientations, gives back the
    // same object. The image must not be null for 3, 6 or 8, because it is dereferenced.
    switch (orientation)
    {
        case 6: return original->rotatedClockwise();
        case 3: return original->rotated180();
        case 8: return original->rotatedCounterClockwise();
        default: return original.release();
    }
}

SxImageRgbaBytes* loadImageFile(const juce::File& file)
{
    try
    {
        if (nameEndsWith(file, "tif", "tiff"))
            return loadTiffImageFile(file);

        SxImageRgbaBytes* image = decodeImageFile(file);
        if (image != nullptr && nameEndsWith(file, "jpg", "jpeg"))
            image = applyExifOrientation(image, file);
        return image;
    }
    catch (const std::bad_alloc&)
    {
        logFailure(file, "not enough memory");
        return nullptr;
    }
}

SxImageRgbaBytes* chooseAndLoadImage()
{
    const juce::File chosen = askForImageFile();
    // Null stands for a cancelled choice as well as for a file that did not load.
    return chosen == juce::File() ? nullptr : loadImageFile(chosen);
}

juce::String chooseImageFile()
{
    const juce::File chosen = askForImageFile();
    return chosen == juce::File() ? juce::String() : chosen.getFullPathName();
}

void setImageFileChooser(SxImageFileChooser chooser)
{
    auto& setting = chooserSetting();
    const std::lock_guard<std::mutex> guard(setting.lock);
    // An empty chooser brings back the built-in dialog, since askForImageFile tests it before
    // calling.
    setting.chooser = std::move(chooser);
}

//==============================================================================
SxImageRgbaBytes* loadImageByName(const juce::String& name)
{
    if (name.isEmpty())
        return nullptr;

    if (SxImageRgbaBytes* registered = getNamedImageRegistry().loadImage(name.toRawUTF8()))
        return registered;

    int32_t size = 0;
    // An embedded resource that does not decode is passed over, and the name is then tried as a
    // file path.
    if (const uint8_t* data = findEmbeddedResourceByHash(name.toRawUTF8(), size))
        if (SxImageRgbaBytes* embedded = decodeImage(data, size))
            return embedded;

    return loadImageFile(fileNamed(name));
}

SxImageAlphaByte* loadAlphaImageByName(const juce::String& name)
{
    if (name.isEmpty())
        return nullptr;

    const ResourceEntry registered = getNamedImageRegistry().find(name.toRawUTF8());
    // A registered entry with data is final: if it does not decode, the result is not replaced by
    // a file of the same name.
    if (registered.data != nullptr && registered.size != 0)
        return decodeAlphaImage(registered.data, registered.size);

    juce::FileInputStream input(fileNamed(name));
    return input.openedOk() ? decodeAlphaImage(nullptr, 0, &input) : nullptr;
}
