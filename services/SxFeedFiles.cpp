#include "SxFeedFiles.h"

#include "SxOnlineServiceSettings.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageCodec.h"

namespace sxfeed
{
    namespace
    {
        SxHttpsClient clientWithCap(std::size_t maxBytes)
        {
            const auto& settings = getOnlineServiceSettings();
            auto limits = settings.limits;
            limits.maxResponseBytes = juce::jmin(limits.maxResponseBytes, maxBytes);
            return SxHttpsClient(limits, settings.extraTrustedCertificates);
        }
    }

    std::optional<juce::MemoryBlock> fetchBody(const juce::String& url, std::size_t maxBytes)
    {
        if (url.isEmpty())
            return std::nullopt;
        auto response = clientWithCap(maxBytes).get(url, {});
        if (!response.isSuccess() || response.body.getSize() > maxBytes)
            return std::nullopt;
        return std::move(response.body);
    }

    std::optional<SxPropertySet> fetchPropertySet(const juce::String& url)
    {
        const auto body = fetchBody(url, maxTextBytes);
        if (!body)
            return std::nullopt;
        const auto xml = parsePlistText(body->toString());
        if (xml == nullptr)
            return std::nullopt;
        SxPropertySet set;
        set.restoreFromPlist(*xml);
        return set;
    }

    bool readDeclaredImageSize(const void* data, std::size_t size, int& width, int& height)
    {
        return SxImageCodec::readDeclaredPictureSize(data, size, width, height);
    }

    juce::Image decodeBoundedImage(const void* data, std::size_t size)
    {
        if (size > maxImageBytes)
            return {};
        return SxImageCodec::decodePicture(data, size, maxImagePixels);
    }

    juce::Image fetchImage(const juce::String& url)
    {
        const auto body = fetchBody(url, maxImageBytes);
        return body ? decodeBoundedImage(body->getData(), body->getSize()) : juce::Image();
    }

    juce::Image loadImageFile(const juce::File& file)
    {
        if (!file.existsAsFile() || file.getSize() > (juce::int64) maxImageBytes)
            return {};
        juce::MemoryBlock bytes;
        if (!file.loadFileAsData(bytes))
            return {};
        return decodeBoundedImage(bytes.getData(), bytes.getSize());
    }

    std::unique_ptr<SxImageButton> makePictureButton(const juce::Image& image, juce::Button::Listener* listener)
    {
        auto button = std::make_unique<SxImageButton>("mainImageButton");
        const auto none = juce::Colours::transparentBlack;
        button->setImages(false, true, true, image, 1.0f, none, image, 1.0f, none, image, 1.0f, none);
        button->addListener(listener);
        return button;
    }

    juce::String encodeImageText(const juce::Image& image)
    {
        if (!image.isValid() || image.getWidth() < 1 || image.getHeight() < 1)
            return {};
        juce::MemoryOutputStream stream((size_t) image.getWidth() * (size_t) image.getHeight() / 4);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality(0.8f);
        if (!jpeg.writeImageToStream(image, stream))
            return {};
        return stream.getMemoryBlock().toBase64Encoding();
    }

    juce::Image decodeImageText(const juce::String& text)
    {
        // The toolkit sizes its block by the leading count before looking at the rest.
        const auto dot = text.indexOfChar('.');
        if (dot <= 0 || dot > 12 || !text.substring(0, dot).containsOnly("0123456789"))
            return {};
        const auto declared = text.substring(0, dot).getLargeIntValue();
        const auto available = (juce::int64) (text.length() - dot - 1) * 3 / 4 + 3;
        if (declared <= 0 || declared > (juce::int64) maxImageBytes || declared > available)
            return {};
        juce::MemoryBlock bytes;
        if (!bytes.fromBase64Encoding(text))
            return {};
        return decodeBoundedImage(bytes.getData(), bytes.getSize());
    }

    std::optional<SxPropertySet> readPlistFile(const juce::File& file)
    {
        if (!file.existsAsFile() || file.getSize() > maxStoredFileBytes)
            return std::nullopt;
        const auto xml = parsePlistText(file.loadFileAsString());
        if (xml == nullptr)
            return std::nullopt;
        SxPropertySet set;
        set.restoreFromPlist(*xml);
        return set;
    }

    bool writePlistFile(const juce::File& file, const SxPropertySet& set)
    {
        if (!file.getParentDirectory().createDirectory())
            return false;
        const auto xml = set.createPlistXml();
        if (xml == nullptr)
            return false;
        juce::XmlElement::TextFormat format;
        format.lineWrapLength = 60;
        juce::TemporaryFile temporary(file);
        return xml->writeTo(temporary.getFile(), format) && temporary.overwriteTargetFileWithTemporary();
    }

    juce::StringArray splitAudience(const juce::String& list)
    {
        juce::StringArray entries;
        if (list.isEmpty())
            return entries;
        for (auto rest = list;;)
        {
            const auto comma = rest.indexOfChar(',');
            entries.add(rest.substring(0, comma < 0 ? rest.length() : comma).trim().toLowerCase());
            if (comma < 0)
                break;
            rest = rest.substring(comma + 1);
        }
        return entries;
    }

    bool identifierContainsAny(const juce::String& identifier, const juce::StringArray& entries)
    {
        const auto id = identifier.trim().toLowerCase();
        for (const auto& entry : entries)
            if (id.contains(entry))
                return true;
        return false;
    }

    bool isLegalSingleName(const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && !name.contains("..") && !name.containsAnyOf("/\\")
               && juce::File::createLegalFileName(name) == name;
    }

    bool isHttpsLink(const juce::String& url)
    {
        const auto trimmed = url.trim();
        return trimmed.startsWithIgnoreCase("https://") && trimmed.length() > 8;
    }

    juce::Array<juce::File> filesMatching(const juce::File& folder, const juce::String& pattern)
    {
        if (!folder.isDirectory())
            return {};
        return folder.findChildFiles(juce::File::findFiles, true, pattern, juce::File::FollowSymlinks::no);
    }

    juce::File defaultNewsFolder() { return SxAppDataFolder::getFolder().getChildFile("News"); }
    juce::File defaultNotificationFolder() { return SxAppDataFolder::getFolder(); }
}
