#pragma once
// What the tests of a family's brush strip in the main window share: a stroke across the
// picture and pictures of the parts kept as test artefacts.
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/tests/ToolTestSupport.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "tools/SxBrushTool.h"

#include <cmath>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace brushstroke
{
    // The main component with the build's textures, as the program finds its own beside it.
    struct BuildPackHost : GenericAppComponent
    {
        juce::String getEditionKey() override { return ResourcePackFormat::defaultEditionKey; }
        std::unique_ptr<juce::InputStream> getResourcePackStream() override
        {
            return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
        }
    };

    // The host in a 1400 × 900 window, its tool bars and panels built, over the photograph.
    inline void showOver(GenericAppComponent& host, const juce::File& photograph)
    {
        host.startUp();
        host.buildUi();
        host.setSize(1400, 900);
        host.addToDesktop(0);
        host.setVisible(true);
        host.openImage(photograph, false);
    }

    inline juce::Point<float> viewPointOf(const GenericAppDocument& canvas, float x, float y)
    {
        const PathPoint p = canvas.imageToComponent(PathPoint(x, y, 1.0f));
        return { p.x, p.y };
    }

    // Pressed at one picture point, dragged to the other in ten steps, released.
    inline void dragBetween(GenericAppDocument& canvas, const PathPoint& from, const PathPoint& to)
    {
        tooltest::Finger mouse(canvas);
        const auto a = viewPointOf(canvas, from.x, from.y), b = viewPointOf(canvas, to.x, to.y);
        mouse.down(a.x, a.y);
        for (int step = 1; step <= 10; ++step)
            mouse.drag(a.x + (b.x - a.x) * (float) step / 10.0f, a.y + (b.y - a.y) * (float) step / 10.0f);
        mouse.up();
    }

    // Pressed at 0.3 of the picture's width on row y, dragged to 0.6 an event every 6 pixels,
    // released.
    inline void strokeAcross(GenericAppDocument& canvas, int width, float y)
    {
        tooltest::Finger mouse(canvas);
        const auto start = viewPointOf(canvas, (float) width * 0.3f, y);
        mouse.down(start.x, start.y);
        for (float x = (float) width * 0.3f; x <= (float) width * 0.6f; x += 6.0f)
        {
            const auto at = viewPointOf(canvas, x, y);
            mouse.drag(at.x, at.y);
        }
        mouse.up();
    }

    // What a stroke changed on the canvas: pixels inside those its rectangle touches (a dab's
    // edge may cover part of one), and pixels outside.
    struct StrokeChanges
    {
        int inside = 0, outside = 0;
    };

    inline StrokeChanges changesOf(const SxImageRgbaBytes& before, const SxImageRgbaBytes& after, const SxRectF& stroke)
    {
        const SxRectF touched { std::floor(stroke.left), std::floor(stroke.top), std::ceil(stroke.right),
                                std::ceil(stroke.bottom) };
        StrokeChanges changes;
        for (int py = 0; py < after.height; ++py)
            for (int px = 0; px < after.width; ++px)
                if (after.getPixel(px, py) != before.getPixel(px, py))
                    ++(touched.containsPoint(PathPoint((float) px, (float) py, 1.0f)) ? changes.inside : changes.outside);
        return changes;
    }

    // A full-strength stroke of the brush across row y of the canvas; the picture before it.
    inline SxHeldImage<SxImageRgbaBytes> strokeAtFullStrength(GenericAppDocument& canvas, SxBrushTool& brush, float y)
    {
        brush.setBrushOpacity(1.0f);
        SxHeldImage<SxImageRgbaBytes> before(canvas.getWorkingImage()->clone());
        strokeAcross(canvas, before->width, y);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        return before;
    }

    // The component painted on its own (a page may still be sliding in), on the panel's dark
    // background so light rows show, into the artefacts' folder.
    inline void keepArtefact(juce::Component& part, const juce::String& folderName, const juce::String& name)
    {
        ASSERT_FALSE(part.getLocalBounds().isEmpty()) << name;
        juce::Image picture(juce::Image::ARGB, part.getWidth(), part.getHeight(), true);
        {
            juce::Graphics g(picture);
            g.fillAll(juce::Colour(40, 40, 44));
            part.paintEntireComponent(g, false);
        }
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile(folderName);
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
    }
}
