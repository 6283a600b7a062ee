#pragma once
// Shared by the image-list tests: a small resource pack of coloured squares served from
// memory, encoded pictures for data-block lists, and a listener that records reports.
#include "GenericImageList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace imagelisttest
{
    juce::MemoryBlock pngOf(juce::Colour colour, int size = 16);

    // Serves a pack file holding one pack of the named PNG entries while it lives, and counts
    // how often the pack is opened (each entry read opens it once).
    class TestPack
    {
    public:
        TestPack(const juce::String& packName, const juce::StringArray& entryNames);
        ~TestPack();

        int getOpenCount() const { return *opened; }

    private:
        std::shared_ptr<std::atomic<int>> opened = std::make_shared<std::atomic<int>>(0);
    };

    // Encoded pictures for lists fed from data blocks; the arrays stay valid while it lives.
    struct DataBlocks
    {
        explicit DataBlocks(int count);
        void applyTo(GenericImageList& list) const;

        std::vector<juce::MemoryBlock> blocks;
        std::vector<const uint8_t*> data;
        std::vector<int32_t> sizes;
    };

    struct RecordingListener : public GenericImageListCallback
    {
        void imageListItemSelected(GenericImageList*, int index) override { reports.push_back(index); }
        std::vector<int> reports;
    };
}
