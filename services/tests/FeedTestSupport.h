#pragma once
// The news feed and the banner against the loopback server: descriptors and pictures served
// from paths of the test's choice, a folder of the test's own for their files, and a callback
// that records what the main component would be told.
#include "ServiceTestSupport.h"

#include "WidgetTestSupport.h"

#include "foundation/SxPropertySet.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace feedtest
{
    inline std::string pngBytes(int width, int height, juce::Colour colour = juce::Colours::orange)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(widgettest::solidPicture(width, height, colour), out);
        return std::string((const char*) out.getData(), out.getDataSize());
    }

    // A PNG header announcing a picture far too large to decode, followed by junk.
    inline std::string hugeDeclaredPng()
    {
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (unsigned v : { 200000u, 200000u })
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back((char) ((v >> shift) & 0xff));
        bytes.append(std::string(64, '\x5a'));
        return bytes;
    }

    inline std::string plistText(std::initializer_list<std::pair<const char*, juce::String>> pairs)
    {
        SxPropertySet set;
        for (const auto& [key, value] : pairs)
            set.setStringValue(key, value);
        return set.createPlistXml()->toString().toStdString();
    }

    // Waits (pumping messages) until the condition holds or a few seconds passed.
    inline bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 250 && !condition(); ++i)
            widgettest::pumpMessages(20);
        return condition();
    }

    struct FeedTest : servicetest::OnlineServicesTest
    {
        void SetUp() override
        {
            OnlineServicesTest::SetUp();
            widgettest::installGalleryPictures();
            folder.createDirectory();
            // Off the screen: the popover and the banner open inside it, and these tests run
            // without a display.
            main.setSize(900, 700);
        }

        void TearDown() override
        {
            outer.deleteRecursively();
            widgettest::forgetPictures();
            OnlineServicesTest::TearDown();
        }

        std::string address(const std::string& path) const { return server.addressOf(path).toStdString(); }

        int requestsTo(const std::string& path) const
        {
            int count = 0;
            for (const auto& request : server.requests())
                count += request.path == path ? 1 : 0;
            return count;
        }

        // The folder's own files; the parent stands for "outside".
        const juce::File outer = makeUniqueTempFolder("corvella-feed");
        const juce::File folder = outer.getChildFile("inside");
        widgettest::FakeMainComponent main;
    };
}
