// The cubist plane's control tab, its "Paper Choices" panel and its tool panel.
#include "TesserinPlane.h"

#include "app/SxToolStrip.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxGenericSlideLayoutComponent.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxUiImages.h"

namespace
{
    constexpr int paperListHeight = 600;

    // Both sliders write straight into the two floats passed by reference, so those must outlive
    // the row; createControls passes fields of the owner's settings. The caller receives a bare
    // pointer and hands it to the tab.
    SxLabelTwoSliders* makeTwoSliders(Tesserin_Plane& owner, const char* name, const char* caption, float& value,
                                      const char* tooltip, const char* secondCaption, float& secondValue,
                                      const char* secondTooltip)
    {
        auto* row = new SxLabelTwoSliders(name, nullptr, caption, secondCaption);
        row->setValuePointer(&value);
        row->setSecondValuePointer(&secondValue);
        row->addLayerListener(&owner);
        row->getSlider().setTooltip(tooltip);
        row->getSecondSlider().setTooltip(secondTooltip);
        return row;
    }

    // The chosen segment is kept in value through its address, and owner becomes the row's
    // listener. The segments are all added before buildButtons runs, since the buttons are built
    // from them.
    SxLabelSegmentController* makeSegments(Tesserin_Plane& owner, const char* name, const char* caption, int& value,
                                           std::initializer_list<const char*> segments, int width, int height,
                                           const char* tooltip)
    {
        auto* row = new SxLabelSegmentController(name, caption, &value, false, false);
        row->setSize(width, height); // the buttons share the width they are built at
        for (const char* text : segments)
            row->addSegments(text, 1);
        row->buildButtons();
        row->setDefaultTooltip(tooltip);
        row->listener = &owner;
        return row;
    }

    // "Color Style" with "Randomize Positions" to its right.
    juce::Component* makeColorStyleRow(Tesserin_Plane& owner, int& colorStyle, SxThreeImageButton*& randomize, int width)
    {
        // The row places its children by hand: the segments take the first 90 units, a gap of 5
        // follows, and the button fills the rest less 4. At a width of 230 the button is 230 - 95
        // - 4 = 131 wide and ends at 226.
        auto* row = new SxComponent("tesserinPlaneHoldingComponent");
        row->setSize(width, 50);
        auto* segments = makeSegments(owner, "colorStyleSegment", "Color Style", colorStyle, { "1", "2" }, 90, 50,
                                      "Switch between using one or five tones to overlay your shapes. Use the color "
                                      "boxes to change the colors.");
        row->addAndMakeVisible(segments);
        // Handed back through the reference, so the owner can keep a pointer to a button that
        // belongs to the row.
        randomize = new SxThreeImageButton("randomizeFilter", "Randomize Positions");
        randomize->setTooltip("Randomize the position of the different sized shapes and also how many shapes are "
                              "affected by the Tint Strength chosen below.");
        randomize->setBounds(95, 19, width - 95 - 4, 27);
        randomize->addListener(&owner);
        row->addAndMakeVisible(randomize);
        return row;
    }

    // The value given here is what tells the two tools apart, as both report to the same owner
    // through pointListCallback.
    SxPointListLineTool* makeLineTool(juce::Component& panel, Tesserin_Plane& owner, const char* name, const char* picture,
                                      int value, int x, const char* tooltip)
    {
        // One base name yields the three pictures: "tool_brush-off" also fetches
        // "tool_brush-off-hover" and "tool_brush-off-active", so a new tool needs all three under
        // that pattern.
        const juce::String base(picture);
        auto* tool = new SxPointListLineTool(name, getUiJuceImage(base), getUiJuceImage(base + "-hover"),
                                             getUiJuceImage(base + "-active"), value);
        tool->pointListCallback = &owner;
        tool->setTooltip(tooltip);
        placeToolInStrip(panel, *tool, juce::String(x) + ", 0, left + 50, top + 27");
        return tool;
    }
}

// Builds the tab row by row, binding each control to the address of a field in settings. Assigning
// a whole new look to settings keeps those addresses valid, but the controls then need
// updateControls to show it.
void Tesserin_Plane::createControls()
{
    // The base class goes first, because the next line takes the front of controlComponents, which
    // must not be empty.
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock, 3);
    auto& s = settings;
    tab.addFullWidthControl(makeTwoSliders(*this, "shapeSizeandGutterSliders", "Shape Size", s.tileSize,
                                           "Change how big the shapes can get.", "Shape Spacing", s.gutterSize,
                                           "Change the spacing between the shapes revealing the background paper."),
                            false);
    tab.addControl(makeSegments(*this, "tileStyleSegment", "Shape Style", s.tileStyle, { "1", "2" }, tab.getWidth(), 53,
                                "Select between the different shapes. There are different shapes available per style."),
                   true);
    tab.addControl(makeColorStyleRow(*this, s.colorStyle, randomizeButton, tab.getWidth()), true);

    // The first picker starts on color1, but updateControls below may point it at sepiaColor,
    // depending on the colour style.
    palette = new SxLabelFiveColorPickers("tintColors", "Color Palette", &s.color1, &s.color2, &s.color3, &s.color4,
                                          &s.color5, false);
    for (int i = 0; i < palette->getNumPickers(); ++i)
        palette->getPicker(i).setTooltip("Choose a color to overlay your image / Choose the colors to overlay your image.");
    palette->listener = this;
    tab.addFullWidthControl(palette, false);
    tab.addFullWidthControl(makeTwoSliders(*this, "sepiaStrengthAndVariationSliders", "Color Strength", s.sepiaStrength,
                                           "Change the opacity of chosen color/colors overlaying your image.",
                                           "Color Variation", s.imageVariation,
                                           "Change how different the contrast is per shape."),
                            false);
    tab.addFullWidthControl(makeTwoSliders(*this, "imageShiftAndGradientSliders", "Image Shift", s.imageShift,
                                           "Changes how much the image is rotated in each shape.", "Edge Gradient",
                                           s.gradientStrength,
                                           "Adds a gradient around the edge of the shapes to give them a more "
                                           "3-dimensional look."),
                            false);
    tab.addControlPair(effectPage::makeSliderRow(*this, "shadowStrengthSlider", "Shadow Strength", s.dropShadowStrength,
                                                 "Change the opacity of the shadows of the individual shapes."),
                       effectPage::makeSliderRow(*this, "shadowHeightSlider", "Shadow Height", s.dropShadowHeight,
                                                 "Choose how far away the shapes appear from the background paper."),
                       false);
    // This creates paperPanel, so it has to come before the lines that size and add it, and before
    // updateControls, which returns early while the pointer is null.
    buildPaperPanel();
    paperPanel->setSize(tab.getWidth() - 2, 31);
    tab.addControl(paperPanel, true);
    tab.relayout();
    updateControls();
}

template <typename Row>
void Tesserin_Plane::SwappedRow<Row>::park()
{
    // Takes ownership back from the layout. Calling it on a row already parked does nothing, and
    // neither does calling it on a row that was destroyed with its panel, because the SafePointer
    // then reads null.
    if (Row* shown = row.getComponent(); shown != nullptr && parked == nullptr)
    {
        // Detached before the unique_ptr takes over, so that the old parent no longer counts the
        // row among its children and only one side owns it.
        if (auto* parent = shown->getParentComponent())
            parent->removeChildComponent(shown);
        parked.reset(shown);
    }
}

template <typename Row>
void Tesserin_Plane::SwappedRow<Row>::show(juce::Component& layout)
{
    // Ownership passes to the layout here. The SafePointer is left as it is, so get() finds the
    // row whether it is shown or parked; a second call finds parked empty and does nothing.
    if (parked != nullptr)
        layout.addAndMakeVisible(parked.release());
}

template <typename Row>
void Tesserin_Plane::SwappedRow<Row>::reset()
{
    // Parking first means one path destroys the row whether it was shown or hidden. If the panel
    // already took it along, there is nothing left to delete.
    park();
    parked.reset();
    row = nullptr;
}

// Creates the panel and its three swapped rows once. Each row starts out parked, and
// rebuildPaperPanel at the end shows the ones the paper style calls for.
void Tesserin_Plane::buildPaperPanel()
{
    paperPanel = new SxGenericSlideLayoutComponent("slideLayoutComponent", "Paper Styles");
    paperPanel->setName("tesserinPlaneSlideLayoutComponent");
    paperPanel->panelTitle = "Paper Choices";
    auto& s = settings;
    paperStyleRow = makeSegments(*this, "customPaperSegment", "Paper Style", s.paperStyle, { "Papers", "Custom" },
                                 SxGenericSlideLayoutComponent::panelWidth - 22, 53, "");

    auto* list = new GenericImageList(false, false, "0, 0, left + 230, top + 600", true);
    list->setName("Paper");
    SxImageListThumbnails::fromPack(tesserin::thumbnailBackgroundPack).applyTo(*list, "Paper");
    list->listener = this;
    list->setSize(230, paperListHeight);
    list->columnCount = 3; // the papers as a grid, not one picture the width of the panel
    paperList.row = list;
    // The same object goes into both members: row only watches it, while parked owns it until show
    // releases it. The two rows below are set up in the same way.
    paperList.parked.reset(list);

    // One row edits two fields: the chip holds the tint colour, the slider its strength. The layer
    // therefore registers twice, once for the slider and once for the row itself.
    auto* tint = new SxColorChipSelectionSlider("paperTintColorSlider", nullptr, "Paper Tint", &s.paperTintColor, false);
    tint->setValuePointer(&s.paperTintStrength);
    tint->addSliderListener(this);
    tint->listener = this;
    tint->getSlider().setTooltip("Changes the opacity of the chosen color.");
    tint->getChip().setTooltip("Choose the paper tint color with the color box.");
    paperTintRow.row = tint;
    paperTintRow.parked.reset(tint);

    auto* custom = new SxCustomImageComponent("customImageComponent", "Custom Paper");
    custom->setName("customImageComponent");
    custom->callbacks.push_back(this);
    customImageRow.row = custom;
    customImageRow.parked.reset(custom);

    // Only the style row is in the layout when buildPanel runs, so the content is first sized
    // without the paper list or the custom picture.
    paperPanel->layoutController->addFullWidthControl(paperStyleRow, false);
    paperPanel->buildPanel();
    rebuildPaperPanel();
}

void Tesserin_Plane::rebuildPaperPanel()
{
    // There is no panel before createControls or after deactivate, and updateControls may still be
    // called then.
    if (paperPanel == nullptr)
        return;
    auto& layout = *paperPanel->layoutController;
    // The layout starts from nothing each time. All three rows are parked before the next
    // relayout, as the layout would drop a child it no longer lays out, and the row would be lost
    // for the next switch.
    layout.clearControls();
    paperList.park();
    paperTintRow.park();
    customImageRow.park();
    layout.addFullWidthControl(paperStyleRow, false);
    // Only 1 selects the user's picture; any other stored value falls through to the papers of the
    // pack.
    if (settings.paperStyle == 1)
    {
        customImageRow.show(layout);
        layout.addFullWidthControl(customImageRow.get(), false);
    }
    else
    {
        paperTintRow.show(layout);
        layout.addFullWidthControl(paperTintRow.get(), false);
        // An extra pass, needed to measure the style and tint rows before the list is placed
        // beneath them. If they come to 110, listTop is 120 and the content grows to 120 + 600 +
        // 120 = 840.
        layout.relayout();
        const int listTop = layout.getContentHeight() + 10;
        // The scroller's content was sized when the panel was built: it grows to hold the
        // list, 600 high under the rows.
        fitPaperContent(listTop + paperListHeight + 120);
        paperList.show(layout);
        // listTop is written into the text as a number, so the expression has to be set again on
        // each rebuild, while width and height follow the parent. This replaces the fixed size
        // given when the list was built.
        setBoundsExpression(*paperList.get(), juce::String::formatted("%d, %d, left + parent.width - 20, top + parent.height - 120",
                                                                      0, listTop));
        layout.addControl(paperList.get(), true);
        paperList.get()->refreshPanel();
    }
    layout.relayout();
    // Without this, a switch from "Papers" to "Custom" would keep the tall content made for the
    // list and leave empty space to scroll. It comes after the final relayout, which settles the
    // height.
    if (settings.paperStyle == 1)
        fitPaperContent(layout.getContentHeight());
}

void Tesserin_Plane::fitPaperContent(int height)
{
    // Only the height changes; the width stays as the panel set it.
    if (paperPanel->content != nullptr)
        paperPanel->content->setSize(paperPanel->content->getWidth(), height);
}

// With five tones, picker 0 edits color1 and the others are enabled. Otherwise picker 0 edits
// sepiaColor and the others are disabled. The two fields stay separate, so switching styles back
// and forth loses neither colour.
void Tesserin_Plane::rebindFirstPicker()
{
    if (palette == nullptr)
        return;
    const bool five = settings.colorStyle == 1;
    palette->setColorPointer(0, five ? &settings.color1 : &settings.sepiaColor);
    for (int i = 1; i < palette->getNumPickers(); ++i)
        palette->getPicker(i).setEnabled(five);
    palette->update();
}

// Brings the controls in line with settings after these change other than through the controls. It
// is also the last step of createControls.
void Tesserin_Plane::updateControls()
{
    Layer::updateControls();
    if (paperPanel == nullptr)
        return;
    juce::String paperName;
    {
        // The name is copied and the lock released before the list is touched, so a render waiting
        // to take its snapshot is not held up by interface work.
        const juce::ScopedLock lock(settingsLock);
        paperName = settings.backgroundFileName;
    }
    // This works on a parked list too, so the right paper is already selected when the user goes
    // back from "Custom" to "Papers".
    if (auto* list = paperList.get())
        list->selectItemByName(paperName);
    rebindFirstPicker();
    rebuildPaperPanel();
}

//==============================================================================
juce::Component* Tesserin_Plane::createToolPanel()
{
    Layer::createToolPanel();
    auto* panel = new ColorComponent();
    panel->colour = juce::Colours::transparentBlack;
    panel->setSize(100, 28);
    // Value 1 goes with removing the effect and 0 with bringing it back. The pictures are named
    // the other way round: lineOnTool carries "tool_brush-off" and lineOffTool "tool_brush-on".
    lineOnTool = makeLineTool(*panel, *this, "lineOnTool", "tool_brush-off", 1, 0,
                              "Remove the effect on specific parts of the image.");
    lineOffTool = makeLineTool(*panel, *this, "lineOffTool", "tool_brush-on", 0, 48, "Add back the effect that was removed.");
    restoreButton = new SxImageButton("restoreShapesButton");
    restoreButton->setImages(false, true, true, getUiJuceImage("tool_brush-reset"), 1.0f, {},
                             getUiJuceImage("tool_brush-reset-hover"), 1.0f, {}, getUiJuceImage("tool_brush-reset-active"),
                             1.0f, {});
    restoreButton->setTooltip("Resets the image to before. Removes all brushing.");
    // Continues the spacing of the two tools, which start at 0 and 48.
    setBoundsExpression(*restoreButton, "96, 0, left + 50, top + 27");
    restoreButton->addListener(this);
    panel->addAndMakeVisible(restoreButton);
    return panel;
}

void Tesserin_Plane::deactivate()
{
    // The swapped rows are parked first: a shown one would otherwise go with the panel while
    // this still holds it.
    paperList.park();
    paperTintRow.park();
    customImageRow.park();
    Layer::deactivate();
    // A tool that went with its panel reads as null here and is skipped, so neither is deleted
    // twice.
    for (auto* tool : { lineOnTool.getComponent(), lineOffTool.getComponent() })
        if (tool != nullptr)
        {
            // The active tool is cleared before the delete, whichever tool it is, so the callback
            // is not left holding a destroyed one.
            if (layerCallback != nullptr)
                layerCallback->setActiveTool(nullptr);
            delete tool;
        }
    lineOnTool = lineOffTool = nullptr;
    // These point at components owned by the panels that the base class has just taken down. With
    // palette and paperPanel null, rebindFirstPicker, rebuildPaperPanel and the rest of
    // updateControls do nothing until createControls runs again.
    randomizeButton = nullptr;
    palette = nullptr;
    paperPanel = nullptr;
    paperStyleRow = nullptr;
    // The rows parked at the top belong to this object now, so they are destroyed here; the next
    // createControls makes new ones.
    paperList.reset();
    paperTintRow.reset();
    customImageRow.reset();
}
