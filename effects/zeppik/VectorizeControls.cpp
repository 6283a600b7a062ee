// The vector cartoon's "Adjust" tab and its control handler.
#include "Vectorize.h"

#include "EffectPageRows.h"
#include "ZeppikControls.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

namespace zeppik
{
    SxLabelSlider* makeSlider(Layer& owner, const char* name, const char* caption, float& value,
                              const juce::String& tooltip)
    {
        return effectPage::makeSliderRow(owner, name, caption, value, tooltip);
    }

    // The row holds the address of value and not a copy, so the int must outlive the row.
    // Vectorize passes fields of its own settings. The size is set before the segments go in, and
    // the owner is attached as listener only once the row is filled.
    SxLabelSegmentController* makeSegments(Layer& owner, int width, const char* name, const char* caption, int& value,
                                           const std::vector<Segment>& segments, const juce::String& defaultTooltip)
    {
        auto* row = new SxLabelSegmentController(name, caption, &value, false, false);
        row->setSize(width, 53);
        row->setDefaultTooltip(defaultTooltip);
        fillSegments(*row, segments);
        row->listener = &owner;
        return row;
    }

    // Clearing first lets a row that already has segments be given another list. Each tooltip is
    // added right after its text, so the two pair up by order, and the buttons are built once the
    // whole list is in.
    void fillSegments(SxLabelSegmentController& row, const std::vector<Segment>& segments)
    {
        row.clearSegments();
        for (const auto& segment : segments)
        {
            row.addSegments(segment.text, 1);
            row.addTooltip(segment.tooltip);
        }
        row.buildButtons();
    }

    // The list must not be empty and its first page must really be an SxMainTabComponent, because
    // the cast is unchecked. createControls therefore runs Layer::createControls before it asks
    // for the tab.
    SxMainTabComponent& firstTab(const std::vector<juce::Component*>& pages)
    {
        return *static_cast<SxMainTabComponent*>(pages.front());
    }

    // The order follows VectorizeSettings::outlineMode, so the segment labelled "1" is value 0 and
    // "3" is value 2. Only a count of exactly 2 shortens the list; 1 or 5 would still give three
    // segments. The returned reference stays valid because both lists are static.
    const std::vector<Segment>& outlineModeSegments(int count)
    {
        static const std::vector<Segment> all {
            { "1", "Uses the color chosen below as the Outline Color." },
            { "2", "Uses a transparent version of the chosen color as the Outline Color." },
            { "3", "Uses the original colors in the image as the Outline Color." },
        };
        // Built from iterators into the full list, so it has to be declared after it.
        static const std::vector<Segment> two(all.begin(), all.begin() + 2);
        return count == 2 ? two : all;
    }
}

void Vectorize::createControls()
{
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(zeppik::firstTab(controlComponents), settingsLock);

    auto& s = settings;
    // Only the segment rows are given this width; the slider rows are made without one.
    const int rowWidth = tab.getController().getWidth();
    tab.addFullWidthControl(zeppik::makeSlider(*this, "colorSmoothingSlider", "Color Smoothing", s.colorSmoothing), false);
    vibrancyRow = zeppik::makeSlider(*this, "saturationSlider", "Color Vibrancy", s.saturation);
    tab.addFullWidthControl(vibrancyRow, false);

    outlineStyleRow = zeppik::makeSegments(*this, rowWidth, "outlineStyleSegmentControl", "Outline Style", s.outlineStyle,
                                           { { "Smooth", "Smoother outline for a more 'cartoonish' look." },
                                             { "Cartoon", "Detailed outline that resembles a technical pen." } },
                                           "Color Style of outline.");
    tab.addFullWidthControl(outlineStyleRow, false);
    outlineModeRow = zeppik::makeSegments(*this, rowWidth, "outlineModeSegmentControl", "Outline Color Mode",
                                          s.outlineMode, zeppik::outlineModeSegments(3), {});
    tab.addFullWidthControl(outlineModeRow, false);

    // One row edits two settings: the chip is bound to outlineColor and the slider to
    // outlineStrength, so both report under the name "outlineColorSlider".
    auto* strength = new SxColorChipSelectionSlider("outlineColorSlider", nullptr, "Outline Color Strength",
                                                    &s.outlineColor, false);
    strength->setValuePointer(&s.outlineStrength);
    strength->addSliderListener(this);
    strength->listener = this;
    tab.addFullWidthControl(strength, false);

    tab.addFullWidthControl(zeppik::makeSlider(*this, "outlineWidthSlider", "Outline Width", s.outlineWidth), false);
    tab.addFullWidthControl(zeppik::makeSlider(*this, "outlineDetailSlider", "Outline Detail", s.outlineDetail), false);

    tab.relayout();
    updateControls();
}

void Vectorize::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    updateControls();
    const juce::String name = control->getName();
    // Controls are matched by the names given in createControls. A row renamed there but not here
    // would no longer mark the outline caches stale. A change from "saturationSlider" matches
    // nothing here and leaves them usable.
    if (name == "outlineModeSegmentControl" || name == "outlineWidthSlider" || name == "outlineDetailSlider"
        || name == "outlineColorSlider")
        dropOutlineMask();
    // A control the tool bar handles ends here, with no undo state saved and no render requested
    // by this method.
    if (handleToolBarControl(control))
        return;
    // Without a callback the undo state is skipped, but the render is still requested.
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}
