#include "SxColorPaletteFiles.h"

#include "ColorHistoryAddon.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxReplacingFile.h"
#include "imaging/SxPaletteMapping.h"

namespace
{
    // Written beside the target and renamed over it once complete, so a failed write leaves
    // the earlier file as it was.
    bool replaceFile(const juce::File& target, const std::function<bool(juce::OutputStream&)>& writeBody)
    {
        return SxReplacingFile::write(target, writeBody);
    }

    bool writeThumbnail(const juce::File& target, const std::vector<PackedColor>& colours)
    {
        SxImageRgbaBytes image(sxpalettes::thumbnailSize, sxpalettes::thumbnailSize);
        sxpalettes::paintThumbnail(image, colours);
        return replaceFile(target, [&](juce::OutputStream& out) {
            return SxImageWriter::writeJpeg(SxImageWriter::rowsOf(image), out, {}, sxpalettes::thumbnailQuality);
        });
    }

    bool writePaletteXml(const juce::File& target, const std::vector<PackedColor>& colours)
    {
        SxPropertySet set;
        palettekeys::write(set, colours);
        const auto xml = set.createPlistXml();
        if (xml == nullptr)
            return false;

        // UTF-8, no DTD, lines wrapped at 60 characters.
        juce::XmlElement::TextFormat format;
        format.lineWrapLength = 60;
        return replaceFile(target, [&](juce::OutputStream& out) {
            xml->writeTo(out, format);
            return true;
        });
    }
}

juce::File sxpalettes::getFolder()
{
    return SxAppDataFolder::getFolder().getChildFile(folderName);
}

juce::File sxpalettes::paletteFileFor(const juce::String& name)
{
    // Legal first, so the name cannot climb out of the folder; then the extension goes.
    const auto legalName = juce::File::createLegalFileName(name.trim());
    const auto stem = legalName.containsChar('.') ? legalName.upToLastOccurrenceOf(".", false, false) : legalName;

    // Names such as "" or ".qpl" would name the folder itself or a nameless hidden file.
    if (stem.trim().isEmpty())
        return {};
    return getFolder().getChildFile(stem + extension);
}

juce::File sxpalettes::thumbnailFileFor(const juce::File& paletteFile)
{
    return paletteFile.withFileExtension(".jpg");
}

juce::Array<juce::File> sxpalettes::listPaletteFiles()
{
    return getFolder().findChildFiles(juce::File::findFiles, false, juce::String("*") + extension);
}

bool sxpalettes::writePalette(const juce::String& name, const std::vector<PackedColor>& colours)
{
    const auto paletteFile = paletteFileFor(name);
    if (paletteFile == juce::File() || !paletteFile.getParentDirectory().createDirectory())
        return false;

    // The thumbnail first: a palette is listed only once its thumbnail exists.
    return writeThumbnail(thumbnailFileFor(paletteFile), colours) && writePaletteXml(paletteFile, colours);
}

std::vector<PackedColor> sxpalettes::readPaletteFile(const juce::File& file)
{
    const auto xml = parsePlistText(file.loadFileAsString());
    if (xml == nullptr)
        return {};

    SxPropertySet set;
    set.restoreFromPlist(*xml);
    return palettekeys::read(set, 255);
}

bool sxpalettes::deletePalette(const juce::File& paletteFile)
{
    const bool paletteGone = paletteFile.deleteFile();
    const bool thumbnailGone = thumbnailFileFor(paletteFile).deleteFile();
    return paletteGone && thumbnailGone;
}

void sxpalettes::paintThumbnail(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours)
{
    paintColorSwatchGrid(image, colours);
    for (int y = 0; y < image.height; ++y)
    {
        auto* row = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
        for (int x = 0; x < image.width; ++x)
            row[x] = packed::make(255, packed::red(row[x]), packed::green(row[x]), packed::blue(row[x]));
    }
}
