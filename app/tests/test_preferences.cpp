// The preferences panel: what it shows from the settings, what each row writes and applies at
// once, that choices survive a restart, its slide in and out as the modal panel, and the
// commands that open it and the maker's pages. A picture of the panel is kept as an artefact.
#include "GenericAppCommandIDs.h"
#include "GenericAppComponentLayers.h"
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "SxPreferenceComponent.h"

#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxMenuButtons.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = GenericAppCommandIDs;

    // Only these keys are removed by start(true). The settings file outlives a test, so a key that
    // a test writes and that is missing here would carry its value into the next test.
    const char* const preferenceKeys[] = { "useImageLocation", "showToolTips", "backgroundColor.red",
                                           "backgroundColor.green", "backgroundColor.blue", "backgroundColor.alpha" };

    // Records the two calls instead of carrying them out, so a test can count rebuilds and read
    // the requested links without either having an effect outside it.
    struct PreferencesComponent : GenericAppComponentLayers
    {
        void reinstallBuiltInPresets() override { ++reinstalls; }
        void openLink(const juce::String& url) override { links.add(url); }
        int reinstalls = 0;
        juce::StringArray links;
    };

    // Runs the message loop for the given time, so that timers and posted messages get their turn;
    // a plain sleep would hold them back.
    void settle(int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    // Waits on the message loop, up to two seconds, for the condition.
    template <typename Condition>
    bool eventually(Condition condition)
    {
        // A hundred rounds of 20 ms make the two seconds. The condition is tested before each
        // wait, so one that already holds costs no time.
        for (int i = 0; i < 100 && ! condition(); ++i)
            settle(20);
        // Asked once more, because the condition may have become true during the last wait.
        return condition();
    }

    // Calls the box's button handler directly instead of sending a mouse event. The handler has
    // run by the time this returns, so a test can look at the settings file on the next line.
    void click(SxCheckbox& box) { box.buttonClicked(&box.getButton()); }

    class Preferences : public ::testing::Test
    {
    protected:
        void SetUp() override { start(true); }
        void TearDown() override
        {
            // The component goes first and the loop runs afterwards, so that messages still queued
            // at its end are delivered before the next test builds its own.
            component.reset();
            settle();
        }

        // A new main component, as at a start of the program; optionally without stored preferences.
        void start(bool forgetPreferences)
        {
            // Without this reset the assignment below would build the new component while the old
            // one still lives, which is not what a restart does.
            component.reset();
            component = std::make_unique<PreferencesComponent>();
            component->startUp();
            component->setSize(900, 600);
            if (forgetPreferences)
            {
                // The settings belong to the component, so they can only be cleared after it has
                // started. What startUp has already read is not read again here; a panel built
                // later finds the keys gone.
                for (auto* key : preferenceKeys)
                    component->getSettings()->removeValue(key);
                // Writes the removal to disk at once, because stored() reads the file and not the
                // settings in memory.
                component->getSettings()->saveIfNeeded();
            }
        }

        // What the settings file on disk holds under the key (the file is XML).
        juce::String stored(const char* key) const
        {
            // Parses the file itself, so a match proves that the value reached the disk. A missing
            // key or an unreadable file gives "(none)", which stays distinct from a key stored
            // with an empty value.
            const auto xml = juce::parseXML(component->getSettings()->getFile());
            if (xml != nullptr)
                for (auto* value : xml->getChildWithTagNameIterator("VALUE"))
                    if (value->getStringAttribute("name") == key)
                        return value->getStringAttribute("val");
            return "(none)";
        }

        // Panels are built with a reference to this object, so a test that calls start() again
        // lets its panel go out of scope first.
        std::unique_ptr<PreferencesComponent> component;
    };
}

TEST_F(Preferences, WithoutStoredSettingsTheRowsShowTheDefaults)
{
    // Built on the stack and never shown by the component, so there is no slide and no modal
    // state, and its position stays at 0, 0.
    SxPreferenceComponent panel(*component);
    EXPECT_EQ(panel.getName(), "preferenceDialog");
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 450, 235));
    EXPECT_TRUE(panel.getUseImageLocationCheckbox().isChecked());
    EXPECT_FALSE(panel.getLastSavedLocationCheckbox().isChecked());
    EXPECT_TRUE(panel.getShowTooltipsCheckbox().isChecked());
    EXPECT_EQ(panel.backgroundColour, packed::make(0, 255, 255, 255));   // transparent white

    const struct
    {
        const char* name;
        const char* text;
        juce::Rectangle<int> bounds;
    } rows[] = {
        { "SxPreferenceComponentLabel", "Save Info:", { 5, 30, 190, 23 } },
        { "useImageLocationCheckbox", "Use Image Location", { 25, 55, 180, 15 } },
        { "useSaveLocationCheckbox", "Last Saved Location", { 25, 73, 180, 15 } },
        { "showTooltips", "Show Tooltips", { 25, 100, 180, 15 } },
        { "backgroundColorChip", "Background Color", { 170, 52, 120, 35 } },
        { "rebuildButton", "Rebuild Default Presets", { 128, 163, 193, 31 } },
        { "savePreferenceDoneButton", "Done", { 179, 202, 92, 23 } },
    };
    // A caption can sit in three places: the child is itself a label, a label lies somewhere
    // inside it, or it is a button with its own text. A child with none of these compares as an
    // empty string and fails with its name.
    for (const auto& row : rows)
    {
        auto* child = findDescendantByName(panel, row.name);
        ASSERT_NE(child, nullptr) << row.name;
        EXPECT_EQ(child->getBounds(), row.bounds) << row.name;
        auto* label = dynamic_cast<juce::Label*>(child);
        if (label == nullptr)
            for (auto* part : collectDescendants(*child))
                if (auto* caption = dynamic_cast<juce::Label*>(part))
                    label = caption;
        // The button's own text counts only where no label was found.
        if (auto* button = dynamic_cast<juce::Button*>(child); label == nullptr && button != nullptr)
            EXPECT_EQ(button->getButtonText(), row.text) << row.name;
        else
            EXPECT_EQ(label != nullptr ? label->getText() : juce::String(), row.text) << row.name;
    }
}

TEST_F(Preferences, TooltipsAreWrittenAndSwitchedAtOnce)
{
    // The tooltip window has to exist beforehand, or its absence after the first click would prove
    // nothing.
    component->setShowToolTips();
    ASSERT_NE(component->getTooltipWindow(), nullptr);
    SxPreferenceComponent panel(*component);

    // With the key removed the box starts ticked, so the first click switches tooltips off and the
    // second switches them on again.
    click(panel.getShowTooltipsCheckbox());
    EXPECT_EQ(stored("showToolTips"), "0");
    EXPECT_EQ(component->getTooltipWindow(), nullptr);

    click(panel.getShowTooltipsCheckbox());
    EXPECT_EQ(stored("showToolTips"), "1");
    EXPECT_NE(component->getTooltipWindow(), nullptr);
}

TEST_F(Preferences, TheTwoSaveLocationsAreOneChoiceWrittenAndReadAgainAtTheNextStart)
{
    {
        SxPreferenceComponent panel(*component);
        click(panel.getLastSavedLocationCheckbox());
        EXPECT_FALSE(panel.getUseImageLocationCheckbox().isChecked());
        EXPECT_TRUE(panel.getLastSavedLocationCheckbox().isChecked());
        EXPECT_FALSE(component->useImageLocation);
        EXPECT_EQ(stored("useImageLocation"), "");   // empty reads as false

        // A click on the chosen row keeps it chosen.
        click(panel.getLastSavedLocationCheckbox());
        EXPECT_TRUE(panel.getLastSavedLocationCheckbox().isChecked());
        EXPECT_FALSE(panel.getUseImageLocationCheckbox().isChecked());
    }

    // Keeps the stored keys, so the new component can know the choice only from the file.
    start(false);
    EXPECT_FALSE(component->useImageLocation);
    {
        SxPreferenceComponent panel(*component);
        EXPECT_TRUE(panel.getLastSavedLocationCheckbox().isChecked());
        EXPECT_FALSE(panel.getUseImageLocationCheckbox().isChecked());

        click(panel.getUseImageLocationCheckbox());
        EXPECT_TRUE(component->useImageLocation);
        EXPECT_EQ(stored("useImageLocation"), "1");
        EXPECT_FALSE(panel.getLastSavedLocationCheckbox().isChecked());
    }
    start(false);
    EXPECT_TRUE(component->useImageLocation);
}

TEST_F(Preferences, APickedBackgroundColourIsWrittenAsFourChannelsAndComesBack)
{
    {
        SxPreferenceComponent panel(*component);
        auto& chip = panel.getBackgroundColorChip();
        // Calls the chip as its picker would. packed::make takes alpha first, so 255, 10, 120, 230
        // is red 10, green 120, blue 230 at full alpha, which is how the four keys below are
        // expected.
        chip.colorChanged(&chip.getPicker(), packed::make(255, 10, 120, 230));
        EXPECT_EQ(panel.backgroundColour, packed::make(255, 10, 120, 230));
    }
    const struct
    {
        const char* key;
        const char* value;
    } channels[] = {
        { "backgroundColor.red", "10" },
        { "backgroundColor.green", "120" },
        { "backgroundColor.blue", "230" },
        { "backgroundColor.alpha", "255" },
    };
    for (const auto& channel : channels)
        EXPECT_EQ(stored(channel.key), channel.value) << channel.key;

    start(false);
    SxPreferenceComponent panel(*component);
    EXPECT_EQ(panel.backgroundColour, packed::make(255, 10, 120, 230));
}

TEST_F(Preferences, AnOpaqueColourShowsOnTheCanvasBeforeDone)
{
    // A canvas showing a fully transparent picture paints the background colour through it.
    GenericAppDocument canvas(false);
    // 300 x 200 and the 60 x 40 picture have the same 3:2 shape, and the sampled point 150, 100 is
    // the middle of the canvas, inside the fitted picture.
    canvas.setSize(300, 200);
    SxHeldImage<SxImageRgbaBytes> clear(new SxImageRgbaBytes(60, 40));
    canvas.setImage(clear.get());
    canvas.fitToWindow(false);
    // Paints into a fresh image on each call, so the result depends neither on a pending repaint
    // nor on the message loop.
    const auto centreColour = [&canvas] {
        juce::Image picture(juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
        juce::Graphics g(picture);
        canvas.paintEntireComponent(g, false);
        return picture.getPixelAt(150, 100);
    };
    const auto before = centreColour();

    SxPreferenceComponent panel(*component);
    auto& chip = panel.getBackgroundColorChip();
    chip.colorChanged(&chip.getPicker(), packed::make(255, 200, 40, 10));
    const auto after = centreColour();
    EXPECT_NE(after, before);
    // At alpha 255 nothing behind the colour shows through, so the exact value can be expected.
    EXPECT_EQ(after, juce::Colour(200, 40, 10));
    // Locals are destroyed in reverse order, so the held picture goes before the canvas; the
    // canvas lets go of it here first.
    canvas.setImage(nullptr);
}

TEST_F(Preferences, RebuildReinstallsTheBuiltInPresets)
{
    SxPreferenceComponent panel(*component);
    // The cast of a null pointer is null, so the one assertion covers both a missing child and one
    // that is no button.
    auto* rebuild = dynamic_cast<juce::Button*>(findDescendantByName(panel, "rebuildButton"));
    ASSERT_NE(rebuild, nullptr);
    EXPECT_EQ(rebuild->getTooltip(), "Click to rebuild the default presets, will not overwrite custom ones.");
    panel.buttonClicked(rebuild);
    EXPECT_EQ(component->reinstalls, 1);
}

TEST_F(Preferences, ThePanelSlidesDownAsTheModalPanelAndDoneClosesIt)
{
    component->perform(juce::ApplicationCommandTarget::InvocationInfo(ids::preferences));
    auto* panel = component->getPreferencePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParentComponent(), component.get());
    // Centred across: (900 - 450) / 2 = 225. At y -236 a panel 235 high ends one pixel above the
    // top edge, so it starts out of sight.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(225, -236, 450, 235));
    EXPECT_TRUE(panel->isCurrentlyModal());
    EXPECT_FALSE(component->controlsEnabled);

    // A second command while it is open shows no second panel.
    component->showPreferences();
    EXPECT_EQ(component->getPreferencePanel(), panel);

    auto* done = dynamic_cast<juce::Button*>(findDescendantByName(*panel, "savePreferenceDoneButton"));
    ASSERT_NE(done, nullptr);
    panel->buttonClicked(done);   // still sliding: ignored
    EXPECT_FALSE(component->isTimerRunning(GenericAppComponent::preferencesCloseTimer));

    // The panel comes to rest with its top 26 pixels still above the edge, leaving 209 of its 235
    // visible. Done, at 202 to 225 in the panel, then shows at 176 to 199.
    ASSERT_TRUE(eventually([&] { return panel->getY() == -26; }));
    // Reaching the last position need not be the moment the slide counts as over, and a click
    // during the slide is ignored.
    settle(50);
    panel->buttonClicked(done);
    EXPECT_TRUE(component->isTimerRunning(GenericAppComponent::preferencesCloseTimer));
    // The pointer held in panel must not be used after this, since the component has given the
    // panel up.
    ASSERT_TRUE(eventually([&] { return component->getPreferencePanel() == nullptr; }));
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F(Preferences, ThePageCommandsOpenTheirPages)
{
    // A null link means that the command is still handled, so perform returns true, but no page is
    // opened.
    const struct
    {
        int command;
        const char* link;
    } pages[] = {
        { ids::info, "https://www.corvane.com/corvella" },
        { ids::products, "https://www.corvane.com/products" },
        { ids::productTips, nullptr },   // no custom info in this product
        { ids::secondTips, nullptr },
    };
    for (const auto& page : pages)
    {
        component->links.clear();
        EXPECT_TRUE(component->perform(juce::ApplicationCommandTarget::InvocationInfo(page.command)));
        EXPECT_EQ(component->links, page.link != nullptr ? juce::StringArray { page.link } : juce::StringArray {})
            << page.command;
    }
}

TEST_F(Preferences, APictureOfThePanelIsKept)
{
    SxPreferenceComponent panel(*component);
    click(panel.getLastSavedLocationCheckbox());
    // Scale 1 makes picture coordinates equal to panel coordinates. The point 100, 10 below lies
    // above the first row, which starts at y 30, so it shows plain background.
    const auto picture = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    // The border is the only thing at the left edge.
    EXPECT_EQ(picture.getPixelAt(1, 100), juce::Colour(45, 45, 45));
    EXPECT_EQ(picture.getPixelAt(100, 10), juce::Colour(65, 65, 65));

    auto artefacts = launchtest::artefactFolder();
    artefacts.createDirectory();
    const auto file = artefacts.getChildFile("preferences_panel.png");
    // A FileOutputStream on an existing file writes on from its end, so a picture left by an
    // earlier run has to go first.
    file.deleteFile();
    {
        // The block closes the stream, so its buffer is on disk before the size is read.
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    EXPECT_GT(file.getSize(), 0);
}
