// The oil styles' control tab.
#include "RozevPintoraOil.h"
#include "TexturedOil.h"

#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

namespace
{
    // The row works on the caller's value through a pointer, so that int must outlive the row.
    SxLabelSegmentController* makeBrushStyleRow(RozevPintoraOil& owner, int width, int& value)
    {
        auto* row = new SxLabelSegmentController("brushStyleSegmentControl", "Brush Style", &value, false, false);
        row->setSize(width, 53);
        row->setDefaultTooltip("These are bristle patterns seen in the painting. Control the amount seen using the "
                               "bristle depth slider.");
        // The order is the meaning of brushStyle: 0, 1 and 2 pick the straight, flat and circular
        // textures in oil::bristleTextureName. Reordering the texts would make saved looks show
        // the wrong name.
        for (const char* text : { "Straight", "Soft Curve", "Circular" })
            row->addSegments(text, 1);
        row->buildButtons();
        row->listener = &owner;
        return row;
    }

    SxColorChipImageListSlider* makeEdgeRow(RozevPintoraOil& owner, OilSettings& s)
    {
        // The list must show this same thumbnail pack, because imageListItemSelected turns the
        // chosen index into a name from that pack's entries.
        auto* row = new SxColorChipImageListSlider("canvasTextureImageSlider", nullptr, "Canvas Texture",
                                                   &s.canvasColor,
                                                   SxImageListThumbnails::fromPack(oil::edgeThumbnailPack), "Edge",
                                                   false);
        row->setValuePointer(&s.edgeCanvasTexture);
        row->addLayerListener(&owner);
        row->getSlider().setTooltip("Add or decrease the texture around the outside of the edge.");
        row->getChip().setTooltip("Change the color of the canvas.");
        row->getList().setHelpText("Add a painted edge.");
        // The slider and chip are bound to their settings by pointer, but a chosen edge reaches
        // edgeFileName through this listener.
        row->getList().listener = &owner;
        row->listener = &owner;
        return row;
    }
}

void RozevPintoraOil::createControls() { buildControls(true); }

void TexturedOil::createControls() { buildControls(false); }

// Builds the tab for both oil styles; with false, the brush style and canvas rows are left out and
// the other rows keep their order.
void RozevPintoraOil::buildControls(bool withBrushStyleAndCanvas)
{
    // Must come first, since the next line takes the front of controlComponents.
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);

    auto& s = settings;
    if (withBrushStyleAndCanvas)
        tab.addControl(makeBrushStyleRow(*this, tab.getController().getWidth(), s.brushStyle), false);
    // controlChanged compares this name to release the displaced picture and painted strokes; a
    // renamed slider would no longer do so.
    effectPage::addSliderRow(tab, *this, "brushSizeSlider", "Brush Size", s.mBrushSize,
                             "Move slider left for small brush details or right for larger ones.");
    effectPage::addSliderRow(tab, *this, "depthSlider", "Bristle Depth", s.mDepth,
                             "Control the amount of bristle pattern seen in the painting.");
    if (withBrushStyleAndCanvas)
        effectPage::addSliderRow(tab, *this, "canvasSlider", "Canvas", s.mCanvas,
                                 "Move slider right to control how much canvas is seen through the paint.");
    effectPage::addSliderRow(tab, *this, "variationSlider", "Stroke Variation", s.mVariation,
                             "Change where the brush strokes are applied to your painting.");
    effectPage::addColourChipRow(tab, *this, "toneStrengthColorSlider", "Tone", s.sepiaColor, s.sepiaStrength,
                                 "Create mood or add depth with tone.", "Select a tone color.");
    effectPage::addSliderRow(tab, *this, "contrastSlider", "Color Enhance", s.contrast,
                             "Enriches color in the image making them more vibrant.");
    // The slider spans 0 … 1 and writes the shift itself: a negative shift shows at the left end.
    effectPage::addSliderRow(tab, *this, "hueShiftSlider", "Paint Color Shift", s.hueShift,
                             "Change the color of the oil paint.");
    // This name is compared in controlChanged as well, to mark the edge mask stale when the zoom
    // changes.
    effectPage::addSliderRow(tab, *this, "edgeZoomSlider", "Edge Zoom", s.mEdgeZoom,
                             "Adjust the edge to be farther out on the image or in close.");
    // Kept in a member so that selectEdgeInList can reach the list after a preset load; the
    // updateControls call below makes the first selection.
    edgeRow = makeEdgeRow(*this, s);
    tab.addFullWidthControl(edgeRow, false);

    tab.relayout();
    updateControls();
}

void RozevPintoraOil::deactivate()
{
    // The panel goes with it.
    Layer::deactivate();
    // Cleared so that a later updateControls or preset load finds null here and not a deleted row.
    edgeRow = nullptr;
}

void RozevPintoraOil::updateControls()
{
    Layer::updateControls();
    selectEdgeInList();
}

void RozevPintoraOil::selectEdgeInList()
{
    // Loading properties calls this whether or not a panel is open.
    if (edgeRow == nullptr)
        return;
    juce::String edge;
    {
        // Copied under the lock because a render may clear the name when the pack lacks that edge;
        // the list is then updated with the lock released.
        const juce::ScopedLock lock(settingsLock);
        edge = settings.edgeFileName;
    }
    edgeRow->selectItemByName(edge);
}
