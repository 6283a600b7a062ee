// The ellipse add-on on a layer: its tool and option panel, the add and remove buttons, the
// ellipses saved in the 1000 × 1000 frame and read back (also from broken sets), the soft
// mask the renders get, and the full-size conversion.
#include "EllipseAddon.h"

#include "app/Layer.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponent.h"
#include "widgets/SxComponentTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // The main component's side: a work image of a chosen size and the tool it is told to make current.
    struct HostCallback final : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work.get(); }
        void saveUndoState() override { ++undoSnapshots; }
        void setActiveTool(SxTool* tool) override { activeTools.push_back(tool); }

        std::unique_ptr<SxImageRgbaBytes> work = std::make_unique<SxImageRgbaBytes>(500, 250);
        int undoSnapshots = 0;
        std::vector<SxTool*> activeTools;
    };

    struct LayerWithEllipses
    {
        LayerWithEllipses()
        {
            installEmbeddedResources();
            layer.setLayerCallback(&host);
            addon = new EllipseAddon(layer);
        }

        void buildTools()
        {
            layer.createToolPanel();
            tool = addon->getEllipseTool();
        }

        juce::Button* button(const juce::String& name) const
        {
            return dynamic_cast<juce::Button*>(findDescendantByName(*tool->getToolUIComponent(), name));
        }

        void click(const juce::String& name) const
        {
            // The real road: the button's listener is the layer, which passes it to its add-ons.
            layer.buttonClicked(button(name));
        }

        HostCallback host;
        mutable Layer layer;
        EllipseAddon* addon = nullptr;   // owned by the layer
        SxEllipseTool* tool = nullptr;   // owned by the layer's tool list
    };

    EllipseShape ellipseAt(float cx, float cy, float rx, float ry, double angle = 0.0)
    {
        EllipseShape e;
        e.centre = PathPoint(cx, cy, 1.0f);
        e.radii = PathPoint(rx, ry, 1.0f);
        e.angle = angle;
        e.update();
        return e;
    }

    uint8_t at(const SxImageAlphaByte& mask, int x, int y) { return mask.getLinePointer(y)[x]; }

    SxImageAlphaByte maskOf(const std::vector<EllipseShape>& shapes, bool invert, int width = 500, int height = 250)
    {
        SxImageAlphaByte mask(width, height);
        EllipseAddon::renderEllipses(shapes, invert, mask);
        return mask;
    }
}

TEST(EllipseAddon, TheToolAndItsOptionPanel)
{
    LayerWithEllipses t;
    t.buildTools();
    ASSERT_NE(t.tool, nullptr);
    EXPECT_EQ(t.tool->getName(), juce::String("ellipseTool"));
    EXPECT_EQ(t.tool->getBounds(), juce::Rectangle<int>(115, 0, 50, 27));
    EXPECT_EQ(t.tool->ellipseCallback, t.addon);
    EXPECT_EQ(t.layer.getActiveTool(), t.tool);
    const auto picture = t.tool->getNormalImage();
    EXPECT_EQ(picture.getWidth(), 100) << "drawn at half size: 50 × 27";
    EXPECT_EQ(picture.getHeight(), 54);

    struct Part { const char* name; juce::Rectangle<int> bounds; };
    for (const auto& p : { Part { "Add Detail", { 0, 2, 90, 23 } }, Part { "addEllipseTool", { 52, 0, 52, 27 } },
                           Part { "Delete Detail", { 103, 2, 99, 23 } }, Part { "removeEllipseTool", { 167, 0, 50, 27 } },
                           Part { "invertEllipseButton", { 220, 5, 65, 20 } }, Part { "applyButton", { 412, 6, 75, 18 } } })
    {
        SCOPED_TRACE(p.name);
        auto* part = findDescendantByName(*t.tool->getToolUIComponent(), p.name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getBounds(), p.bounds);
    }
    EXPECT_TRUE(t.button("addEllipseTool")->isEnabled());
    EXPECT_FALSE(t.button("removeEllipseTool")->isEnabled()) << "nothing to remove yet";

    // A suppressing add-on builds nothing.
    LayerWithEllipses quiet;
    quiet.addon->toolsSuppressed = true;
    quiet.buildTools();
    EXPECT_EQ(quiet.tool, nullptr);
    EXPECT_FALSE(quiet.layer.hasTools());
}

TEST(EllipseAddon, AddAndRemoveButtonsFollowTheCount)
{
    LayerWithEllipses t;
    t.buildTools();
    auto* add = t.button("addEllipseTool");
    auto* remove = t.button("removeEllipseTool");
    for (int i = 1; i <= 4; ++i)
    {
        t.click("addEllipseTool");
        ASSERT_EQ(t.addon->getEllipses().size(), (size_t) i);
        EXPECT_EQ(add->isEnabled(), i < 4) << "after the " << i << ". add";
        EXPECT_TRUE(remove->isEnabled());
    }
    EXPECT_EQ(t.host.undoSnapshots, 4) << "every change stored for undo";
    const auto& first = t.addon->getEllipses()[0];
    EXPECT_EQ(first.centre.x, 250.0f);
    EXPECT_EQ(first.centre.y, 125.0f);
    EXPECT_EQ(first.radii.x, 100.0f);
    EXPECT_EQ(first.radii.y, 50.0f);
    EXPECT_LE(std::abs(first.angle), 0.1);
    EXPECT_EQ(first.hardness, 0.4);
    // The tool was not current: it is made current (none first, then the tool).
    ASSERT_GE(t.host.activeTools.size(), 2u);
    EXPECT_EQ(t.host.activeTools[0], nullptr);
    EXPECT_EQ(t.host.activeTools[1], t.tool);

    t.click("addEllipseTool");
    EXPECT_EQ(t.addon->getEllipses().size(), 4u) << "the fifth is refused";

    for (int i = 3; i >= 0; --i)
    {
        t.click("removeEllipseTool");
        ASSERT_EQ(t.addon->getEllipses().size(), (size_t) i);
        EXPECT_TRUE(add->isEnabled());
        EXPECT_EQ(remove->isEnabled(), i > 0) << "with " << i << " left";
    }
    t.click("addEllipseTool");
    EXPECT_TRUE(remove->isEnabled()) << "the next add enables removing again";

    // Without a picture open there is nothing to place.
    t.host.work.reset();
    EXPECT_FALSE(t.addon->makeDefaultEllipse().has_value());
    t.click("addEllipseTool");
    EXPECT_EQ(t.addon->getEllipses().size(), 1u);

    EXPECT_FALSE(t.addon->isInverted());
    t.click("invertEllipseButton");
    EXPECT_TRUE(t.addon->isInverted());
}

TEST(EllipseAddon, EllipsesAreSavedInTheFrameAndReadBackInOrder)
{
    LayerWithEllipses t;   // work image 500 × 250: x doubles and y quadruples in the frame
    auto& ellipses = t.addon->getEllipses();
    ellipses = { ellipseAt(100.0f, 50.0f, 40.0f, 20.0f, 0.25), ellipseAt(300.0f, 100.0f, 60.0f, 30.0f, -0.5),
                 ellipseAt(450.0f, 200.0f, 25.0f, 12.5f, 1.0) };
    ellipses[1].ellipseSelected = true;
    const auto before = ellipses;

    SxPropertySet set;
    t.layer.saveProperties(set, nullptr);
    EXPECT_EQ(set.getIntValue("numberEllipses"), 3);
    struct Key { const char* key; double value; };
    for (const auto& k : { Key { "ellipseXValue", 200.0 }, Key { "ellipseYValue", 200.0 }, Key { "ellipseRadiusXValue", 80.0 },
                           Key { "ellipseRadiusYValue", 80.0 }, Key { "mOrientation", 0.25 }, Key { "ellipseXValue1", 600.0 },
                           Key { "ellipseYValue1", 400.0 }, Key { "mOrientation1", -0.5 }, Key { "ellipseXValue2", 900.0 },
                           Key { "ellipseRadiusYValue2", 50.0 } })
        EXPECT_NEAR(set.getDoubleValue(k.key), k.value, 1e-4) << k.key;
    EXPECT_FALSE(set.containsKey("ellipseXValue3"));
    for (size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ellipses[i].centre == before[i].centre && ellipses[i].radii == before[i].radii) << "saving leaves it as it was";
        EXPECT_TRUE(ellipses[i].ellipseSelected == before[i].ellipseSelected);
    }

    LayerWithEllipses other;
    other.layer.loadProperties(set, nullptr);
    const auto& loaded = other.addon->getEllipses();
    ASSERT_EQ(loaded.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(loaded[i].centre.x, before[i].centre.x, 1e-3f);
        EXPECT_NEAR(loaded[i].centre.y, before[i].centre.y, 1e-3f);
        EXPECT_NEAR(loaded[i].radii.x, before[i].radii.x, 1e-3f);
        EXPECT_NEAR(loaded[i].radii.y, before[i].radii.y, 1e-3f);
        EXPECT_NEAR(loaded[i].angle, before[i].angle, 1e-5);
        EXPECT_FALSE(loaded[i].ellipseSelected);
        EXPECT_EQ(loaded[i].hardness, 0.0);
    }

    // No ellipse: no keys.
    SxPropertySet empty;
    LayerWithEllipses none;
    none.layer.saveProperties(empty, nullptr);
    EXPECT_FALSE(empty.containsKey("numberEllipses"));
}

TEST(EllipseAddon, BrokenSetsLoadFiniteEllipsesAndABoundedCount)
{
    struct Case { const char* what; std::vector<std::pair<const char*, const char*>> values; size_t count; };
    for (const auto& c : { Case { "no radii", { { "numberEllipses", "1" }, { "ellipseXValue", "500" }, { "ellipseYValue", "500" } }, 1 },
                           Case { "zero radii", { { "numberEllipses", "1" }, { "ellipseRadiusXValue", "0" }, { "ellipseRadiusYValue", "0" } }, 1 },
                           Case { "not a number", { { "numberEllipses", "1" }, { "ellipseXValue", "nan" }, { "ellipseRadiusXValue", "inf" },
                                                    { "ellipseRadiusYValue", "-40" }, { "mOrientation", "nan" } }, 1 },
                           Case { "a huge count", { { "numberEllipses", "2000000000" } }, 4 },
                           Case { "a negative count", { { "numberEllipses", "-3" } }, 0 },
                           Case { "no count", { { "ellipseXValue", "10" } }, 0 } })
    {
        SCOPED_TRACE(c.what);
        SxPropertySet set;
        for (const auto& [key, value] : c.values)
            set.setValue(key, value);
        LayerWithEllipses t;
        t.layer.loadProperties(set, nullptr);
        const auto& loaded = t.addon->getEllipses();
        ASSERT_EQ(loaded.size(), c.count);
        for (const auto& e : loaded)
        {
            EXPECT_TRUE(std::isfinite(e.centre.x) && std::isfinite(e.centre.y) && std::isfinite(e.angle));
            EXPECT_GE(e.radii.x, 1.0f);
            EXPECT_GE(e.radii.y, 1.0f);
            EXPECT_TRUE(std::isfinite(e.invRadiusX) && std::isfinite(e.invRadiusY));
        }
        if (c.count == 0)
            continue;
        // The mask the render gets is a number everywhere: no NaN reached it.
        SxImageRgbaBytes input(500, 250);
        RenderRequest request;
        request.input = &input;
        t.addon->prepareRender(request);
        ASSERT_NE(t.addon->getEllipseMask(), nullptr);
        int high = 0;
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 500; ++x)
                high += at(*t.addon->getEllipseMask(), x, y) > 128;
        EXPECT_LT(high, 100) << "tiny ellipses, not a mask gone solid";
    }
}

TEST(EllipseAddon, TheMaskReachesAFifthBeyondTheRadiiAndMergesSeveral)
{
    // One ellipse of 100 × 50 at (250, 125) is drawn as 120 × 60, 255 inside.
    const auto one = maskOf({ ellipseAt(250.0f, 125.0f, 100.0f, 50.0f) }, false);
    EXPECT_GE(at(one, 250, 125), 253);
    EXPECT_GT(at(one, 250 + 105, 125), 5) << "beyond the radius, inside 1.2 times it";
    EXPECT_LE(at(one, 250 + 125, 125), 1);
    EXPECT_GT(at(one, 250, 125 + 52), 5);
    EXPECT_LE(at(one, 250, 125 + 65), 1);

    // Two apart: each inside is high, the union of both.
    const std::vector<EllipseShape> two { ellipseAt(100.0f, 125.0f, 40.0f, 40.0f), ellipseAt(380.0f, 125.0f, 40.0f, 40.0f) };
    const auto both = maskOf(two, false);
    EXPECT_GE(at(both, 100, 125), 253);
    EXPECT_GE(at(both, 380, 125), 253);
    EXPECT_LE(at(both, 240, 125), 1);

    // Where two overlap the merge is v + (255 − v) × t / 255: above either alone.
    const std::vector<EllipseShape> overlapping { ellipseAt(230.0f, 125.0f, 50.0f, 50.0f), ellipseAt(270.0f, 125.0f, 50.0f, 50.0f) };
    const auto merged = maskOf(overlapping, false);
    const auto left = maskOf({ overlapping[0] }, false), right = maskOf({ overlapping[1] }, false);
    const int x = 250, y = 125;   // 20 from either centre (the renders' dither moves each by a step or so)
    const int l = at(left, x, y), r = at(right, x, y);
    EXPECT_NEAR(at(merged, x, y), l + (255 - l) * r / 255, 4);
    EXPECT_GT(at(merged, x, y), std::max(l, r) + 20);

    // Inverted, one or several: low inside, high outside.
    for (const auto& shapes : { std::vector<EllipseShape> { ellipseAt(250.0f, 125.0f, 100.0f, 50.0f) }, two })
    {
        const auto inverted = maskOf(shapes, true);
        EXPECT_LE(at(inverted, (int) shapes[0].centre.x, 125), 2);
        EXPECT_GE(at(inverted, 5, 5), 253);
    }
}

TEST(EllipseAddon, RendersReadTheHandedOverEllipsesAndFullSizeRendersTheirScaledCopies)
{
    LayerWithEllipses t;
    t.buildTools();
    t.click("addEllipseTool");
    auto& live = t.addon->getEllipses();
    live[0].angle = 0.0;
    t.addon->ellipsesChanged();

    // A drag in progress moves the live ellipse; a render meanwhile still sees the last change.
    live[0].centre.x = 60.0f;
    SxImageRgbaBytes work(500, 250);
    RenderRequest request;
    request.input = &work;
    t.addon->prepareRender(request);
    EXPECT_GE(at(*t.addon->getEllipseMask(), 250, 125), 253);
    EXPECT_LE(at(*t.addon->getEllipseMask(), 60, 125), 1);
    t.addon->ellipsesChanged();
    t.addon->prepareRender(request);
    EXPECT_GE(at(*t.addon->getEllipseMask(), 60, 125), 253) << "handed over on the change";

    // A full-size render of four times the size: the ellipses and the mask scale with it.
    SxImageRgbaBytes full(2000, 1000);
    t.layer.beginFullSizeRender(&work, &full);
    EXPECT_NEAR(live[0].centre.x, 240.0f, 1e-3f);
    EXPECT_NEAR(live[0].radii.x, 400.0f, 1e-3f);
    RenderRequest fullRequest;
    fullRequest.input = &full;
    t.addon->prepareRender(fullRequest);
    ASSERT_EQ(t.addon->getEllipseMask()->width, 2000);
    EXPECT_GE(at(*t.addon->getEllipseMask(), 240, 500), 253);
    EXPECT_GE(at(*t.addon->getEllipseMask(), 240 + 400 + 40, 500), 5) << "the 1.2 reach at full size";
    t.layer.endFullSizeRender(&work, &full);
    EXPECT_NEAR(live[0].centre.x, 60.0f, 1e-3f);
    EXPECT_NEAR(live[0].radii.x, 100.0f, 1e-3f);

    t.addon->maskEnabled = false;
    SxImageRgbaBytes other(300, 200);
    request.input = &other;
    t.addon->prepareRender(request);
    EXPECT_EQ(t.addon->getEllipseMask()->width, 2000) << "no mask is built while disabled: the last one stays";
}
