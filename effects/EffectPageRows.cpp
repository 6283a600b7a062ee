#include "EffectPageRows.h"

#include "app/Layer.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"

SxMainTabComponent& effectPage::prepareAdjustTab(juce::Component& page, juce::CriticalSection& settingsLock,
                                                 int topMargin)
{
    auto& tab = static_cast<SxMainTabComponent&>(page);
    tab.resetContent(5, topMargin);
    tab.setBoundValueLock(&settingsLock);
    tab.setName("Adjust");
    const juce::Image adjust = getUiJuceImage("icon_Mtab_adjust"), adjustActive = getUiJuceImage("icon_Mtab_adjust_active");
    tab.setTabImages(adjust, adjustActive, adjustActive);
    return tab;
}

SxLabelSlider* effectPage::makeSliderRow(Layer& style, const char* name, const char* caption, float& value,
                                         const juce::String& tooltip)
{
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
    if (auto* list = row->getList())
        list->listener = &listener;
    return row;
}
