/*
 * Writes and reads the tagged container that projects and presets share. Writing runs front to
 * back with zeros in the offset and length fields and then goes back to fill them in, so the
 * output stream must be seekable. Reading has two separate paths: one follows the header straight
 * to the JPEG without parsing any settings, the other skips those fields and parses the property
 * set. Both expect the stream to stand at the tag.
 */
#include "ProjectFileLayout.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "foundation/SxReplacingFile.h"

namespace ProjectFileLayout
{
    namespace
    {
        bool writeContent(juce::OutputStream& out, const SxPropertySet& settings, bool compress,
                          const SxImageRgbaBytes* thumbnail)
        {
            // The two zeros hold the places at bytes 4 and 8, so the set starts at headerSize.
            if (! (out.writeInt(version3Tag) && out.writeInt(0) && out.writeInt(0)))
                return false;

            if (compress)
                settings.writeCompressedToStream(out);
            else
                settings.writeToStream(out);
            out.flush();

            // Measured rather than computed, since the set's written size is not known beforehand.
            // A set of 5000 bytes puts the thumbnail at 5012; without a thumbnail the offset is
            // the file's end and the length 0, which thumbnailFits accepts.
            const auto thumbnailOffset = out.getPosition();
            if (thumbnail != nullptr
                && ! SxImageWriter::writeJpeg(SxImageWriter::rowsOf(*thumbnail), out, {}, thumbnailJpegQuality))
                return false;
            out.flush();

            const auto thumbnailLength = out.getPosition() - thumbnailOffset;
            if (thumbnailOffset + thumbnailLength > std::numeric_limits<int>::max())
                return false; // the header's 32-bit fields could not find the thumbnail

            return out.setPosition(4) && out.writeInt((int) thumbnailOffset) && out.writeInt((int) thumbnailLength);
        }
    }

    SxHeldImage<SxImageRgbaBytes> makeThumbnail(const SxImageRgbaBytes& render)
    {
        const auto square = SxRectF::ofImage(thumbnailSize, thumbnailSize);
        // An 800 × 600 render covers the square at about 533 × 400, so some 133 pixels of its
        // width are cut.
        SxRectF covering = SxRectF::ofImage(render.width, render.height);
        covering.fitToCover(square);

        SxHeldImage<SxImageRgbaBytes> drawn(new SxImageRgbaBytes(thumbnailSize, thumbnailSize));
        drawn->fill(packed::make(255, 0, 0, 0));
        drawn->drawImage(render, SxRectF::ofImage(render.width, render.height), covering, ResampleQuality::areaAverage);

        SxHeldImage<SxImageRgbaBytes> thumbnail(new SxImageRgbaBytes(thumbnailSize, thumbnailSize));
        thumbnail->fill(packed::make(255, 127, 127, 127));
        compositeImageOver(*thumbnail, *drawn);
        return thumbnail;
    }

    bool writeFile(const juce::File& target, const SxPropertySet& settings, bool compress,
                   const SxImageRgbaBytes* thumbnail, juce::String* failure)
    {
        // Missing parent folders are created here, because the temporary file is written beside
        // the target.
        if (target.isDirectory() || ! target.getParentDirectory().createDirectory())
        {
            if (failure != nullptr)
                *failure = target.isDirectory() ? target.getFullPathName() + " is a folder."
                                                : SxReplacingFile::describeFailure(target, 0);
            return false;
        }
        return SxReplacingFile::write(target, [&](juce::OutputStream& out) {
            return writeContent(out, settings, compress, thumbnail);
        }, failure, outputBufferSize);
    }

    bool Header::thumbnailFits(juce::int64 fileSize) const noexcept
    {
        // The sum is taken in 64 bits: two corrupt fields of 2,000,000,000 each would overflow an
        // int and could pass the test.
        return tag == version3Tag && thumbnailOffset >= headerSize && thumbnailLength >= 0
               && (juce::int64) thumbnailOffset + thumbnailLength <= fileSize;
    }

    Header readHeader(juce::InputStream& stream)
    {
        Header header;
        header.tag = stream.readInt();
        // For other tags only four bytes are consumed and both fields stay 0, which thumbnailFits
        // rejects.
        if (header.tag == version3Tag)
        {
            header.thumbnailOffset = stream.readInt();
            header.thumbnailLength = stream.readInt();
        }
        return header;
    }

    juce::MemoryBlock readThumbnailBytes(const juce::File& file)
    {
        juce::FileInputStream in(file);
        if (! in.openedOk())
            return {};
        const Header header = readHeader(in);
        juce::MemoryBlock bytes;
        // The check comes first also because a negative length would make readIntoMemoryBlock read
        // on to the end of the stream.
        if (header.thumbnailFits(in.getTotalLength()) && in.setPosition(header.thumbnailOffset))
            in.readIntoMemoryBlock(bytes, header.thumbnailLength);
        return bytes;
    }

    SettingsRead readVersionedSettings(juce::InputStream& stream, SxPropertySet& settings)
    {
        const auto start = stream.getPosition();
        const int tag = stream.readInt();
        // Skips the offset and length fields; a version 2 set follows its tag directly.
        if (tag == version3Tag)
            stream.skipNextBytes(8);
        else if (tag != version2Tag)
        {
            // Goes back to where the caller's stream stood, so another format can be tried on it.
            stream.setPosition(start);
            return SettingsRead::notVersioned;
        }
        // Read apart, so that half a body never reaches the caller's set.
        SxPropertySet read;
        if (! read.readFromStream(stream))
            return SettingsRead::damaged;
        settings = read;
        return SettingsRead::whole;
    }

    juce::String legalBaseName(const juce::String& name)
    {
        const auto trimmed = name.trim();
        // Tested before the name is made legal, which would drop the slashes: "a/b" is refused
        // instead of quietly becoming "ab". Two dots in a row are refused anywhere, so "a..b"
        // fails too.
        if (trimmed.containsAnyOf("/\\") || trimmed.contains(".."))
            return {};
        const auto legal = juce::File::createLegalFileName(trimmed);
        return legal == "." ? juce::String() : legal;
    }
}
