// The watercolour's control tab.
#include "Watercolor.h"

#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"

namespace
{
    SxLabelSlider* makeSlider(Watercolor& owner, const char* name, const char* caption, float& value,
                              const juce::String& tooltip = {})
    {
        return effectPage::makeSliderRow(owner, name, caption, value, tooltip);
    }

    // The segments are laid out for the row's width, so it is the width of the tab's rows from the start.
    SxLabelSegmentController* makeSegments(Watercolor& owner, int width, const char* name, const char* caption,
                                           int& value, const juce::StringArray& segmentTexts)
    {
        // The row receives the address of the setting, so the settings object must outlive it.
        auto* row = new SxLabelSegmentController(name, caption, &value, false, false);
        row->setSize(width, 53);
        row->setDefaultTooltip({});
        for (const auto& text : segmentTexts)
            row->addSegments(text, 1);
        // Comes after the segments and the size are set, as the buttons are made from both.
        row->buildButtons();
        // Attached last, so nothing during the building can reach the owner through it.
        row->listener = &owner;
        return row;
    }

    SxImageButton* makeFlipButton(Watercolor& owner, const juce::String& name, const char* icon,
                                  const char* activeIcon, const char* tooltip)
    {
        // controlChanged recognises a flip button by this name alone.
        auto* button = new SxImageButton(name);
        const juce::Image normal = getUiJuceImage(icon), active = getUiJuceImage(activeIcon);
        // The plain icon serves for the normal and mouse-over states, the active one for pressed.
        // The leading false keeps the button from taking the image's size, so the caller has to
        // set its bounds.
        button->setImages(false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, active, 1.0f, {});
        button->setTooltip(tooltip);
        button->addListener(&owner);
        return button;
    }
}

void Watercolor::addFlipBar(const juce::String& title, const juce::String& horizontalName,
                            const juce::String& verticalName)
{
    // The cast is unchecked: the first control component must be the main tab, which is why
    // createControls runs the base class before calling this.
    auto* tab = static_cast<SxMainTabComponent*>(controlComponents.front());
    auto* bar = new SxLayoutComponent(false, false);
    bar->setSize(tab->getWidth(), 28);

    auto* background = new juce::ImageComponent("barBackground");
    background->setImage(getUiJuceImage("ui_bar-gradient"), juce::RectanglePlacement::stretchToFit);
    background->setBounds(bar->getLocalBounds());
    // Lets clicks pass through the backdrop. It is added first and so lies behind the label and
    // the buttons.
    background->setInterceptsMouseClicks(false, false);
    bar->addAndMakeVisible(background);

    auto* label = new SxLabel(title.toLowerCase() + "BarLabel", title);
    styleCaptionLabel(*label, title);
    // The label reaches from x = 15 to 205 and so runs beneath both buttons. They must be added
    // after it to stay in front and receive the clicks.
    label->setBounds(15, 3, 190, 23);
    bar->addAndMakeVisible(label);

    auto* horizontal = makeFlipButton(*this, horizontalName, "tool_flip-h", "tool_flip-h-active",
                                      "Flip the image horizontally.");
    auto* vertical = makeFlipButton(*this, verticalName, "tool_flip-v", "tool_flip-v-active",
                                    "Flip the image vertically.");
    bar->addAndMakeVisible(horizontal);
    bar->addAndMakeVisible(vertical);
    // Left and top come first, then right and bottom relative to them: x from 105 to 131 and y
    // from 2 to 26, a 26 by 24 button within the bar's height of 28.
    juce::RelativeRectangle("105, 2, left + 26, top + 24").applyToComponent(*horizontal);
    juce::RelativeRectangle("180, 2, left + 26, top + 24").applyToComponent(*vertical);
    tab->addFullWidthControl(bar, true);
}

void Watercolor::createControls()
{
    // Must come first, since the next line already uses the front control component.
    Layer::createControls();
    auto* tab = &effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);

    // A reference to the live settings, not a copy: the rows below are bound to its fields, and a
    // render sees their changes through its next snapshot.
    auto& s = settings;
    tab->addFullWidthControl(makeSlider(*this, "overallStrengthSlider", "Global Strength", s.overallStrength,
                                        "Adjusts the overall strength of the effect on the image."), false);
    tab->addControlPair(makeSlider(*this, "paintAreaSizeSlider", "Color Detail", s.paintAreaSize,
                                   "Move the slider to the left to add more colors to your image which will increase "
                                   "detail in your image."),
                        makeSlider(*this, "saturationSlider", "Enhance Colors", s.saturation,
                                   "Increase the Saturation of the image making the image more bright and colorful."),
                        false);
    tab->addFullWidthControl(makeSlider(*this, "wetEdgeStrengthSlider", "Wet Edge Strength", s.wetEdgeStrength), false);
    tab->addFullWidthControl(makeSlider(*this, "wetEdgeDetailSlider", "Wet Edge Detail", s.wetEdgeDetail), false);

    const int rowWidth = tab->getController().getWidth();
    // One entry for each style from 0 to 6. The count has to stay at plainPaperStyle + 1, because
    // the chosen segment's index is the stored textureStyle.
    paperStyleRow = makeSegments(*this, rowWidth, "paperTextureSegmentController", "Paper Style", s.textureStyle,
                                 { "", "", "", "", "", "", "" });
    tab->addFullWidthControl(paperStyleRow, false);

    // The two names must match the entries in controlChanged's flip table.
    addFlipBar("Wash", "flipWashHorizontalButton", "flipWashVerticleButton");
    washRow = new SxLabelImageListTwoSliders("washStrengthSlider", nullptr, "Wash Strength", "Color Shift",
                                             SxImageListThumbnails::fromPack(ondelle::washThumbnailPack), "Washes", false);
    // The first slider edits the strength and the second the hue shift, in the order of the
    // captions given above. Both are part of the texture key, so moving either tints the paper
    // again.
    washRow->setValuePointer(&s.washStrength);
    washRow->setSecondValuePointer(&s.washHueShift);
    washRow->addLayerListener(this);
    washRow->getSlider().setTooltip("Increase the visibility of the colors in the chosen Wash.");
    if (auto* second = washRow->getSecondSlider())
        second->setTooltip("Move the slider to change the colors of the chosen Wash. ");
    // Choosing a wash arrives at imageListItemSelected, apart from the slider changes.
    if (auto* list = washRow->getList())
        list->listener = this;
    tab->addFullWidthControl(washRow, false);

    addFlipBar("Bloom", "flipBloomHorizontalButton", "flipBloomVerticleButton");
    bloomRow = new SxLabelImageListSlider("bloomStrengthSlider", nullptr, "Bloom Strength",
                                          SxImageListThumbnails::fromPack(ondelle::bloomThumbnailPack), "Bloom", false,
                                          false, "0, 0, left + parent.width, top + parent.height", true, true);
    bloomRow->setValuePointer(&s.bloomStrength);
    bloomRow->addLayerListener(this);
    if (auto* list = bloomRow->getList())
        list->listener = this;
    tab->addFullWidthControl(bloomRow, false);

    // The order matters: index 0 is stored for "Normal" and 1 for "Inverse", and renderEffect
    // inverts the bloom when it finds 1.
    bloomStyleRow = makeSegments(*this, rowWidth, "bloomStyleSegmentController", "Bloom Style", s.bloomStyle,
                                 { "Normal", "Inverse" });
    tab->addFullWidthControl(bloomStyleRow, false);

    tab->relayout();
    // Runs once the wash and bloom rows exist, so that their lists show the files currently set.
    updateControls();
}

void Watercolor::deactivate()
{
    // The panel goes with it.
    Layer::deactivate();
    // The rows went with the panel. Cleared pointers make updateControls, controlChanged and
    // imageListItemSelected pass over them until createControls sets new ones.
    paperStyleRow = bloomStyleRow = nullptr;
    washRow = nullptr;
    bloomRow = nullptr;
}

// Also called without a panel, as from the constructor's randomize or from loadProperties, so each
// row is tested before use.
void Watercolor::updateControls()
{
    Layer::updateControls();
    if (washRow != nullptr)
        washRow->selectItemByName(settings.washFile);
    if (bloomRow != nullptr)
        bloomRow->selectItemByName(settings.bloomFile);
}
