// The sketch's control tab: the style, five sliders, the pencil colour, the paper tint and its
// paper list, and the shading pattern and edge lists side by side.
#include "PintoraSketch.h"

#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"

namespace
{
    SxLabelSlider* makeSlider(PintoraSketch& owner, const char* name, const char* caption, float& value,
                              const char* tooltip)
    {
        auto* row = new SxLabelSlider(name, nullptr, caption);
        row->setValuePointer(&value);
        row->addSliderListener(&owner);
        row->getSlider().setTooltip(tooltip);
        return row;
    }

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

    SxColorChipSelectionSlider* makePencilRow(PintoraSketch& owner, SketchSettings& s)
    {
        auto* row = new SxColorChipSelectionSlider("sepiaStrengthSlider", nullptr, "Pencil Color", &s.sepiaColor, false);
        row->setValuePointer(&s.sepiaStrength);
        row->getSlider().addListener(&owner);
        row->getSlider().setTooltip("Move right to increase shadow strength color.");
        row->getChip().setTooltip("Change the color of the pencil outline and shadow strength.");
        row->listener = &owner;
        return row;
    }

    SxColorChipImageListSlider* makePaperRow(PintoraSketch& owner, SketchSettings& s)
    {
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

    SxLabelDualImageList* makePatternAndEdgeRow(PintoraSketch& owner)
    {
        auto* row = new SxLabelDualImageList("edgeImageList", "Shade",
                                             SxImageListThumbnails::fromPack(sketch::strokeThumbnailPack),
                                             "Shade Pattern", "Edge",
                                             SxImageListThumbnails::fromPack(sketch::edgeThumbnailPack), "Edge Style",
                                             false, false, "0, 0, left + parent.width, top + parent.height");
        row->list1->setHelpText("Change the shade pattern.");
        row->list2->setHelpText("Add an edge.");
        row->list1->listener = &owner;
        row->list2->listener = &owner;
        return row;
    }
}

void PintoraSketch::createControls()
{
    Layer::createControls();
    auto* tab = static_cast<SxMainTabComponent*>(controlComponents.front());
    tab->resetContent(5, 3);
    tab->setBoundValueLock(&settingsLock); // the rows write the settings a render copies
    tab->setName("Adjust");
    const juce::Image adjust = getUiJuceImage("icon_Mtab_adjust"), adjustActive = getUiJuceImage("icon_Mtab_adjust_active");
    tab->setTabImages(adjust, adjustActive, adjustActive);

    auto& s = settings;
    tab->addControl(makeStyleRow(*this, tab->getController().getWidth(), s.brushStyle), false);
    tab->addFullWidthControl(makeSlider(*this, "brushSizeSlider", "Pencil Outline", s.mOutline,
                                        "Use this to outline more edges in the photo."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "depthSlider", "Outline Accuracy", s.mOutlineDetail,
                                        "Move right to pencil in more detail in the image."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "outlineStrengthSlider", "Outline Strength", s.mOutlineStrength,
                                        "Move right to darken outline. Move left for a light and delicate one."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "shadeVariationSlider", "Shade Variation", s.mShadeVariation,
                                        "Move slider to shift shading to other shadow areas."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "hueShiftSlider", "Shadow Strength", s.mShadows,
                                        "Move slider to lighten or darken shadow areas."),
                             false);
    tab->addFullWidthControl(makePencilRow(*this, s), false);
    paperRow = makePaperRow(*this, s);
    tab->addFullWidthControl(paperRow, false);
    patternAndEdgeRow = makePatternAndEdgeRow(*this);
    tab->addControl(patternAndEdgeRow, false);

    tab->relayout();
    updateControls();
}

void PintoraSketch::deactivate()
{
    // The panel goes with it.
    Layer::deactivate();
    paperRow = nullptr;
    patternAndEdgeRow = nullptr;
}

void PintoraSketch::updateControls()
{
    Layer::updateControls();
    selectEntriesInLists();
}

void PintoraSketch::selectEntriesInLists()
{
    if (paperRow == nullptr && patternAndEdgeRow == nullptr)
        return;
    const SketchSettings look = takeSnapshot();
    if (paperRow != nullptr)
        paperRow->selectItemByName(look.paperFileName);
    if (patternAndEdgeRow != nullptr)
    {
        patternAndEdgeRow->selectItemByName(look.strokeFileName);
        patternAndEdgeRow->selectItemByNameInSecondList(look.edgeFileName);
    }
}
