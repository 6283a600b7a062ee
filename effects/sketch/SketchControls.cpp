// The sketch's control tab: the style, five sliders, the pencil colour, the paper tint and its
// paper list, and the shading pattern and edge lists side by side.
#include "PintoraSketch.h"

#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

namespace
{
    // The row works on the caller's int through a pointer, here settings.brushStyle, so that int
    // must outlive the row. The segments follow the order of the stored numbers, Accurate as 0 and
    // Loose as 1 (sketch::looseStyle); swapping the two would pair each label with the other
    // style.
    SxLabelSegmentController* makeStyleRow(PintoraSketch& owner, int width, int& value)
    {
        auto* row = new SxLabelSegmentController("brushStyleSegmentControl", "Sketch Style", &value, false, false);
        row->setSize(width, 53);
        row->setDefaultTooltip("Style of sketch.");
        row->addSegments("Accurate", 1);
        row->addTooltip("More accurate pencil detail.");
        row->addSegments("Loose", 1);
        row->addTooltip("Looser outlines with more shaded areas.");
        row->buildButtons();
        row->listener = &owner;
        return row;
    }

    // One row serves three settings: the tint colour and its strength are bound by pointer, while
    // the paper is chosen by entry name and has to be selected separately, in
    // selectEntriesInLists.
    SxColorChipImageListSlider* makePaperRow(PintoraSketch& owner, SketchSettings& s)
    {
        // The list is filled from the thumbnail pack, so settings.paperFileName has to match an
        // entry name there to be selected.
        auto* row = new SxColorChipImageListSlider("canvasStrengthColorImageList", nullptr, "Paper Tint",
                                                   &s.canvasColor,
                                                   SxImageListThumbnails::fromPack(sketch::paperThumbnailPack),
                                                   "Canvas", false);
        row->setValuePointer(&s.canvasColorStrength);
        row->addLayerListener(&owner);
        row->getSlider().setTooltip("Change the paper color by tinting it.");
        row->getChip().setTooltip("Select a tint color.");
        row->getList().setHelpText("Select a sketch paper.");
        row->getList().listener = &owner;
        row->listener = &owner;
        return row;
    }

    // The first list holds the shade patterns and the second the edges, although the row's id
    // mentions only the edge.
    SxLabelDualImageList* makePatternAndEdgeRow(PintoraSketch& owner)
    {
        auto* row = new SxLabelDualImageList("edgeImageList", "Shade",
                                             SxImageListThumbnails::fromPack(sketch::strokeThumbnailPack),
                                             "Shade Pattern", "Edge",
                                             SxImageListThumbnails::fromPack(sketch::edgeThumbnailPack), "Edge Style",
                                             false, false, "0, 0, left + parent.width, top + parent.height");
        row->list1->setHelpText("Change the shade pattern.");
        row->list2->setHelpText("Add an edge.");
        // Both lists report to the same layer, so imageListItemSelected has to tell them apart by
        // the list it is given.
        row->list1->listener = &owner;
        row->list2->listener = &owner;
        return row;
    }
}

// The sliders and chips are bound straight to fields of settings, so moving one edits the layer's
// own values.
void PintoraSketch::createControls()
{
    Layer::createControls();
    // front() needs an existing component, which is why the base class runs first.
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);

    auto& s = settings;
    tab.addControl(makeStyleRow(*this, tab.getController().getWidth(), s.brushStyle), false);
    // Go by the bound field, not the id: brushSizeSlider drives mOutline, depthSlider
    // mOutlineDetail and hueShiftSlider mShadows.
    effectPage::addSliderRow(tab, *this, "brushSizeSlider", "Pencil Outline", s.mOutline,
                             "Use this to outline more edges in the photo.");
    effectPage::addSliderRow(tab, *this, "depthSlider", "Outline Accuracy", s.mOutlineDetail,
                             "Move right to pencil in more detail in the image.");
    effectPage::addSliderRow(tab, *this, "outlineStrengthSlider", "Outline Strength", s.mOutlineStrength,
                             "Move right to darken outline. Move left for a light and delicate one.");
    effectPage::addSliderRow(tab, *this, "shadeVariationSlider", "Shade Variation", s.mShadeVariation,
                             "Move slider to shift shading to other shadow areas.");
    effectPage::addSliderRow(tab, *this, "hueShiftSlider", "Shadow Strength", s.mShadows,
                             "Move slider to lighten or darken shadow areas.");
    effectPage::addColourChipRow(tab, *this, "sepiaStrengthSlider", "Pencil Color", s.sepiaColor, s.sepiaStrength,
                                 "Move right to increase shadow strength color.",
                                 "Change the color of the pencil outline and shadow strength.");
    paperRow = makePaperRow(*this, s);
    tab.addFullWidthControl(paperRow, false);
    patternAndEdgeRow = makePatternAndEdgeRow(*this);
    tab.addControl(patternAndEdgeRow, false);

    tab.relayout();
    // Runs last because selectEntriesInLists skips a row whose pointer is still null.
    updateControls();
}

void PintoraSketch::deactivate()
{
    // The panel goes with it.
    Layer::deactivate();
    // With both pointers null, a later updateControls leaves the lists alone instead of reaching
    // rows that are gone.
    paperRow = nullptr;
    patternAndEdgeRow = nullptr;
}

// The three file names have no pointer binding, so the lists are brought in line here after the
// base class's update.
void PintoraSketch::updateControls()
{
    Layer::updateControls();
    selectEntriesInLists();
}

void PintoraSketch::selectEntriesInLists()
{
    // Without a panel there is nothing to select, and the settings need not be copied.
    if (paperRow == nullptr && patternAndEdgeRow == nullptr)
        return;
    const SketchSettings look = takeSnapshot();
    if (paperRow != nullptr)
        paperRow->selectItemByName(look.paperFileName);
    if (patternAndEdgeRow != nullptr)
    {
        // Stroke goes to the first list and edge to the second, the order set in
        // makePatternAndEdgeRow.
        patternAndEdgeRow->selectItemByName(look.strokeFileName);
        patternAndEdgeRow->selectItemByNameInSecondList(look.edgeFileName);
    }
}
