#include "PluginTestSupport.h"

#include <cstdlib>
#include <sys/stat.h>

namespace plugintest
{
    namespace
    {
        constexpr Deliverable testDeliverable { "Pintora - Sketch", "Pintora - Sketch Plugin" };

        // The host's procedures are plain functions; so are the entry points they reach.
        FilterPlugin* current = nullptr;
        bool allocationsFail = false;

        void* allocate(size_t size)
        {
            return allocationsFail ? nullptr : std::malloc(size);
        }

        void pluginMain(int16_t selector, void* parameters, intptr_t* data, int16_t* result)
        {
            current->main(selector, parameters, data, result);
        }

        intptr_t pluginProc(void* window, uint32_t message, uintptr_t param1, intptr_t param2)
        {
            return current->windowProc(window, message, param1, param2);
        }

        const PIResourceEntry* noResources()
        {
            static const PIResourceEntry none[] { { 0, 0, nullptr, 0 } };
            return none;
        }

        int permissionsOf(const juce::File& file)
        {
            struct stat info {};
            return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
        }

        void invert(juce::MemoryBlock& pixels)
        {
            auto* bytes = static_cast<uint8_t*>(pixels.getData());
            for (size_t i = 0; i < pixels.getSize(); ++i)
                bytes[i] = (uint8_t) (255 - bytes[i]);
        }
    }

    bool PlayedApplication::start(const juce::File&, const juce::StringArray& arguments)
    {
        ++starts;
        if (failToStart || arguments != juce::StringArray { "photoshop " })
            return false;
        started = running = true;

        const auto home = juce::File(juce::String::fromUTF8(std::getenv("HOME")));
        flagPresentAtStart = home.getChildFile(HandOverFileName::flag).existsAsFile();
        requestFileMode = permissionsOf(home.getChildFile(HandOverFileName::image));
        flagFileMode = permissionsOf(home.getChildFile(HandOverFileName::flag));
        auto read = readHostExchangeRequest(home.getChildFile(HandOverFileName::image));
        // Moved, not copied: the toolkit's copy of an empty block hands memcpy a null pointer.
        request = std::move(read.record);
        const auto actionFile = home.getChildFile(HandOverFileName::actionData);
        actionDataFileText = actionFile.existsAsFile() ? actionFile.loadFileAsString() : juce::String();
        if (! request || behaviour == AppBehaviour::quitWithoutApplying)
        {
            running = behaviour == AppBehaviour::staysRunning;
            return true;
        }
        if (behaviour == AppBehaviour::staysRunning)
            return true;

        HostExchangeResult result { "Corvella", actionText, request->pixelData };
        invert(result.pixelData);
        if (behaviour == AppBehaviour::applyWrongSize)
            result.pixelData.setSize(result.pixelData.getSize() * 2, true);
        handBackHostExchangeResult(home.getChildFile(HandOverFileName::image), home.getChildFile(HandOverFileName::done), result);
        if (behaviour == AppBehaviour::writeDamagedResult)
        {
            // The pixel block's length says more than the file holds.
            juce::MemoryBlock whole;
            const auto image = home.getChildFile(HandOverFileName::image);
            image.loadFileAsData(whole);
            whole.setSize(whole.getSize() - 10);
            image.replaceWithData(whole.getData(), whole.getSize());
        }
        running = false;
        return true;
    }

    void PlayedApplication::end()
    {
        if (running)
            ++ends;
        running = false;
    }

    PluginInTest::PluginInTest()
    {
        plugin = std::make_unique<FilterPlugin>(testDeliverable,
                                                FilterPluginServices { application, clock, allocate });
        current = plugin.get();
        testHost = std::make_unique<PluginTestHost>(pluginMain, pluginProc, noResources);
    }

    PluginInTest::~PluginInTest()
    {
        testHost.reset();
        current = nullptr;
        allocationsFail = false;
    }

    void PluginInTest::setAllocationsFail(bool fail)
    {
        allocationsFail = fail;
    }
}
