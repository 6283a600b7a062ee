/*
 * Lets chalk items run without the main component: the suite sets up the toolkit and resources
 * once, and each test gets a fresh layer wired to a fresh callback. Requests made through either
 * are counted or listed instead of acted on, so a test reads the counters after driving an item.
 * The picture and comparison helpers stand apart from the fixture and serve to check what an item
 * did to its pixels or mask.
 */
#pragma once
// The chalk items' world: the toolkit, the embedded bundles, the build's resource pack, an
// owning layer whose callback records what the items ask of the main component, and small
// pictures to chalk.
#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace slatewisetest
{
    struct RecordingCallback : LayerCallback
    {
        void saveUndoState() override { ++undoStates; }
        // Keeps the rectangles in call order and drops the second argument.
        void renderRegion(const SxRectF& rect, int) override { regions.push_back(rect); }
        int undoStates = 0;
        std::vector<SxRectF> regions;
    };

    struct RecordingLayer : Layer
    {
        // Counts the request and renders nothing; the rectangle is ignored, so partial and whole
        // requests count alike.
        void requestRender(const SxRectF*) override { ++renders; }
        int renders = 0;
    };

    class ItemTest : public ::testing::Test
    {
    public:
        static void SetUpTestSuite()
        {
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            installEmbeddedResources();
            setResourcePackStreamSource([] {
                return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
            });
        }
        static void TearDownTestSuite()
        {
            // The stream source is cleared and the toolkit shut down so that neither outlasts the
            // suite; the next suite installs its own.
            setResourcePackStreamSource({});
            gui.reset();
        }

    protected:
        void SetUp() override { owner.setLayerCallback(&callback); }
        // Detaches the callback while both members are still alive.
        void TearDown() override { owner.setLayerCallback(nullptr); }

        // Checks a component before its children, so the root itself can match and the first hit
        // in depth-first order wins; null when no name fits.
        static juce::Component* findByName(juce::Component& root, const juce::String& name)
        {
            if (root.getName() == name)
                return &root;
            for (auto* child : root.getChildren())
                if (auto* found = findByName(*child, name))
                    return found;
            return nullptr;
        }

        RecordingCallback callback;
        RecordingLayer owner;
        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    // An asymmetric picture: a horizontal ramp, a white disc left of centre, a dark bar at the
    // top, so any mirror or turn shows.
    inline SxImageRgbaBytes* makePicture(int width, int height)
    {
        // The caller owns the returned picture.
        auto* picture = new SxImageRgbaBytes(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const float dx = (float) x - width * 0.3f, dy = (float) y - height * 0.55f;
                // At width 100 the ramp runs from 40 at x = 0 to 200 at x = 99; the max keeps a
                // width of 1 from dividing by zero.
                int v = 40 + 160 * x / std::max(1, width - 1);
                if (dx * dx + dy * dy < (float) (height * height) * 0.06f)
                    v = 250;
                // Tested last, so the bar covers the disc where they meet. Below a height of 8 the
                // division gives 0 and there is no bar.
                if (y < height / 8)
                    v = 10;
                // Blue runs against red: the disc's 250 becomes (250, 187, 5) and the bar's 10
                // becomes (10, 7, 245).
                picture->setPixel(packed::make(255, (uint8_t) v, (uint8_t) (v * 3 / 4), (uint8_t) (255 - v)), x, y);
            }
        return picture;
    }

    inline bool sameMask(const SxImageAlphaByte* a, const SxImageAlphaByte* b)
    {
        // Two absent masks are equal; one absent mask differs from any present one.
        if (a == nullptr || b == nullptr)
            return a == b;
        return a->width == b->width && a->height == b->height
               && std::equal(a->data, a->data + (size_t) a->width * (size_t) a->height, b->data);
    }

    inline bool sameImage(const SxImageRgbaBytes* a, const SxImageRgbaBytes* b)
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        // The sizes are compared first because the byte comparison takes its length from the first
        // image alone.
        return a->width == b->width && a->height == b->height && std::equal(a->data, a->data + a->getNumBytes(), b->data);
    }
}
