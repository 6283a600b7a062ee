#pragma once
// What the canvas-tool tests share: a main component that records the regions it is asked to
// render, a tool placed on a canvas that shows image pixels one to one, point checks, and the
// canvas painted into a picture that can be kept as a test artefact.
#include "app/GenericAppComponent.h"
#include "app/LayerCallback.h"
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

    // The photograph's canvas at (50, 50) in a 900 x 700 main component shown on the desktop,
    // so that call-outs have a window; check the photograph is installed first.
    struct PhotoInMainWindow
    {
        PhotoInMainWindow()
        {
            main.setSize(900, 700);
            main.addAndMakeVisible(photo.canvas);
            photo.canvas.setBounds(50, 50, 800, 600);
            main.addToDesktop(0);
            main.setVisible(true);
        }
        // Makes the tool the canvas's current one, selected.
        void select(SxTool& tool)
        {
            tool.setView(&photo.canvas);
            tool.setSelected(true);
            photo.canvas.activeTool = &tool;
        }
        RegionRecorder main;
        PhotoOnCanvas photo;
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

    // The main component's side: the photograph as the work image, and the tool it is told to
    // make current becomes the canvas's tool.
    struct PhotoCanvasHost final : LayerCallback
    {
        explicit PhotoCanvasHost(PhotoOnCanvas& photoToUse) : photo(photoToUse) {}

        SxImageRgbaBytes* getWorkImage() override { return photo.image.get(); }
        void setActiveTool(SxTool* tool) override
        {
            auto& canvas = photo.canvas;
            if (canvas.activeTool != nullptr && canvas.activeTool != tool)
                canvas.activeTool->setSelected(false);
            canvas.activeTool = tool;
            if (tool == nullptr)
                return;
            tool->setView(&canvas);
            tool->setSelected(true);
        }

        PhotoOnCanvas& photo;
    };

    // A stroke along image points, dragged in view pixels in small steps.
    inline void dragAcross(GenericAppDocument& canvas, PathPoint from, PathPoint to)
    {
        Finger finger(canvas);
        const auto start = canvas.imageToComponent(from);
        finger.down(start.x, start.y);
        for (int i = 1; i <= 24; ++i)
        {
            const float f = (float) i / 24.0f;
            const auto p = canvas.imageToComponent({ from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, 1.0f });
            finger.drag(p.x, p.y);
        }
        finger.up();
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
