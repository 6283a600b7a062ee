#pragma once
// The world the watercolour styles render in: the toolkit, the embedded bundles (the paint
// tip, the built-in presets), the build's resource pack and the registered effect classes.
#include "EffectClasses.h"

#include "app/EffectRegistration.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class OndelleTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        installEmbeddedResources();
        setResourcePackStreamSource([] {
            return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
        });
        registerEffectClasses();
    }
    static void TearDownTestSuite()
    {
        setResourcePackStreamSource({});
        gui.reset();
    }

    // The registered style classes, in table order: a rule every style keeps is a table over these.
    static std::vector<const char*> everyStyleClass()
    {
        std::vector<const char*> classes;
        for (const auto& row : EffectRegistration::getCategoryTable())
            for (const char* className : row.classNames)
                classes.push_back(className);
        return classes;
    }

    // The first component of that name in the tree, depth first; none when no component has it.
    static juce::Component* findByName(juce::Component& root, const juce::String& name)
    {
        if (root.getName() == name)
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = findByName(*child, name))
                return found;
        return nullptr;
    }

    // A small photo-like picture: a colour ramp with a dark disc, opaque unless told.
    static SxHeldImage<SxImageRgbaBytes> makePicture(int width, int height, bool varyAlpha = false)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool inDisc = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2)
                                    < width * height / 16;
                const auto r = (uint8_t) (255 * x / width), g = (uint8_t) (255 * y / height);
                const auto b = (uint8_t) (inDisc ? 30 : 200);
                const auto a = (uint8_t) (varyAlpha ? (x * 7 + y * 3) % 256 : 255);
                image->setPixel(packed::make(a, inDisc ? (uint8_t) (r / 4) : r, g, b), x, y);
            }
        return image;
    }

    static RenderRequest requestFor(SxImageRgbaBytes& input)
    {
        RenderRequest request;
        request.input = &input;
        request.base = &input;
        request.scale = (float) std::max(input.width, input.height) / 1024.0f;
        return request;
    }

    // Same size and every pixel equal.
    static bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        if (a.width != b.width || a.height != b.height)
            return false;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixel(x, y) != b.getPixel(x, y))
                    return false;
        return true;
    }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
