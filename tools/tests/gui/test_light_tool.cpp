// The light tool on a canvas showing a 401 × 301 image one to one (centre (200, 150)): its
// bulbs and action icons, presses, drags and drops, duplicate, delete and reset, the call-out
// editor and the embedded controls, and the editor over a real photograph.
#include "SxLightTool.h"
#include "SxShading.h"
#include "PlacementTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include "foundation/SxSystemRandom.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxUiImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{
    // Keeps the reports in the order they arrive, so tests can check the sequence as well as the
    // light. The pointers are compared as identities; one may outlive its light once that light is
    // deleted.
    struct Owner final : SxLightToolCallback
    {
        void lightChanged(SxLight* light) override { reports.push_back({ "changed", light }); }
        void lightSelected(SxLight* light) override { reports.push_back({ "selected", light }); }
        std::vector<std::pair<std::string, SxLight*>> reports;
    };

    // A shading whose single light starts selected at azimuth -0.375 and elevation 0.5, with a
    // tool shown on the canvas. The tool holds pointers to the owner and the shading, so it is
    // declared after them and destroyed before them.
    struct LightsOnCanvas
    {
        LightsOnCanvas()
        {
            main.setSize(1000, 800);
            main.addAndMakeVisible(canvas);
            canvas.setTopLeftPosition(0, 0);
            tooltest::selectOnOneToOneCanvas(tool, canvas);
            // Drops whatever choosing the tool reported, so each test sees only the reports it
            // causes itself.
            owner.reports.clear();
        }
        ~LightsOnCanvas() { tool.setView(nullptr); }

        // A second light on the left at 45°, appended unselected.
        SxLight& addLight(float azimuth = 0.5f, float elevation = 0.5f)
        {
            // The list owns its lights through pointers, so the returned reference stays good when
            // the list grows. It ends only when that light is deleted or the shading is reset.
            shading.lights.push_back(std::make_unique<SxLight>(azimuth, elevation, packed::make(255, 255, 255, 255)));
            return *shading.lights.back();
        }
        SxLight& first() { return *shading.lights.front(); }
        PathPoint bulb(const SxLight& light) const { return tool.getLightScreenPosition(light); }
        // The icon rectangle runs from 11 pixels before its anchor to 10 after it, so this centre
        // lies half a pixel up and left of the anchor.
        PathPoint iconCentre(const SxLight& light, int number) const
        {
            const SxRectF r = tool.getIconRect(bulb(light), number);
            return { (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f };
        }
        void press(const PathPoint& p) { mouse.down(p.x, p.y); }
        void click(const PathPoint& p) { mouse.click(p.x, p.y); }

        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 401, 301, 401, 301 };
        SxShading shading;
        Owner owner;
        SxLightTool tool { "lightTool", {}, {}, {}, &owner, &shading };
        placementtest::Pointer mouse { canvas };
    };

    // The action icons a paint asks for, in order; nothing is drawn.
    std::vector<std::string> iconsPainted(LightsOnCanvas& t)
    {
        std::vector<std::string> icons;
        for (const auto& name : tooltest::picturesPainted(t.canvas))
            if (name.rfind("butn_", 0) == 0)
                icons.push_back(name);
        return icons;
    }
}

// Azimuth is a fraction of a full turn, 0 pointing right and growing clockwise on the screen;
// elevation 0 is the horizon and 1 is straight above the centre. The horizon is an ellipse through
// the image corners. At azimuth 0.125, which is 45°, x = 200 + 200.5 · √2 · cos 45° = 400.5 and y
// = 150 + 150.5 · √2 · sin 45° = 300.5. At azimuth 0 the bulb lies at about x = 483.5, outside the
// image.
TEST(LightTool, BulbsSitByTheirAnglesTheCentreAboveTheCornersOnTheHorizon)
{
    LightsOnCanvas t;
    struct Case
    {
        float azimuth, elevation, x, y;
    };
    for (const auto& c : { Case { 0.0f, 1.0f, 200.0f, 150.0f }, Case { 0.125f, 0.0f, 400.5f, 300.5f },
                           Case { -0.375f, 0.0f, -0.5f, -0.5f }, Case { 0.0f, 0.0f, 200.0f + 200.5f * 1.4142133f, 150.0f } })
    {
        SCOPED_TRACE(juce::String(c.azimuth) + " / " + juce::String(c.elevation));
        const SxLight light(c.azimuth, c.elevation, 0);
        const PathPoint p = t.bulb(light);
        EXPECT_NEAR(p.x, c.x, 2e-3f);
        EXPECT_NEAR(p.y, c.y, 2e-3f);
    }
}

// Delete appears only when there is a second light to keep, edit only when the option is on, and a
// lock removes all the icons. Without the edit icon the delete icon moves from straight above the
// bulb to its upper left, from (0, -28) to (-25, -12).
TEST(LightTool, ActionIconsFollowTheLightCountTheEditOptionAndTheLock)
{
    struct Case
    {
        const char* what;
        bool twoLights, editIcon, locked;
        std::vector<std::string> icons;
        float deleteDx, deleteDy;
    };
    const Case cases[] = {
        { "one light", false, true, false, { "butn_clone", "butn_edit" }, 0.0f, -28.0f },
        { "two lights", true, true, false, { "butn_close", "butn_clone", "butn_edit" }, 0.0f, -28.0f },
        { "two, no edit icon", true, false, false, { "butn_close", "butn_clone" }, -25.0f, -12.0f },
        { "two, locked", true, true, true, {}, 0.0f, -28.0f },
    };
    struct Icon
    {
        const char* name;
        int rect, action;
    };
    const Icon icons[] = { { "butn_close", SxLightTool::deleteIconRect, SxLightTool::deleteIcon },
                           { "butn_clone", SxLightTool::duplicateIconRect, SxLightTool::duplicateIcon },
                           { "butn_edit", SxLightTool::editIconRect, SxLightTool::editIcon } };
    // Builds a new fixture for every press, because a press on an icon can delete or copy a light
    // or open the editor and so spoil the next check.
    const auto setUp = [](const Case& c) {
        auto t = std::make_unique<LightsOnCanvas>();
        if (c.twoLights)
            t->addLight();
        t->tool.showEditIcon = c.editIcon;
        t->tool.lightsLocked = c.locked;
        return t;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto t = setUp(c);
        EXPECT_EQ(iconsPainted(*t), c.icons);
        EXPECT_EQ(t->tool.isLightEditable(&t->first()), ! c.locked);

        const PathPoint m = t->bulb(t->first());
        const PathPoint del = t->iconCentre(t->first(), SxLightTool::deleteIconRect);
        // The expected offset is that of the anchor; the half pixel comes from the uneven
        // rectangle, (-11 + 10) / 2 = -0.5.
        EXPECT_NEAR(del.x - m.x, c.deleteDx - 0.5f, 1e-4f) << "centre - 11 … centre + 10";
        EXPECT_NEAR(del.y - m.y, c.deleteDy - 0.5f, 1e-4f);

        // Each icon answers a press only where it is drawn.
        const auto shows = [&c](const char* name) { return std::find(c.icons.begin(), c.icons.end(), name) != c.icons.end(); };
        for (const auto& icon : icons)
        {
            // The place of an icon that is not drawn is tried only under the lock, where no icon
            // exists and every press must come to nothing.
            if (! shows(icon.name) && ! c.locked)
                continue; // another icon may sit there
            auto fresh = setUp(c);
            fresh->press(fresh->iconCentre(fresh->first(), icon.rect));
            EXPECT_EQ(fresh->tool.getPressAction(), shows(icon.name) ? icon.action : (int) SxLightTool::noAction) << icon.name;
            fresh->mouse.up();
            // The edit icon leaves a call-out open, which is dismissed before its fixture goes.
            if (auto* box = fresh->tool.getEditor())
                box->dismiss();
        }
    }
}

// A bulb can be grabbed up to 24 pixels from its centre and not at 25. The checks run before the
// button is released, so the selection and its report belong to the press itself. Pressing the
// bulb that is already selected starts a move but reports nothing.
TEST(LightTool, APressNearAnUnselectedBulbSelectsItAndTellsTheOwner)
{
    struct Case
    {
        const char* what;
        bool onSecond;
        float dy;
        int action;
        bool secondSelected;
        size_t selectReports;
    };
    for (const auto& c : { Case { "24 px below the unselected bulb", true, 24.0f, SxLightTool::moveLight, true, 1 },
                           Case { "24 px below the selected bulb", false, 24.0f, SxLightTool::moveLight, false, 0 },
                           Case { "25 px below the unselected bulb", true, 25.0f, SxLightTool::noAction, false, 0 } })
    {
        SCOPED_TRACE(c.what);
        LightsOnCanvas t;
        SxLight& second = t.addLight();
        const PathPoint m = t.bulb(c.onSecond ? second : t.first());
        t.press({ m.x, m.y + c.dy });
        EXPECT_EQ(t.tool.getPressAction(), c.action);
        EXPECT_EQ(second.selected, c.secondSelected);
        // The two flags must differ: exactly one of the two lights is selected in every case, also
        // after a press that misses.
        EXPECT_NE(t.first().selected, c.secondSelected) << "one light selected at a time";
        EXPECT_EQ(t.owner.reports.size(), c.selectReports);
        if (c.selectReports > 0)
        {
            EXPECT_EQ(t.owner.reports[0], std::make_pair(std::string("selected"), &second));
        }
    }
}

TEST(LightTool, DropsSetTheAnglesSmallDragsAndDegenerateImagesChangeNothing)
{
    {
        SCOPED_TRACE("a drag under 5 px");
        LightsOnCanvas t;
        const PathPoint m = t.bulb(t.first());
        t.press(m);
        // Three pixels each way is a distance of about 4.2, below the 5 that make a drag. The
        // light must keep its exact angles, so that a shaky click does not shift it.
        t.mouse.drag(m.x + 3.0f, m.y + 3.0f);
        t.mouse.up();
        EXPECT_EQ(t.first().lightDirection.azimuth, -0.375f);
        EXPECT_EQ(t.first().lightDirection.elevation, 0.5f);
        EXPECT_TRUE(t.owner.reports.empty());
    }
    {
        SCOPED_TRACE("a drop on the bottom-right corner, grabbed off centre");
        LightsOnCanvas t;
        const PathPoint m = t.bulb(t.first());
        const auto before = t.first().direction;
        // The bulb is held 6 pixels right of and 4 above its centre, and the tool keeps that
        // offset. Letting go at (406, 296) therefore puts the bulb at (400, 300), the last pixel
        // of the image.
        t.press({ m.x + 6.0f, m.y - 4.0f });
        t.mouse.dragInSteps(406.0f, 296.0f, 8);
        EXPECT_EQ(t.tool.getPressAction(), SxLightTool::moveLight);
        t.mouse.up();
        // The corner is the full way out on both axes, (400 - 200) / 200 = (300 - 150) / 150 = 1,
        // which gives an angle of 45° or 0.125 of a turn. The elevation stops just above 0 because
        // the radius may not reach 1.
        EXPECT_NEAR(t.first().lightDirection.elevation, 0.00285f, 1e-5f) << "the radius is held under 1";
        EXPECT_NEAR(t.first().lightDirection.azimuth, 0.125f, 1e-6f);
        EXPECT_EQ(t.first().direction, before) << "the cached vector is the owner's to refresh";
        ASSERT_EQ(t.owner.reports.size(), 1u);
        EXPECT_EQ(t.owner.reports[0], std::make_pair(std::string("changed"), &t.first()));
    }
    {
        SCOPED_TRACE("the centre keeps the azimuth");
        LightsOnCanvas t;
        // At the centre there is no direction to measure, so the light goes straight overhead and
        // its previous azimuth stays.
        t.tool.setLightFromScreenPosition(t.first(), { 200.0f, 150.0f });
        EXPECT_EQ(t.first().lightDirection.elevation, 1.0f);
        EXPECT_EQ(t.first().lightDirection.azimuth, -0.375f);
    }
    // An image one pixel wide or high has no distance from centre to edge on that axis, so no
    // angles can be worked out, and the light has to stay as it was.
    for (const auto& size : { std::make_pair(1, 301), std::make_pair(401, 1) })
    {
        SCOPED_TRACE("an image of " + std::to_string(size.first) + " x " + std::to_string(size.second));
        LightsOnCanvas t;
        tooltest::RecordingCanvas thin { 401, 301, size.first, size.second };
        t.tool.setView(&thin);
        t.tool.setLightFromScreenPosition(t.first(), { 0.0f, 0.0f });
        EXPECT_EQ(t.first().lightDirection.azimuth, -0.375f);
        EXPECT_EQ(t.first().lightDirection.elevation, 0.5f);
        // The thin canvas goes at the end of this pass, before the tool does, so the tool is put
        // back on the fixture's canvas first.
        t.tool.setView(&t.canvas);
    }
}

TEST(LightTool, AnEmptyClickHidesTheBulbsTheNextOrSelectingTheToolShowsThem)
{
    LightsOnCanvas t;
    // Icons must be there to begin with, or finding none after the click would prove nothing.
    ASSERT_FALSE(iconsPainted(t).empty());
    t.click({ 390.0f, 20.0f });
    EXPECT_TRUE(t.tool.areLightsHidden());
    EXPECT_TRUE(iconsPainted(t).empty()) << "no bulb, so no icons beside it";
    t.click({ 390.0f, 20.0f });
    EXPECT_FALSE(t.tool.areLightsHidden());
    // The third click hides the bulbs again, so that selecting the tool has something to undo.
    // Selecting it also reports the selected light.
    t.click({ 390.0f, 20.0f });
    t.tool.setSelected(true);
    EXPECT_FALSE(t.tool.areLightsHidden());
    EXPECT_EQ(t.owner.reports.back(), std::make_pair(std::string("selected"), &t.first()));
}

TEST(LightTool, DuplicatesLieJustBesideTheOriginalAndBecomeSelected)
{
    // The copy is shifted by a random amount, so twenty seeds are tried. The trace names the seed,
    // which is enough to repeat a failure.
    for (int seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        setSystemRandomSeed(seed);
        LightsOnCanvas t;
        SxLight* original = &t.first();
        // Values set by hand, so that finding them in the copy shows that more than the direction
        // and colour is carried over.
        original->shadowHeight = 4.0f;
        original->preparedColour = { 1.0f, 2.0f, 3.0f, 4.0f };
        t.click(t.iconCentre(*original, SxLightTool::duplicateIconRect));
        ASSERT_EQ(t.shading.lights.size(), 2u);
        EXPECT_EQ(t.shading.lights[0].get(), original) << "the original stays where it was";
        SxLight& copy = *t.shading.lights[1];
        EXPECT_TRUE(copy.selected);
        EXPECT_FALSE(original->selected);
        EXPECT_EQ(copy.shadowHeight, 4.0f);
        EXPECT_EQ(copy.preparedColour, original->preparedColour);
        // Both angles move by between -0.0025 and 0.0475. From an azimuth of -0.375 the copy thus
        // lands between -0.3775 and -0.3275, close beside the original. The extra 1e-6 allows for
        // float rounding.
        for (const float d : { copy.lightDirection.azimuth - original->lightDirection.azimuth,
                               copy.lightDirection.elevation - original->lightDirection.elevation })
        {
            EXPECT_GE(d, -0.0025f - 1e-6f);
            EXPECT_LE(d, 0.0475f + 1e-6f);
        }
        // The order matters: the owner hears of the changed list first and of the new selection
        // second, both times with the copy.
        const std::vector<std::pair<std::string, SxLight*>> expected { { "changed", &copy }, { "selected", &copy } };
        EXPECT_EQ(t.owner.reports, expected);
    }
}

TEST(LightTool, DeleteSelectsTheFirstLightAndRefusesTheLastOne)
{
    LightsOnCanvas t;
    // With a single light the call does nothing and reports nothing, so the shading never becomes
    // empty and front() stays valid.
    t.tool.deleteSelectedLight();
    EXPECT_EQ(t.shading.lights.size(), 1u) << "the last light stays";
    EXPECT_TRUE(t.owner.reports.empty());

    // The middle one of three lights is deleted. The selection goes to the first light and not to
    // the next in line. This reference must not be used once the click on the delete icon has
    // removed its light.
    SxLight& second = t.addLight();
    t.addLight(0.25f);
    t.press(t.bulb(second));
    t.mouse.up();
    ASSERT_TRUE(second.selected);
    // The press that selected the light has already made a report, which is dropped so that only
    // those of the deletion are compared.
    t.owner.reports.clear();
    t.click(t.iconCentre(second, SxLightTool::deleteIconRect));
    ASSERT_EQ(t.shading.lights.size(), 2u);
    EXPECT_TRUE(t.first().selected);
    EXPECT_FALSE(t.shading.lights[1]->selected);
    const std::vector<std::pair<std::string, SxLight*>> expected { { "changed", &t.first() }, { "selected", &t.first() } };
    EXPECT_EQ(t.owner.reports, expected);
}

TEST(LightTool, TheResetLeavesOneStandardLight)
{
    LightsOnCanvas t;
    t.addLight();
    t.addLight(0.1f, 0.2f);
    // Moves the strength off its standard value, so the 0.5 found after the reset cannot be left
    // over from the old light.
    t.first().lightStrength = 0.1f;
    juce::Component panel;
    // A plain component does not own its children, so the button is deleted by hand at the end of
    // the test; its destructor takes it out of the panel.
    t.tool.addResetButton(panel);
    auto* reset = dynamic_cast<juce::Button*>(panel.getChildComponent(0));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getName(), "resetLightButton");
    EXPECT_EQ(reset->getBounds(), juce::Rectangle<int>(0, 3, 38, 21));

    t.tool.buttonClicked(reset);
    ASSERT_EQ(t.shading.lights.size(), 1u);
    const SxLight& light = t.first();
    const SxLight standard = makeStandardLight();
    EXPECT_TRUE(light.selected);
    EXPECT_EQ(light.lightDirection.azimuth, standard.lightDirection.azimuth);
    EXPECT_EQ(light.lightDirection.elevation, standard.lightDirection.elevation);
    EXPECT_EQ(light.lightColor, standard.lightColor);
    EXPECT_EQ(light.lightStrength, 0.5f);
    EXPECT_EQ(light.direction, standard.direction);
    // The reset makes a single report, "changed", unlike deletion, which adds "selected". Here the
    // cached direction is already up to date as well.
    ASSERT_EQ(t.owner.reports.size(), 1u);
    EXPECT_EQ(t.owner.reports[0], std::make_pair(std::string("changed"), t.shading.lights[0].get()));
    delete reset;
}

TEST(LightTool, LargeBulbsAreDecodedOnceAndThenServeEveryTool)
{
    // Both are static because the lookup below captures nothing and can reach only objects of
    // static lifetime.
    static juce::MemoryBlock picture;
    static std::map<std::string, int> asked;
    {
        juce::Image bulb(juce::Image::ARGB, 4, 4, true);
        // The stream lives in a block of its own so that it is flushed, and the memory block has
        // its final size, before the lookup hands out the data.
        juce::MemoryOutputStream out(picture, false);
        juce::PNGImageFormat().writeImageToStream(bulb, out);
    }
    // Answers every name with the same small picture and counts the requests, so the counts show
    // which images were looked up and how often.
    setUiResourceLookup([](const char* name, int& size) -> const void* {
        ++asked[name];
        size = (int) picture.getSize();
        return picture.getData();
    });
    {
        LightsOnCanvas large;
        large.tool.largeBulbImages = true;
        tooltest::paintCanvas(large.canvas);
        tooltest::paintCanvas(large.canvas);
        // A second tool that asks for ordinary bulbs. It paints after the large ones are loaded
        // and must use those without looking up its own.
        LightsOnCanvas small;
        tooltest::paintCanvas(small.canvas);
    }
    // Put back before the checks, so later tests no longer get the stand-alone picture.
    setUiResourceLookup(nullptr);
    EXPECT_EQ(asked["tool_M_light-bulb"], 1);
    EXPECT_EQ(asked["tool_M_light-bulb_active"], 1);
    EXPECT_EQ(asked["tool_light-bulb"], 0) << "the large set stays for every tool";
    // Two paints of the first tool and one of the second, each with one light and so one duplicate
    // icon.
    EXPECT_EQ(asked["butn_clone"], 3) << "icons come through the image cache on every paint";
}

// The height follows from the rows: 35 for the frame, 30 for the light row, 60 for shadow strength
// and height, and 40 for softness. All of them give 165, and without softness 125. Softness
// belongs to the shadow rows, so switching those off hides it even when its own option is on.
TEST(LightTool, TheEditorsHeightAndRowsFollowTheOptions)
{
    struct Case
    {
        const char* what;
        bool light, shadow, softness;
        int height;
        std::vector<juce::String> rows;
    };
    const Case cases[] = {
        { "all", true, true, true, 165, { "lightColorSlider", "shadowColorStrengthSlider", "shadowHeightSlider", "shadowRadiusSlider" } },
        { "no softness", true, true, false, 125, { "lightColorSlider", "shadowColorStrengthSlider", "shadowHeightSlider" } },
        { "no light row", false, true, true, 135, { "shadowColorStrengthSlider", "shadowHeightSlider", "shadowRadiusSlider" } },
        { "no shadow rows", true, false, true, 65, { "lightColorSlider" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LightsOnCanvas t;
        t.tool.showLightControls = c.light;
        t.tool.showShadowControls = c.shadow;
        t.tool.showShadowSoftness = c.softness;
        t.click(t.iconCentre(t.first(), SxLightTool::editIconRect));
        auto* box = t.tool.getEditor();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getName(), "LightEditCalloutBox");
        EXPECT_EQ(box->fillOpacity, 0.75f);
        EXPECT_EQ(box->getParentComponent(), &t.main);
        EXPECT_EQ(t.tool.getControlContainer()->getWidth(), 250);
        EXPECT_EQ(t.tool.getControlContainer()->getHeight(), c.height);
        std::vector<juce::String> rows;
        for (auto* row : t.tool.getControls())
            rows.push_back(row->getName());
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(t.owner.reports.empty());

        box->dismiss(); // an outside click: the tool drops the box and its rows, reporting nothing
        EXPECT_EQ(t.tool.getEditor(), nullptr);
        EXPECT_EQ(t.tool.getControlContainer(), nullptr);
        EXPECT_TRUE(t.tool.getControls().isEmpty());
        EXPECT_TRUE(t.owner.reports.empty());
        // Lets messages left by the dismissal run while the canvas and the main component still
        // exist.
        placementtest::pump(20);
    }
}

// The container belongs to the caller here, and its height decides the layout. At 400 pixels each
// control has a row to itself; at 399 the first and second share a row, as do the third and
// fourth, and the light chip has a shorter tooltip.
TEST(LightTool, EmbeddedControlsAreFourFullRowsFrom400PixelsHighElseTwoPairs)
{
    for (const int height : { 400, 399 })
    {
        SCOPED_TRACE(height);
        LightsOnCanvas t;
        SxLayoutComponent panel(true, false);
        panel.setSize(300, height);
        t.tool.setControlContainer(&panel);
        t.tool.buildLightControls(&t.first());
        const auto& rows = t.tool.getControls();
        ASSERT_EQ(rows.size(), 4);
        auto* light = dynamic_cast<SxColorChipSelectionSlider*>(rows[0]);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getChip().getTooltip(), height >= 400 ? "Changes light temperature and colorcast." : "Change light color.");
        const bool paired = rows[0]->getY() == rows[1]->getY();
        EXPECT_EQ(paired, height < 400);
        EXPECT_EQ(rows[2]->getY() == rows[3]->getY(), height < 400);
        // The panel goes before the tool does, so the tool has to let go of it and its rows first.
        t.tool.setControlContainer(nullptr);
        panel.resetContent(5, 5);
    }
}

TEST(LightTool, DuplicateAndDeleteWithTheEditorOpenKeepItsRowsOnLiveLights)
{
    LightsOnCanvas t;
    t.first().lightStrength = 0.3f;
    SxLight& second = t.addLight();
    second.lightStrength = 0.8f;
    t.press(t.bulb(second));
    t.mouse.up();
    t.click(t.iconCentre(second, SxLightTool::editIconRect));
    ASSERT_NE(t.tool.getEditor(), nullptr);
    // The sliders do not follow a light by themselves; updateControls makes them read the light
    // they are bound to. The first row shows the light's strength.
    const auto strengthShown = [&t] {
        t.tool.updateControls();
        return dynamic_cast<SxSlider*>(t.tool.getControls()[0])->getSlider().getValue();
    };
    EXPECT_NEAR(strengthShown(), 0.8, 1e-6);

    // Growing the list moves no light: the open rows still read the one they were built for.
    for (int i = 0; i < 40; ++i)
        t.tool.duplicateSelectedLight();
    second.lightStrength = 0.7f;
    EXPECT_NEAR(strengthShown(), 0.7, 1e-6);

    // Deleting the edited light rebinds the rows to the first light before it goes.
    for (auto& light : t.shading.lights)
        light->selected = light.get() == &second;
    t.tool.deleteSelectedLight();
    // Two lights and forty copies less the deleted one make 41. From here on the reference to the
    // second light is no longer valid, and the rows must show the 0.3 of the first.
    EXPECT_EQ(t.shading.lights.size(), 41u);
    EXPECT_NEAR(strengthShown(), 0.3, 1e-6);
    t.tool.getEditor()->dismiss();
    placementtest::pump(20);
}

// The light the rows show and the selected light can differ. Deletion has to compare against the
// light the rows are bound to, or the rows would go on reading one that no longer exists.
TEST(LightTool, DeletingTheLightTheRowsAreBoundToRebindsThemWhateverThePressesSelectedSince)
{
    LightsOnCanvas t;
    t.first().lightStrength = 0.3f;
    SxLight& second = t.addLight();
    second.lightStrength = 0.8f;
    SxLayoutComponent panel(true, false);
    panel.setSize(300, 400);
    t.tool.setControlContainer(&panel);
    t.tool.buildLightControls(&second);
    // A press selects the first light; the rows stay on the second, which then goes.
    t.press(t.bulb(t.first()));
    t.mouse.up();
    // The selection is set directly on the lights, without a press, so the tool cannot have
    // learned of it by any event before the deletion.
    for (auto& light : t.shading.lights)
        light->selected = light.get() == &second;
    t.tool.deleteSelectedLight();
    ASSERT_EQ(t.shading.lights.size(), 1u);
    t.tool.updateControls();
    EXPECT_NEAR(dynamic_cast<SxSlider*>(t.tool.getControls()[0])->getSlider().getValue(), 0.3, 1e-6)
        << "the rows read the light that is left";
    t.tool.setControlContainer(nullptr);
    panel.resetContent(5, 5);
}

TEST(LightTool, ABulbIsDraggedAndTheEditorOpenedOverAPhotograph)
{
    if (! tooltest::photograph().existsAsFile())
        GTEST_SKIP() << tooltest::noPhotograph;
    tooltest::PhotoInMainWindow window;
    auto& [main, photo] = window;

    SxShading shading;
    Owner owner;
    SxLightTool tool("lightTool", {}, {}, {}, &owner, &shading);
    window.select(tool);
    // A second, unselected light with a warm colour, so the kept pictures show both kinds of bulb.
    shading.lights.push_back(std::make_unique<SxLight>(0.3f, 0.3f, packed::make(255, 255, 220, 160)));

    placementtest::Pointer mouse(photo.canvas);
    const SxRectF shown = photo.canvas.getDisplayedImageRect();
    const PathPoint from = tool.getLightScreenPosition(*shading.lights[0]);
    mouse.down(from.x, from.y);
    // Ends 40 pixels inside the upper right corner of the shown photograph, measured on the
    // canvas, so it does not depend on the size of the picture.
    mouse.dragInSteps(shown.right - 40.0f, shown.top + 40.0f, 12);
    tooltest::keepArtefact(tooltest::paintCanvas(main), "light_tool_dragging.png");
    mouse.up();
    const SxLight& first = *shading.lights[0];
    EXPECT_TRUE(first.selected);
    // Straight up is -0.25 and right is 0, so any azimuth between them points to the upper right.
    // The lower elevation means the bulb ended further from the centre.
    EXPECT_GT(first.lightDirection.azimuth, -0.25f);
    EXPECT_LT(first.lightDirection.azimuth, 0.0f) << "towards the upper right";
    EXPECT_LT(first.lightDirection.elevation, 0.5f);

    // The icons follow their bulb, so the rectangle is worked out again after the drop. Ten pixels
    // in from its corner is about the middle.
    const SxRectF edit = tool.getIconRect(tool.getLightScreenPosition(first), SxLightTool::editIconRect);
    mouse.click(edit.left + 10.0f, edit.top + 10.0f);
    ASSERT_NE(tool.getEditor(), nullptr);
    main.repaint();
    // Gives the call-out time to appear and paint before the picture is taken.
    placementtest::pump(50);
    tooltest::keepArtefact(tooltest::paintCanvas(main), "light_tool_editor.png");
    tool.getEditor()->dismiss();
    placementtest::pump(20);
    tool.setView(nullptr);
}
