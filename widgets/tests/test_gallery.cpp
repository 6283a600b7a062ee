// Renders one of each widget into widget_gallery.png among the test artefacts, a picture to
// look at when the widgets' drawing changes.
#include "ActivityIndicator.h"
#include "SxActivityContainer.h"
#include "SxCircleTabsComponent.h"
#include "SxColorButtons.h"
#include "SxColorPickerRows.h"
#include "SxComboBox.h"
#include "SxDisplayComponents.h"
#include "SxMenuButtons.h"
#include "SxPanelComponent.h"
#include "SxImageButtons.h"
#include "SxRoundedComponent.h"
#include "SxSlider.h"
#include "SxUiImages.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class Gallery : public SxComponent, private SxPaintComponentCallback
    {
    public:
        Gallery() : SxComponent("gallery")
        {
            setSize(940, 720);
            addDisplayComponents();
            addSliders();
            addButtons();
            addBackdropsAndSpinners();
            addPickersAndPanels();
        }

        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(32, 32, 32)); }

    private:
        // Adds the widget with its class name written under it.
        template <typename Widget>
        Widget* place(Widget* widget, juce::Rectangle<int> bounds, const juce::String& title)
        {
            addAndMakeVisible(widget);
            widget->setBounds(bounds);
            auto* caption = new juce::Label({}, title);
            caption->setFont(juce::Font(10.0f));
            caption->setColour(juce::Label::textColourId, juce::Colour(160, 160, 160));
            caption->setJustificationType(juce::Justification::centredTop);
            caption->setMinimumHorizontalScale(1.0f);
            addAndMakeVisible(caption);
            const int width = juce::jmax(108, bounds.getWidth());
            caption->setBounds(bounds.getCentreX() - width / 2, bounds.getBottom() + 2, width, 24);
            return widget;
        }

        void addDisplayComponents()
        {
            auto* label = place(new SxLabel("caption", "Stroke Width"), { 20, 20, 120, 23 }, "SxLabel");
            label->setFont(juce::Font(sxstyle::captionFontHeight));
            label->setColour(juce::Label::textColourId, sxstyle::captionText);

            place(new SxColorComponent("swatch"), { 175, 15, 40, 30 }, "SxColorComponent")
                ->setColour(packed::make(255, 79, 195, 212));
            place(new ScColorVerticalBar("bar"), { 300, 15, 10, 30 }, "ScColorVerticalBar");
            place(new ColorComponent(), { 395, 15, 40, 30 }, "ColorComponent")->colour = juce::Colours::orange;
            place(new SxNotificationCircleComponent("badge"), { 500, 10, 40, 40 },
                  "SxNotificationCircleComponent")
                ->setColour(packed::make(0, 0, 0, 0));
            place(new SxBorderComponent(juce::Colours::white), { 605, 15, 50, 30 }, "SxBorderComponent");
            place(new WhiteTurquoiseBorderComponent(), { 715, 15, 50, 30 }, "WhiteTurquoiseBorderComponent");
            place(new WhiteTurquoiseThickBorderComponent(), { 825, 15, 50, 30 },
                  "WhiteTurquoiseThickBorderComponent");
        }

        void addSliders()
        {
            auto* enabled = place(new SxSlider("enabled", this), { 20, 90, 230, 20 }, "SxSlider");
            enabled->getSlider().setValue(0.3, juce::dontSendNotification);

            auto* disabled = place(new SxSlider("disabled", this), { 270, 90, 230, 20 }, "SxSlider (disabled)");
            disabled->getSlider().setValue(0.7, juce::dontSendNotification);
            disabled->setSliderEnabled(false);

            auto* hue = place(new SxSliderBase("hue"), { 540, 80, 240, 40 },
                              "SxSliderBase with SxHueSelectSliderLookAndFeel");
            hue->setKeptLookAndFeel(&hueLook);
            hue->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
            hue->setRange(0.0, 1.0, 0.01);
            hue->setValue(0.6, juce::dontSendNotification);
        }

        void addButtons()
        {
            place(new SxThreeImageButton("apply", "Apply"), { 20, 160, 100, 23 }, "SxThreeImageButton");
            place(new SxThreeImageButton("chosen", "Selected"), { 140, 160, 100, 23 }, "(selected)")
                ->setSelected(true);
            place(new SxThreeImageButton("alternate", "Alternate", true), { 260, 160, 100, 23 }, "(alternate)");
            place(new SxRightArrowThreeImageButton("next", "Next"), { 380, 160, 110, 23 },
                  "SxRightArrowThreeImageButton");
            place(new SxRoundRectangleButton("done", "Done", "", 6, packed::make(255, 250, 250, 250),
                                             packed::make(255, 79, 195, 212), packed::make(255, 60, 60, 60),
                                             packed::make(255, 30, 30, 30)),
                  { 510, 160, 90, 23 }, "SxRoundRectangleButton");

            const auto glyph = glyphPicture();
            auto* imageButton = place(new SxImageButton("imageButton"), { 640, 150, 40, 40 }, "SxImageButton");
            imageButton->setImages(false, true, true, glyph, 0.9f, {}, glyph, 1.0f, {}, glyph, 1.0f, {});
            auto* highlighted = place(new SxImageComponent("highlighted"), { 750, 150, 40, 40 },
                                      "makeHighlightedImage");
            highlighted->setImage(makeHighlightedImage(glyph, true));
        }

        void addBackdropsAndSpinners()
        {
            place(new SxRoundedComponent("aboutBoxRounded", 0.0f, true, false, true, true), { 10, 210, 300, 220 },
                  "SxRoundedComponent");

            auto* running = place(new ActivityIndicator(), { 340, 250, 65, 65 }, "ActivityIndicator");
            running->start();
            running->stop();
            auto* still = place(new ActivityIndicator(), { 440, 250, 65, 65 }, "(stopped)");
            still->setStopped(true);

            place(new SxPaintComponent("painted", this), { 540, 250, 100, 65 }, "SxPaintComponent");
            auto* original = place(new SxOriginalButton("originalButton"), { 670, 250, 65, 65 },
                                   "SxOriginalButton");
            const auto glyph = glyphPicture();
            original->setImages(false, true, true, glyph, 1.0f, {}, glyph, 1.0f, {}, glyph, 1.0f, {});
        }

        void addPickersAndPanels()
        {
            auto* picker = place(new SxColorPicker("picker", juce::Colours::white, juce::Colours::white, false, false),
                                 { 20, 470, 23, 23 }, "SxColorPicker");
            picker->setColor(packed::make(255, 79, 195, 212));
            auto* transparent = place(new SxTransparentColorPicker("transparent", juce::Colours::transparentBlack,
                                                                   juce::Colours::white, false, false),
                                      { 130, 470, 23, 23 }, "SxTransparentColorPicker");
            transparent->setColor(packed::make(0, 0, 0, 0));
            place(new SxColorButton("swatch", juce::Colours::orange, juce::Colours::black, true), { 240, 470, 23, 23 },
                  "SxColorButton");
            place(new SxTransparencyColorButton("none"), { 350, 470, 23, 23 }, "SxTransparencyColorButton");

            auto* checkbox = place(new SxCheckbox("checkbox", "Keep proportions", nullptr), { 430, 466, 150, 31 },
                                   "SxCheckbox");
            checkbox->setChecked(true);
            auto* menu = place(new SxMainMenuButton("menu", glyphPicture(), "Menu"), { 620, 466, 51, 30 },
                               "SxMainMenuButton");
            menu->setHighlighted(true);
            place(new SxNotifyButton("news", glyphPicture(), "News"), { 730, 466, 51, 30 }, "SxNotifyButton")
                ->setCount(3);
            place(new SxCircleTabsComponent(4), { 820, 466, 100, 30 }, "SxCircleTabsComponent")->build();

            auto* panel = place(new SxDialogPanelComponent(), { 20, 530, 260, 120 }, "SxDialogPanelComponent");
            panel->setTitle("Select Color");
            panel->buildPanel();
            auto* busy = place(new SxActivityContainer(), { 310, 520, 236, 169 }, "SxActivityContainer");
            busy->setTitle("Saving...");
            busy->setIndicatorImage(SxActivityContainer::indicatorIdle);

            static PackedColor colours[5] = { packed::make(255, 200, 40, 40), packed::make(255, 40, 200, 40),
                                              packed::make(255, 40, 40, 200), packed::make(255, 220, 220, 40),
                                              packed::make(255, 250, 250, 250) };
            // The row spans its parent, so it gets one of its own.
            auto* holder = place(new SxComponent("rowHolder"), { 580, 560, 235, 50 }, "SxLabelFiveColorPickers");
            auto* row = new SxLabelFiveColorPickers("five", "Palette", &colours[0], &colours[1], &colours[2], &colours[3],
                                                    &colours[4], false);
            holder->addAndMakeVisible(row);
            row->update();

            auto* comboHolder = place(new SxComponent("comboHolder"), { 580, 655, 235, 24 }, "SxLabelComboBox");
            auto* combo = new SxLabelComboBox("blendMode", "Blend Mode", nullptr, 120);
            comboHolder->addAndMakeVisible(combo);
            combo->addItem("Normal", 1);
            combo->addItem("Multiply", 2);
            combo->setSelectedId(2);
        }

        void paintComponent(SxPaintComponent* component, juce::Graphics& g) override
        {
            const auto area = component->getLocalBounds().toFloat();
            g.setGradientFill(juce::ColourGradient(juce::Colour(79, 195, 212), area.getTopLeft(),
                                                   juce::Colour(32, 32, 32), area.getBottomRight(), false));
            g.fillRoundedRectangle(area, 6.0f);
        }

        static juce::Image glyphPicture()
        {
            juce::Image picture(juce::Image::ARGB, 80, 80, true);
            juce::Graphics g(picture);
            g.setColour(juce::Colours::white);
            g.drawEllipse(8.0f, 8.0f, 64.0f, 64.0f, 8.0f);
            g.setColour(juce::Colours::black);
            g.fillEllipse(28.0f, 28.0f, 24.0f, 24.0f);
            return picture;
        }

        SxHueSelectSliderLookAndFeel hueLook;

    public:
        ~Gallery() override { deleteAllChildren(); }
    };
}

TEST(WidgetGallery, RendersOneOfEachWidgetIntoAPng)
{
    widgettest::installGalleryPictures();
    widgettest::FakeMainComponent main;
    Gallery gallery;

    const auto shot = widgettest::snapshot(gallery);
    const auto file = widgettest::keepArtefact(shot, "widget_gallery.png");
    ASSERT_TRUE(file.existsAsFile());

    EXPECT_GT(file.getSize(), 10000);
    // The enabled slider's track, left of its thumb.
    EXPECT_EQ(shot.getPixelAt(40, 98), SxSliderLookAndFeel::filledTrack);
}
