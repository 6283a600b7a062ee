#pragma once
// What the window tests of the effect pages share: the message loop, finding a row by its
// component name, a dark window like the one under the canvas, and screenshots kept as test
// artefacts.
#include "foundation/SxImageTypes.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace guitest
{
    // The embedded bundles and the build's resource pack, as the program has them.
    inline void useBuildResources()
    {
        installEmbeddedResources();
        setResourcePackStreamSource([] {
            return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
        });
    }

    inline void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    // The first component of that name in the tree, depth first; none when no component has it.
    inline juce::Component* findByName(juce::Component& root, const juce::String& name)
    {
        if (root.getName() == name)
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = findByName(*child, name))
                return found;
        return nullptr;
    }

    // The component as shown, as a PNG in the test artefacts.
    inline void saveArtefact(juce::Component& shown, const juce::String& name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f), out);
    }

    // A style that counts the renders it asks for instead of asking for them.
    template <typename Style>
    struct Counting : Style
    {
        void requestRender(const SxRectF*) override { ++renders; }
        int renders = 0;
    };

    struct DarkWindow : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(48, 50, 54)); }
    };
}
