#include "ProjectFiles.h"

#include "foundation/SxImageCodec.h"
#include "foundation/SxImageRgbaBytes.h"

namespace
{
    // The old plist form: an int32 that says nothing, the set as zero-terminated XML text, then
    // the source image as an "IMAG" record or as its compressed body alone.
    void readPlistForm(juce::InputStream& in, ProjectContent& content)
    {
        in.setPosition(4);
        auto xml = parsePlistText(readZeroTerminatedString(in, (size_t) SxPropertySet::streamBufferSize));
        if (xml == nullptr)
            return;
        content.settings.restoreFromPlist(*xml);

        SxHeldImage<SxImageRgbaBytes> image(readImageFromStream(in));
        if (image == nullptr)
        {
            const auto body = SxImageCodec::readCompressedBodyFromStream(in, 4);
            if (body.isOk())
            {
                image.reset(new SxImageRgbaBytes(body.width, body.height));
                memcpy(image->data, body.pixels.getData(), image->getNumBytes());
            }
        }
        if (image != nullptr && ! image->isEmpty())
            content.source = std::move(image);
    }

    double storedResolution(const SxPropertySet& settings, const char* key)
    {
        const double value = settings.getDoubleValue(key, ProjectContent::defaultDotsPerInch);
        return value > 0.0 ? value : ProjectContent::defaultDotsPerInch;
    }
}

namespace ProjectFiles
{
    void writeDocumentProperties(SxPropertySet& settings, const SxImageRgbaBytes& source, double resolutionX,
                                 double resolutionY)
    {
        source.saveToPropertySet(settings, sourceImageKey, false);
        settings.setStringValue(widthDpiKey, juce::String(resolutionX));
        settings.setStringValue(heightDpiKey, juce::String(resolutionY));
    }

    void readDocumentProperties(const SxPropertySet& settings, ProjectContent& content)
    {
        SxHeldImage<SxImageRgbaBytes> image(SxImageRgbaBytes::loadFromPropertySet(settings, sourceImageKey, false));
        // Data that does not decode gives an empty image, which is no document.
        content.source = image != nullptr && ! image->isEmpty() ? std::move(image) : nullptr;
        content.hasResolution = true;
        content.resolutionX = storedResolution(settings, widthDpiKey);
        content.resolutionY = storedResolution(settings, heightDpiKey);
    }

    ProjectContent readProjectFile(const juce::File& file)
    {
        ProjectContent content;
        juce::FileInputStream in(file);
        if (! in.openedOk() || in.getTotalLength() < 4)
            return content;

        // The thumbnail is written last: a header that points past the end means the file was cut.
        const auto header = ProjectFileLayout::readHeader(in);
        if (header.tag == ProjectFileLayout::version3Tag && ! header.thumbnailFits(in.getTotalLength()))
            return content;

        in.setPosition(0);
        using Read = ProjectFileLayout::SettingsRead;
        switch (ProjectFileLayout::readVersionedSettings(in, content.settings))
        {
            case Read::whole: readDocumentProperties(content.settings, content); break;
            case Read::notVersioned: readPlistForm(in, content); break;
            case Read::damaged: break; // no image: the project is refused as unreadable
        }
        return content;
    }
}
