/*
 * Builds rows that join a slider to one or two thumbnail lists, and forwards selection, refresh
 * and listener calls to those children. Constructors lay the parts out with expressions giving
 * left, top, right and bottom edges, where "parent" is the row for a child and the row's own
 * holder for the row. Four of the row types stop building when the caption is empty, so their
 * later calls must cope with a null list. Children are held by raw pointer and deleted in each
 * row's destructor.
 */
#include "SxImageListSliders.h"

#include "SxComponentTree.h"

namespace
{
    constexpr const char* wholeRow = "0, 0, left + parent.width, top + parent.height";

    // The settings every row gives its list, then the list goes into the row at the bounds.
    template <typename List>
    List* addRowList(juce::Component& row, List* list, const juce::String& name, const SxImageListThumbnails& thumbnails,
                     const juce::String& title, const char* bounds)
    {
        // An empty name leaves the list with the name it was constructed with; the colour-chip row
        // and the dual row pass one.
        if (name.isNotEmpty())
            list->setName(name);
        thumbnails.applyTo(*list, title);
        // Added before the bounds are set, because the expression speaks of the parent, and the
        // list has the row as its parent only from here on.
        row.addAndMakeVisible(list);
        setBoundsExpression(*list, bounds);
        return list;
    }

    void selectIn(GenericImageList* list, const juce::String& name)
    {
        // The list is null in rows built with an empty caption, and a selection there is dropped.
        if (list != nullptr)
            list->selectItemByName(name);
    }

    void listenToSliders(juce::Slider::Listener* layer, std::initializer_list<juce::Slider*> sliders)
    {
        // A null layer means there is nobody to tell. Null sliders are skipped below, so a caller
        // may pass an optional slider without testing it. JUCE registers a listener once even if
        // it is added again, so repeated calls are harmless. The layer is not removed by the rows,
        // so it must stay alive while the sliders can still report.
        if (layer == nullptr)
            return;
        for (auto* slider : sliders)
            if (slider != nullptr)
                slider->addListener(layer);
    }
}

SxColorChipImageListSlider::SxColorChipImageListSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& captionText, PackedColor* colour,
                                                       const SxImageListThumbnails& thumbnails,
                                                       const juce::String& panelTitle, bool dialog)
    : SxColorChipSliderRow(name, popupParent, colour)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 60");
    caption = addRowCaption(*this, "SxLabelSliderLabel", captionText, { 0, 10 });
    // The parts share the width from both ends. In a row 300 wide the slider runs from 5 to 5 +
    // 300 - 122 = 183, the chip from 195 to 239 and the list from 245 to 295. Changing one width
    // means moving its neighbours' edges too.
    setBoundsExpression(*slider, "5, 20, left + parent.width - 10 - 50 - 60 - 2, top + 34");
    chip = makeColorChip(*this, "Color", dialog, *this);
    setBoundsExpression(*chip, "parent.width - 50 - 55, 25, left + 44, top + 23");
    list = addRowList(*this, new GenericImageList(dialog, false, wholeRow, false), {}, thumbnails, panelTitle,
                      "parent.width - 50 - 5, 10, left + 50, top + 50");
}

SxColorChipImageListSlider::~SxColorChipImageListSlider()
{
    // JUCE parents do not own the children added to them, so the list would leak without this. The
    // member pointers dangle from here on.
    deleteAllChildren();
}

void SxColorChipImageListSlider::selectItemByName(const juce::String& name)
{
    // No null test is needed: this row builds its list whatever the caption is.
    list->selectItemByName(name);
}

void SxColorChipImageListSlider::addLayerListener(juce::Slider::Listener* layer)
{
    listenToSliders(layer, { slider });
}

void SxColorChipImageListSlider::colorChanged(SxColorPicker* picker, PackedColor colour)
{
    // Goes through the same pointer that update() reads to colour the chip, so a picked colour
    // survives the next refresh.
    writeAndReport(colorPointer, colour, picker);
}

void SxColorChipImageListSlider::update()
{
    slider->refreshValue();
    showBoundColor(*chip, colorPointer);
}

SxLabelImageListSlider::SxLabelImageListSlider(const juce::String& name, juce::Component* popupParent,
                                               const juce::String& caption, const SxImageListThumbnails& thumbnails,
                                               const juce::String& panelTitle, bool fullWindow, bool callOutMode,
                                               const juce::String& listBounds, bool showItemNumbers,
                                               bool showSelectionFrame, bool compact)
    : SxSlider(name, popupParent)
{
    // Leaves the list null and sets no bounds. The slider comes from the base class, which is why
    // later methods test the list but use the slider directly.
    if (caption.isEmpty())
        return;

    // Embedded thumbnails always take the full layout.
    compact = compact && thumbnails.packName.isNotEmpty();
    // The compact row starts 3 lower and is 50 high, just the height of the list. The full row is
    // 60 high and its list starts at 10, so both end level with the bottom of the row.
    setBoundsExpression(*this, compact ? "0, 3, left + parent.width, top + 50" : "0, 0, left + parent.width, top + 60");
    auto* label = addRowCaption(*this, "SxLabelImageListSliderLabel", caption, compact ? juce::Point<int>(0, 10)
                                                                                        : juce::Point<int>(0, 5));
    // In the compact layout the caption stands beside the slider instead of above it: it ends at
    // 95 and the slider starts at 100.
    if (compact)
        label->setSize(95, 23);

    // Built here rather than inside the addRowList() call so that both display flags are set
    // before the thumbnails are applied.
    list = new GenericImageList(fullWindow, callOutMode, listBounds, false);
    list->showItemNumbers = showItemNumbers;
    list->showSelectionFrame = showSelectionFrame;
    addRowList(*this, list, name, thumbnails, panelTitle,
               compact ? "parent.width - 50 - 1, 0, left + 50, top + 50" : "parent.width - 50 - 1, 10, left + 50, top + 50");
    // The compact right edge is measured from the row, the full one from the slider's own left
    // edge. In a row 300 wide they come to 240 and 5 + 240 = 245, both short of the list at 249.
    setBoundsExpression(*slider, compact ? "100, 8, parent.width - 50 - 10, top + 34"
                                         : "5, 18, left + parent.width - 50 - 10, top + 34");
}

SxLabelImageListSlider::~SxLabelImageListSlider()
{
    deleteAllChildren();
}

void SxLabelImageListSlider::selectItemByName(const juce::String& name)
{
    selectIn(list, name);
}

void SxLabelImageListSlider::addLayerListener(juce::Slider::Listener* layer)
{
    listenToSliders(layer, { slider });
}

void SxLabelImageListSlider::update()
{
    if (list != nullptr)
        list->update();
    slider->refreshValue();
    // Read through the pointer on each refresh, so the owner can change the string and call
    // update() without passing the name again. It comes last, so the named choice is applied to a
    // list that is already refreshed.
    if (selectedName != nullptr)
        selectItemByName(*selectedName);
}

SxLabelImageListTwoSliders::SxLabelImageListTwoSliders(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& caption,
                                                       const juce::String& secondaryCaption,
                                                       const SxImageListThumbnails& thumbnails,
                                                       const juce::String& panelTitle, bool fullWindow)
    : SxSlider(name, popupParent)
{
    // Leaves the second slider null as well as the list, so methods below test both.
    if (caption.isEmpty())
        return;

    setBoundsExpression(*this, "0, 0, left + parent.width - 5, top + 60");
    addRowCaption(*this, "SxLabelImageListTwoSlidersLabel", caption, { 0, 5 });
    // The empty origin is only a placeholder; the expression sets the real bounds, starting at 150
    // - 35 = 115 in a row 300 wide.
    setBoundsExpression(*addRowCaption(*this, "SxLabelImageListTwoSlidersLabelSecondary", secondaryCaption, {}),
                        "(parent.width / 2) - 30 - 5, 5, left + 190, top + 23");
    second = makeSecondarySlider(*this, popupParent);
    list = addRowList(*this, new GenericImageList(fullWindow, false, wholeRow, false), name, thumbnails, panelTitle,
                      "parent.width - 50 - 1, 7, left + 50, top + 50");
    // The two sliders meet in the middle. In a row 300 wide the first runs from 5 to 5 + 150 - 31
    // = 124, the second from 124 to 248, and the list begins at 249.
    setBoundsExpression(*slider, "5, 22, left + (parent.width / 2) - 26 - 5, top + 30");
    setBoundsExpression(*second, "(parent.width / 2) - 26, 22, left + (parent.width/2) - 26, top + 30");
}

SxLabelImageListTwoSliders::~SxLabelImageListTwoSliders()
{
    deleteAllChildren();
}

void SxLabelImageListTwoSliders::selectItemByName(const juce::String& name)
{
    selectIn(list, name);
}

void SxLabelImageListTwoSliders::setSecondValuePointer(float* value)
{
    // Without a second slider the pointer is dropped, not kept for later.
    if (second != nullptr)
        second->setValuePointer(value);
}

void SxLabelImageListTwoSliders::addLayerListener(juce::Slider::Listener* layer)
{
    // The second slider may be null here; listenToSliders() skips it.
    listenToSliders(layer, { slider, second });
}

void SxLabelImageListTwoSliders::setSliderEnabled(bool enabled)
{
    // Both sliders are switched together; the list stays as it is.
    slider->setSliderEnabled(enabled);
    if (second != nullptr)
        second->setSliderEnabled(enabled);
}

void SxLabelImageListTwoSliders::update()
{
    // Only the slider values are read again. The list's selection changes through
    // selectItemByName().
    slider->refreshValue();
    if (second != nullptr)
        second->refreshValue();
}

SxLabelDualImageListSlider::SxLabelDualImageListSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& caption, const SxImageListThumbnails& first,
                                                       const juce::String& firstTitle,
                                                       const SxImageListThumbnails& secondThumbnails,
                                                       const juce::String& secondTitle, bool fullWindow)
    : SxSlider(name, popupParent)
{
    // There is no early exit for an empty caption here, so both lists exist for the row's whole
    // life and are used below without null tests.
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 60");
    addRowCaption(*this, "SxLabelSliderLabel", caption, { 0, 10 });
    // Leaves room for two lists. In a row 300 wide the slider ends at 5 + 300 - 132 = 173, the
    // first list runs from 185 to 235 and the second from 245 to 295.
    setBoundsExpression(*slider, "5, 20, left + parent.width - 10 - 60 - 60 - 2, top + 34");
    firstList = addRowList(*this, new GenericImageList(fullWindow, false, wholeRow, false), {}, first, firstTitle,
                           "parent.width - 50 - 65, 10, left + 50, top + 50");
    secondList = addRowList(*this, new GenericImageList(fullWindow, false, wholeRow, false), {}, secondThumbnails,
                            secondTitle, "parent.width - 50 - 5, 10, left + 50, top + 50");
}

SxLabelDualImageListSlider::~SxLabelDualImageListSlider()
{
    deleteAllChildren();
}

void SxLabelDualImageListSlider::selectItemByName(const juce::String& name)
{
    // The plain selection call reaches the first list only; the second has its own method, so
    // equal names in the two lists cannot be confused.
    firstList->selectItemByName(name);
}

void SxLabelDualImageListSlider::selectItemByNameInSecondList(const juce::String& name)
{
    secondList->selectItemByName(name);
}

void SxLabelDualImageListSlider::addLayerListener(juce::Slider::Listener* layer)
{
    listenToSliders(layer, { slider });
}

SxLabelMultiSelectionImageListSlider::SxLabelMultiSelectionImageListSlider(
    const juce::String& name, juce::Component* popupParent, const juce::String& caption,
    const SxImageListThumbnails& thumbnails, const juce::String& panelTitle, bool fullWindow, bool callOutMode,
    const juce::String& listBounds, bool showItemNumbers, bool showSelectionFrame)
    : SxSlider(name, popupParent)
{
    // Leaves the list null; selectIn() and update() allow for that.
    if (caption.isEmpty())
        return;

    setBoundsExpression(*this, "0, 0, left + parent.width, top + 60");
    addRowCaption(*this, "SxLabelImageListSliderLabel", caption, { 0, 5 });
    list = new MultiSelectionImageList(name, fullWindow, callOutMode, listBounds);
    // Set before addRowList() applies the thumbnails. That template hands the list on under its
    // own type, so the multi-selection type is not lost on the way.
    list->showItemNumbers = showItemNumbers;
    list->showSelectionFrame = showSelectionFrame;
    addRowList(*this, list, name, thumbnails, panelTitle, "parent.width - 50 - 1, 10, left + 50, top + 50");
    setBoundsExpression(*slider, "5, 18, left + parent.width - 50 - 10, top + 34");
}

SxLabelMultiSelectionImageListSlider::~SxLabelMultiSelectionImageListSlider()
{
    deleteAllChildren();
}

void SxLabelMultiSelectionImageListSlider::selectItemByName(const juce::String& name)
{
    selectIn(list, name);
}

void SxLabelMultiSelectionImageListSlider::addLayerListener(juce::Slider::Listener* layer)
{
    listenToSliders(layer, { slider });
}

void SxLabelMultiSelectionImageListSlider::update()
{
    // Refreshes the list first, then the slider. Unlike the single-selection row there is no
    // stored name to select again afterwards.
    if (list != nullptr)
        list->update();
    slider->refreshValue();
}

SxLabelImageListSliderWithColorPickerInImageList::SxLabelImageListSliderWithColorPickerInImageList(
    const juce::String& name, juce::Component* popupParent, const juce::String& caption,
    const juce::String& colorCaption, PackedColor* colour, const SxImageListThumbnails& thumbnails,
    const juce::String& panelTitle, bool fullWindow, bool callOutMode, const juce::String& listBounds)
    : SxSlider(name, popupParent)
{
    if (caption.isEmpty())
        return;

    // The row is 5 narrower than its holder, and the children measure from that smaller width: in
    // a holder 300 wide the row is 295, the slider ends at 5 + 295 - 65 = 235 and the list runs
    // from 240 to 290.
    setBoundsExpression(*this, "0, 0, left + parent.width-5, top + 60");
    addRowCaption(*this, "SxLabelImageListSliderWithColorPickerInImageListLabel", caption, { 0, 5 });
    // The colour pointer goes straight to the list and the row keeps no copy, so the row has no
    // colour of its own to refresh.
    list = addRowList(*this, new SxColorPickerImageList(panelTitle, colorCaption, colour, fullWindow, callOutMode, listBounds),
                      name, thumbnails, panelTitle, "parent.width - 50 - 5, 10, left + 50, top + 50");
    setBoundsExpression(*slider, "5, 18, left + parent.width - 50 - 15, top + 34");
}

SxLabelImageListSliderWithColorPickerInImageList::~SxLabelImageListSliderWithColorPickerInImageList()
{
    deleteAllChildren();
}

void SxLabelImageListSliderWithColorPickerInImageList::selectItemByName(const juce::String& name)
{
    selectIn(list, name);
}

void SxLabelImageListSliderWithColorPickerInImageList::addLayerListener(juce::Slider::Listener* layer)
{
    listenToSliders(layer, { slider });
}

void SxLabelImageListSliderWithColorPickerInImageList::update()
{
    // The list is absent when the caption was empty; the slider is refreshed either way.
    if (list != nullptr)
        list->update();
    slider->refreshValue();
}
