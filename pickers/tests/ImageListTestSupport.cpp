/*
 * Builds in-memory fixtures for image lists: PNG squares, a pack file made of them, and pointer
 * arrays over encoded pictures. A TestPack installs its file as the stream source for resource
 * packs and takes the source away on destruction, so one should be alive at a time.
 */
#include "ImageListTestSupport.h"

#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"

namespace imagelisttest
{
    juce::MemoryBlock pngOf(juce::Colour colour, int size)
    {
        juce::Image image(juce::Image::ARGB, size, size, true);
        image.clear(image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(image, out);
        return out.getMemoryBlock();
    }

    namespace
    {
        // The pack format: the index offset, the entries' bytes, then the index length and set.
        juce::MemoryBlock makePackFile(const juce::String& packName, const juce::StringArray& entryNames)
        {
            juce::MemoryOutputStream file;
            // Room for the index offset, which is known only after the entries are written.
            file.writeInt64(0);
            SxPropertySet entries;
            entries.setIntValue("Count", entryNames.size());

            for (int i = 0; i < entryNames.size(); ++i)
            {
                // Hues step by an eighth, so the first eight entries differ and entry 8 has the
                // hue of entry 0 again.
                const auto bytes = pngOf(juce::Colour::fromHSV((float) i / 8.0f, 0.7f, 0.9f, 1.0f));
                const juce::String n(i);
                entries.setStringValue("Name" + n, entryNames[i]);
                entries.setIntValue("Location" + n, (int) file.getPosition());
                entries.setIntValue("Size" + n, (int) bytes.getSize());
                file.write(bytes.getData(), bytes.getSize());
            }

            SxPropertySet index;
            index.setPropertySetValue(packName, entries);
            const auto indexOffset = (juce::int64) file.getPosition();
            const auto body = index.writeToMemory();
            file.writeInt64((juce::int64) body.getSize());
            file.write(body.getData(), body.getSize());

            juce::MemoryBlock block(file.getData(), file.getDataSize());
            // The eight zero bytes at the front now get the real offset.
            block.copyFrom(&indexOffset, 0, sizeof(indexOffset));
            return block;
        }
    }

    TestPack::TestPack(const juce::String& packName, const juce::StringArray& entryNames)
    {
        auto file = std::make_shared<juce::MemoryBlock>(makePackFile(packName, entryNames));
        auto counter = opened;
        // The lambda shares ownership of the bytes and the counter, because each stream reads the
        // block in place without a copy.
        setResourcePackStreamSource([file, counter] {
            ++*counter;
            return std::make_unique<juce::MemoryInputStream>(*file, false);
        });
        // Loading the index may itself open the stream, so the count is cleared afterwards and
        // starts at the first read a test causes.
        loadResourcePackIndex();
        *opened = 0;
    }

    TestPack::~TestPack()
    {
        setResourcePackStreamSource({});
    }

    DataBlocks::DataBlocks(int count)
    {
        for (int i = 0; i < count; ++i)
            blocks.push_back(pngOf(juce::Colour::fromHSV((float) i / (float) count, 0.8f, 0.8f, 1.0f)));

        // Pointers are taken in a second loop, once blocks has stopped growing.
        for (const auto& block : blocks)
        {
            data.push_back(static_cast<const uint8_t*>(block.getData()));
            sizes.push_back((int32_t) block.getSize());
        }
    }

    void DataBlocks::applyTo(GenericImageList& list) const
    {
        list.itemData = data.data();
        list.itemDataSizes = sizes.data();
        list.itemCount = (int32_t) data.size();
    }
}
