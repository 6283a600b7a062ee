// The woodblock styles' control tab: the rows both styles share and the colour style's tab.
#include "GraphicNovel.h"

#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

// The Layer part runs first because the next step takes the front of controlComponents, which must
// not be empty by then.
SxMainTabComponent& GraphicNovel::beginAdjustTab()
{
    Layer::createControls();
    return effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
}

// The row is bound to value, so callers pass a field of settings and not a local that would go out
// of scope under the control.
void GraphicNovel::addSlider(SxMainTabComponent& tab, const char* name, const char* caption, float& value,
                             const char* tooltip)
{
    effectPage::addSliderRow(tab, *this, name, caption, value, tooltip);
}

void GraphicNovel::addOutlineRows(SxMainTabComponent& tab)
{
    auto& s = settings;
    tab.addControlPair(effectPage::makeSliderRow(*this, "smoothOutlineSlider", "Outline Smoothing", s.outlineSmoothing,
                                                 "Makes the outline more fluid and loose. Move the slider left to "
                                                 "make the outline more ragged and rough."),
                       effectPage::makeSliderRow(*this, "outlineWidthSlider", "Outline Width", s.outlineWidth,
                                                 "Change the thickness of the outline."),
                       false);
    addSlider(tab, "outlineStrengthSlider", "Outline Strength", s.outlineStrength, "Changes the opacity of the outline.");
}

// The order of the segments is the stored value: the first writes 0 to blackStyle and the second
// 1. tracesPrepared and outlineRadius test for 1, so swapping or inserting segments would change
// what saved looks mean.
void GraphicNovel::addBlackBoostRow(SxMainTabComponent& tab)
{
    // The segments are laid out for the row's width, so it has the width of the tab's rows from the start.
    auto* row = new SxLabelSegmentController("blackBoostSegmentControl", "Black Boost", &settings.blackStyle, false,
                                             false);
    row->setSize(tab.getController().getWidth(), 53);
    row->setDefaultTooltip({});
    row->addSegments("Normal", 1);
    row->addSegments("Black Boost", 1);
    row->buildButtons();
    row->setDefaultTooltip("Switching this to Black Boost will add black to the darker parts of the image.");
    row->listener = this;
    tab.addFullWidthControl(row, false);
}

void GraphicNovel::addPaperAndEdgeRows(SxMainTabComponent& tab)
{
    auto& s = settings;
    // Chip and slider edit the tint through pointers into settings, but the list gets no pointer
    // to backgroundFileName. A chosen paper comes back through the list's listener instead, and
    // updateControls carries the stored name the other way.
    paperList = new SxColorChipImageListSlider("paperTintColorImageSlider", nullptr, "Paper Tint", &s.paperTintColor,
                                               SxImageListThumbnails::fromPack(kirepo::backgroundThumbnailPack),
                                               "Paper", false);
    paperList->setValuePointer(&s.paperTintStrength);
    paperList->addLayerListener(this);
    paperList->listener = this;
    paperList->getList().listener = this;
    paperList->getSlider().setTooltip("Tint paper by choosing a color. Use slider to increase tint strength.");
    paperList->getChip().setTooltip("Change the tint color.");
    paperList->getList().setTooltip("Change the paper.");
    tab.addFullWidthControl(paperList, false);

    edgeList = new SxLabelImageList("edgeImageList", "Edge", SxImageListThumbnails::fromPack(kirepo::edgeThumbnailPack),
                                    "Edge", false, false, "0, 0, left + parent.width, top + parent.height", true, true);
    edgeList->list->listener = this;
    edgeList->list->setTooltip("Change edge.");
    tab.addFullWidthControl(edgeList, false);
}

void GraphicNovel::createControls()
{
    auto& tab = beginAdjustTab();
    auto& s = settings;
    addSlider(tab, "saturationSlider", "Color Vibrancy", s.saturation,
              "Enriches color in the image making them more vibrant.");
    addSlider(tab, "imageStrengthSlider", "Color Strength", s.imageStrength, "Changes the opacity of the color.");
    addSlider(tab, "numberColorsSlider", "Color Area", s.numberColors,
              "Blends colors by increasing the colored areas.");
    addOutlineRows(tab);
    addBlackBoostRow(tab);
    addPaperAndEdgeRows(tab);
    // Laid out once, after the last row is in.
    tab.relayout();
    // Comes last because it needs paperList and edgeList, which addPaperAndEdgeRows has just set,
    // to show the stored names as selected.
    updateControls();
}

void GraphicNovel::deactivate()
{
    // The panel goes with it.
    Layer::deactivate();
    // The panel owned both lists, so the pointers would dangle. Null makes a later updateControls
    // skip them.
    paperList = nullptr;
    edgeList = nullptr;
}

void GraphicNovel::updateControls()
{
    Layer::updateControls();
    // The names are copied under the lock because a render can empty one whose entry does not
    // decode. The lock is let go before the lists are touched, so a render waiting for its
    // snapshot is not held up by work on the controls.
    juce::String paper, edge;
    {
        const juce::ScopedLock lock(settingsLock);
        paper = settings.backgroundFileName;
        edge = settings.edgeImagePath;
    }
    // Null before the panel is built and after deactivate.
    if (paperList != nullptr)
        paperList->selectItemByName(paper);
    if (edgeList != nullptr)
        edgeList->selectItemByName(edge);
}
