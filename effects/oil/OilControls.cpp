// The oil styles' control tab.
#include "RozevPintoraOil.h"
#include "TexturedOil.h"

#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"

namespace
{
    SxLabelSlider* makeSlider(RozevPintoraOil& owner, const char* name, const char* caption, float& value,
                              const char* tooltip)
    {
        auto* row = new SxLabelSlider(name, nullptr, caption);
        row->setValuePointer(&value);
        row->addSliderListener(&owner);
        row->getSlider().setTooltip(tooltip);
        return row;
    }

    SxLabelSegmentController* makeBrushStyleRow(RozevPintoraOil& owner, int width, int& value)
    {
        auto* row = new SxLabelSegmentController("brushStyleSegmentControl", "Brush Style", &value, false, false);
        row->setSize(width, 53);
        row->setDefaultTooltip("These are bristle patterns seen in the painting. Control the amount seen using the "
                               "bristle depth slider.");
        for (const char* text : { "Straight", "Soft Curve", "Circular" })
            row->addSegments(text, 1);
        row->buildButtons();
        row->listener = &owner;
        return row;
    }

    SxColorChipSelectionSlider* makeToneRow(RozevPintoraOil& owner, OilSettings& s)
    {
        auto* row = new SxColorChipSelectionSlider("toneStrengthColorSlider", nullptr, "Tone", &s.sepiaColor, false);
        row->setValuePointer(&s.sepiaStrength);
        row->getSlider().addListener(&owner);
        row->getSlider().setTooltip("Create mood or add depth with tone.");
        row->getChip().setTooltip("Select a tone color.");
        row->listener = &owner;
        return row;
    }

    SxColorChipImageListSlider* makeEdgeRow(RozevPintoraOil& owner, OilSettings& s)
    {
        auto* row = new SxColorChipImageListSlider("canvasTextureImageSlider", nullptr, "Canvas Texture",
                                                   &s.canvasColor,
                                                   SxImageListThumbnails::fromPack(oil::edgeThumbnailPack), "Edge",
                                                   false);
        row->setValuePointer(&s.edgeCanvasTexture);
        row->addLayerListener(&owner);
        row->getSlider().setTooltip("Add or decrease the texture around the outside of the edge.");
        row->getChip().setTooltip("Change the color of the canvas.");
        row->getList().setHelpText("Add a painted edge.");
        row->getList().listener = &owner;
        row->listener = &owner;
        return row;
    }
}

void RozevPintoraOil::createControls() { buildControls(true); }

void TexturedOil::createControls() { buildControls(false); }

void RozevPintoraOil::buildControls(bool withBrushStyleAndCanvas)
{
    Layer::createControls();
    auto* tab = static_cast<SxMainTabComponent*>(controlComponents.front());
    tab->resetContent(5, 3);
    tab->setBoundValueLock(&settingsLock); // the rows write the settings a render copies
    tab->setName("Adjust");
    const juce::Image adjust = getUiJuceImage("icon_Mtab_adjust"), adjustActive = getUiJuceImage("icon_Mtab_adjust_active");
    tab->setTabImages(adjust, adjustActive, adjustActive);

    auto& s = settings;
    if (withBrushStyleAndCanvas)
        tab->addControl(makeBrushStyleRow(*this, tab->getController().getWidth(), s.brushStyle), false);
    tab->addFullWidthControl(makeSlider(*this, "brushSizeSlider", "Brush Size", s.mBrushSize,
                                        "Move slider left for small brush details or right for larger ones."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "depthSlider", "Bristle Depth", s.mDepth,
                                        "Control the amount of bristle pattern seen in the painting."),
                             false);
    if (withBrushStyleAndCanvas)
        tab->addFullWidthControl(makeSlider(*this, "canvasSlider", "Canvas", s.mCanvas,
                                            "Move slider right to control how much canvas is seen through the paint."),
                                 false);
    tab->addFullWidthControl(makeSlider(*this, "variationSlider", "Stroke Variation", s.mVariation,
                                        "Change where the brush strokes are applied to your painting."),
                             false);
    tab->addFullWidthControl(makeToneRow(*this, s), false);
    tab->addFullWidthControl(makeSlider(*this, "contrastSlider", "Color Enhance", s.contrast,
                                        "Enriches color in the image making them more vibrant."),
                             false);
    // The slider spans 0 … 1 and writes the shift itself: a negative shift shows at the left end.
    tab->addFullWidthControl(makeSlider(*this, "hueShiftSlider", "Paint Color Shift", s.hueShift,
                                        "Change the color of the oil paint."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "edgeZoomSlider", "Edge Zoom", s.mEdgeZoom,
                                        "Adjust the edge to be farther out on the image or in close."),
                             false);
    edgeRow = makeEdgeRow(*this, s);
    tab->addFullWidthControl(edgeRow, false);

    tab->relayout();
    updateControls();
}

void RozevPintoraOil::deactivate()
{
    // The panel goes with it.
    Layer::deactivate();
    edgeRow = nullptr;
}

void RozevPintoraOil::updateControls()
{
    Layer::updateControls();
    selectEdgeInList();
}

void RozevPintoraOil::selectEdgeInList()
{
    if (edgeRow == nullptr)
        return;
    juce::String edge;
    {
        const juce::ScopedLock lock(settingsLock);
        edge = settings.edgeFileName;
    }
    edgeRow->selectItemByName(edge);
}
