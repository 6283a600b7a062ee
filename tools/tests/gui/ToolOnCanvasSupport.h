#pragma once
// What the canvas-tool tests share: a main component that records the regions it is asked to
// render, a tool placed on a canvas that shows image pixels one to one, point checks, and the
// canvas painted into a picture that can be kept as a test artefact.
#include "app/GenericAppComponent.h"
#include "app/SxTool.h"
#include "app/tests/ToolTestSupport.h"
#include "foundation/SxImageLoader.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPathPoint.h"
#include "widgets/SxUiImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tooltest
{
    struct RegionRecorder : GenericAppComponent
    {
        void renderRegion(const SxRectF& rect, int) override { regions.push_back(rect); }
        std::vector<SxRectF> regions;
    };

    // Selects the tool on the canvas, which shows image pixels one to one from its top-left corner.
    inline void selectOnOneToOneCanvas(SxTool& tool, RecordingCanvas& canvas)
    {
        canvas.zoom = 1.0f;
        canvas.offsetX = canvas.offsetY = 0.0f;
        tool.setView(&canvas);
        tool.setSelected(true);
        canvas.activeTool = &tool;
    }

    // The photograph the tools are shown over; it comes with a Debian package.
    inline juce::File photograph() { return juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"); }
    constexpr const char* noPhotograph = "the photograph comes with the Debian package mate-backgrounds, not installed here";

    // The photograph at fit on an 800 x 600 canvas; no image when it is not installed.
    struct PhotoOnCanvas
    {
        PhotoOnCanvas() : image(photograph().existsAsFile() ? loadImageFile(photograph()) : nullptr)
        {
            canvas.setSize(800, 600);
            if (image == nullptr)
                return;
            canvas.setImage(image.get());
            canvas.fitToWindow(false);
        }
        SxHeldImage<SxImageRgbaBytes> image;
        GenericAppDocument canvas { false };
    };

    // The canvas as it would appear on screen, with the current tool's overlay.
    inline juce::Image paintCanvas(juce::Component& canvas)
    {
        juce::Image picture(juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
        juce::Graphics g(picture);
        canvas.paintEntireComponent(g, false);
        return picture;
    }

    // Keeps the picture as <name> among the test artefacts; a failed write fails the test.
    inline void keepArtefact(const juce::Image& picture, const juce::String& name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
    }

    inline void expectAt(const PathPoint& p, float x, float y, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-4f) << what;
        EXPECT_NEAR(p.y, y, 1e-4f) << what;
    }

    // The names of the UI pictures a paint of the canvas asks for, in order; none is drawn.
    inline std::vector<std::string> picturesPainted(juce::Component& canvas)
    {
        static std::vector<std::string> requested;
        requested.clear();
        setUiResourceLookup([](const char* name, int& size) -> const void* {
            requested.emplace_back(name);
            size = 0;
            return nullptr;
        });
        paintCanvas(canvas);
        setUiResourceLookup(nullptr);
        return requested;
    }
}
