/*
 * Builds the controls of a style's Adjust page and tool bar, binding each row to the value it
 * edits and to the object that hears it. prepareAdjustTab resets the tab's content and hands it
 * the lock, so it belongs before the calls that add rows. For slider and colour rows, a make
 * function returns an unplaced row and its add function puts the same row on the tab. Rows hold
 * pointers into the caller's settings, which must therefore outlive them.
 */
#include "EffectPageRows.h"

#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "app/SxToolStrip.h"
#include "tools/SxEllipseTool.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"

SxMainTabComponent& effectPage::prepareAdjustTab(juce::Component& page, juce::CriticalSection& settingsLock,
                                                 int topMargin)
{
    // The cast is unchecked: the page must really be an SxMainTabComponent, or everything below is
    // undefined behaviour.
    auto& tab = static_cast<SxMainTabComponent&>(page);
    tab.resetContent(5, topMargin);
    // The tab gets the lock's address, not a copy, so the lock has to outlive the tab.
    tab.setBoundValueLock(&settingsLock);
    tab.setName("Adjust");
    const juce::Image adjust = getUiJuceImage("icon_Mtab_adjust"), adjustActive = getUiJuceImage("icon_Mtab_adjust_active");
    tab.setTabImages(adjust, adjustActive, adjustActive);
    return tab;
}

SxLabelSlider* effectPage::makeSliderRow(Layer& style, const char* name, const char* caption, float& value,
                                         const juce::String& tooltip)
{
    // No parent holds the row yet; the caller must place it or delete it.
    auto* row = new SxLabelSlider(name, nullptr, caption);
    row->setValuePointer(&value);
    row->addSliderListener(&style);
    row->getSlider().setTooltip(tooltip);
    return row;
}

void effectPage::addSliderRow(SxMainTabComponent& tab, Layer& style, const char* name, const char* caption, float& value,
                              const juce::String& tooltip)
{
    tab.addFullWidthControl(makeSliderRow(style, name, caption, value, tooltip), false);
}

SxColorChipSelectionSlider* effectPage::makeColourChipRow(Layer& style, const char* name, const char* caption,
                                                          PackedColor& colour, float& value, const char* sliderTooltip,
                                                          const char* chipTooltip)
{
    auto* row = new SxColorChipSelectionSlider(name, nullptr, caption, &colour, false);
    row->setValuePointer(&value);
    row->addSliderListener(&style);
    // The chip reports through this pointer, apart from the slider's listener above; without it a
    // colour change would not reach the style.
    row->listener = &style;
    row->getSlider().setTooltip(sliderTooltip);
    row->getChip().setTooltip(chipTooltip);
    return row;
}

void effectPage::addColourChipRow(SxMainTabComponent& tab, Layer& style, const char* name, const char* caption,
                                  PackedColor& colour, float& value, const char* sliderTooltip, const char* chipTooltip)
{
    tab.addFullWidthControl(makeColourChipRow(style, name, caption, colour, value, sliderTooltip, chipTooltip), false);
}

SxLabelImageListSlider* effectPage::makeImageListSliderRow(Layer& style, GenericImageListCallback& listener,
                                                           const char* name, const char* caption, float& value,
                                                           const char* thumbnailPack, const char* listName,
                                                           const char* tooltip)
{
    auto* row = new SxLabelImageListSlider(name, nullptr, caption, SxImageListThumbnails::fromPack(thumbnailPack), listName,
                                           false, false, "0, 0, left + parent.width, top + parent.height", true, true);
    row->setValuePointer(&value);
    row->addLayerListener(&style);
    row->getSlider().setTooltip(tooltip);
    // A row can come back without a list; the slider is still bound and heard.
    if (auto* list = row->getList())
        list->listener = &listener;
    return row;
}

juce::Label* effectPage::addToolLabel(juce::Component& bar, const char* name, const char* text, int x, int top, int width)
{
    auto* label = new SxLabel(name, text);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setBounds(x, top, width, 23);
    // A JUCE parent does not own a child added this way, so the bar or the caller has to delete
    // the label.
    bar.addAndMakeVisible(label);
    return label;
}

SxImageButton* effectPage::addToolButton(juce::Component& bar, juce::Button::Listener& owner, const char* name,
                                         const char* picture, int x, int top, const char* tooltip)
{
    auto* button = new SxImageButton(name);
    // The name is a stem: "tool_ellipse" would load "tool_ellipse", "tool_ellipse_hover" and
    // "tool_ellipse_active".
    const juce::String base(picture);
    const juce::Image normal = getUiJuceImage(base), hover = getUiJuceImage(base + "_hover"),
                      down = getUiJuceImage(base + "_active");
    // The leading false keeps the button from taking the picture's size; the pictures scale in
    // proportion to the bounds set below.
    button->setImages(false, true, true, normal, 1.0f, {}, hover, 1.0f, {}, down, 1.0f, {});
    button->setTooltip(tooltip);
    button->setBounds(x, top, 50, 27);
    button->addListener(&owner);
    bar.addAndMakeVisible(button);
    return button;
}

SxEllipseTool* effectPage::addEllipseTool(juce::Component& bar, const juce::Rectangle<int>& bounds, const char* tooltip)
{
    auto* tool = new SxEllipseTool("ellipseTool", getUiJuceImage("tool_ellipse"), getUiJuceImage("tool_ellipse_hover"),
                                   getUiJuceImage("tool_ellipse_active"));
    tool->setTooltip(tooltip);
    placeToolInStrip(bar, *tool, bounds);
    return tool;
}

void effectPage::deleteEllipseTool(juce::Component::SafePointer<SxEllipseTool>& tool, LayerCallback* canvas)
{
    // Read before the caller's pointer is cleared; it is null if the bar has already deleted the
    // tool.
    auto* going = tool.getComponent();
    tool = nullptr;
    if (going == nullptr)
        return;
    // This clears whichever tool is active, not just this one.
    if (canvas != nullptr)
        canvas->setActiveTool(nullptr);
    // The component's destructor takes it off its parent, so the bar needs no separate removal.
    delete going;
}
