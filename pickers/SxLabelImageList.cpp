/*
 * Builds panel rows that pair captions with one or two thumbnail lists, and fills those lists from
 * a named pack or from blocks of picture data. Each row's constructor sets the row's bounds, makes
 * its captions, then adds each list, gives it its pictures through applyTo, and only afterwards
 * sets the list's place in the row. That order matters because applyTo gives the list a plain
 * fixed size, which the bounds expression then overrides. Once built, a row only hands selection
 * and colour picker calls on to its lists; it stores no selection itself.
 */
#include "SxLabelImageList.h"

#include "SxColorPicker.h"
#include "SxColorPickerRows.h"
#include "SxComponentTree.h"
#include "SxDisplayComponents.h"

namespace
{
    // The four parts are left, top, right and bottom, and "left" and "top" mean the component's
    // own edges. The row therefore gets its parent's full width and a height of 60.
    constexpr const char* rowBounds = "0, 0, left + parent.width, top + 60";
    // In a row 300 wide this gives 245 to 295 across and 10 to 60 down, so the thumbnail ends 5
    // pixels from the right edge and exactly at the bottom of the 60-pixel row.
    constexpr const char* rightListBounds = "parent.width - 50 - 5, 10, left + 50, top + 50";
    // Matches the 50 written into the bounds expressions here; a change to one needs the same
    // change in the others.
    constexpr int rowListSize = 50;
    const juce::Colour captionColour(250, 250, 250);

    // The label type is a parameter because the dual rows need SxLabel, whose text width they
    // measure, while the other rows do with a plain juce::Label.
    template <typename LabelType>
    LabelType* makeCaption(juce::Component& row, const juce::String& text, juce::Justification justification,
                           const char* bounds)
    {
        auto* label = new LabelType("SxLabelSliderLabel", text);
        label->setFont(juce::Font(12.0f, juce::Font::plain));
        label->setColour(juce::Label::textColourId, captionColour);
        label->setJustificationType(justification);
        // Captions can overlap other parts of a row, so mouse clicks pass through them to whatever
        // lies behind.
        label->setInterceptsMouseClicks(false, false);
        row.addAndMakeVisible(label);
        setBoundsExpression(*label, bounds);
        return label;
    }

    template <typename ListType>
    ListType* placeList(juce::Component& row, ListType* list, const juce::String& name, const juce::String& bounds)
    {
        if (name.isNotEmpty())
            list->setName(name);

        row.addAndMakeVisible(list);
        setBoundsExpression(*list, bounds);
        return list;
    }
}

// The pack name decides the source: when it is set, the count and the data blocks are ignored.
void SxImageListThumbnails::applyTo(GenericImageList& list, const juce::String& title) const
{
    if (packName.isNotEmpty())
    {
        // Clears the block fields as well, so a list that was filled from blocks before keeps no
        // pointers to them.
        list.itemCount = 0;
        list.itemData = nullptr;
        list.itemDataSizes = nullptr;
        list.setThumbnailSource(packName, {});
    }
    else
    {
        // A negative count becomes 0. The data and size arrays are handed over as pointers, so
        // they must live as long as the list uses them.
        list.itemCount = juce::jmax(0, count);
        list.itemData = data;
        list.itemDataSizes = sizes;
        // Names are appended below, so without this a second call would leave the old ones in
        // front and shift every name away from its picture.
        list.itemNames.clear();

        for (int i = 0; i < list.itemCount && names != nullptr; ++i)
            list.itemNames.add(names[i]);
    }

    list.columnCount = 3;
    list.itemSize = 65;
    list.slideInMode = true;
    list.title = title;
    list.setSize(rowListSize, rowListSize);
    // Stays last, so that the refresh finds the new source, title and settings in place.
    list.refreshPanel();
}

//==============================================================================
SxLabelImageList::SxLabelImageList(const juce::String& listName, const juce::String& caption,
                                   const SxImageListThumbnails& thumbnails, const juce::String& title, bool fullWindow,
                                   bool callOut, const juce::String& bounds, bool showItemNumbers,
                                   bool showSelectionFrame)
{
    setBoundsExpression(*this, rowBounds);
    // In a row of 300 by 60 the caption spans 80 to 230 across and 25 to 48 down, which leaves 15
    // pixels before the thumbnail at 245.
    captionLabel = makeCaption<juce::Label>(*this, caption, juce::Justification::centredRight,
                                            "parent.width - 50 - 20 - 150, (parent.height / 2) - 5, left + 150, top + 23");
    list = new GenericImageList(fullWindow, callOut, bounds, false);
    list->setName(listName);
    addAndMakeVisible(list);
    list->showItemNumbers = showItemNumbers;
    list->showSelectionFrame = showSelectionFrame;
    // The name and both display flags are set before this call because it ends by refreshing the
    // panel.
    thumbnails.applyTo(*list, title);
    setBoundsExpression(*list, rightListBounds);
}

// The index is passed on unchecked; this row sets no limits of its own.
void SxLabelImageList::setSelectedIndex(int index)
{
    list->setSelectedIndex(index);
}

void SxLabelImageList::selectItemByName(const juce::String& name)
{
    list->selectItemByName(name);
}

//==============================================================================
SxLabelImageListWithColorPickerInImageList::SxLabelImageListWithColorPickerInImageList(
    const juce::String&, const juce::String& caption, const juce::String& colorCaption, PackedColor* colorPointer,
    const SxImageListThumbnails& thumbnails, const juce::String& title, bool fullWindow, bool callOut,
    const juce::String& bounds)
{
    setBoundsExpression(*this, rowBounds);
    captionLabel = makeCaption<juce::Label>(*this, caption, juce::Justification::centredRight,
                                            "parent.width - 50 - 20 - 150, (parent.height / 2) - 5, left + 150, top + 23");
    // The list keeps its own component name: effects look it up by that one.
    list = new SxColorPickerImageList(title, colorCaption, colorPointer, fullWindow, callOut, bounds);
    addAndMakeVisible(list);
    // The picker list is also a GenericImageList, so it gets the same source handling and settings
    // as a plain one.
    thumbnails.applyTo(*list, title);
    setBoundsExpression(*list, rightListBounds);
}

// Without a picker the request is dropped, not remembered, so it has to be repeated once a picker
// exists.
void SxLabelImageListWithColorPickerInImageList::setAlphaEnabled(bool enabled)
{
    if (list->colorPicker != nullptr)
        list->colorPicker->getPicker().setAlphaEnabled(enabled);
}

void SxLabelImageListWithColorPickerInImageList::setSelectedIndex(int index)
{
    list->setSelectedIndex(index);
}

void SxLabelImageListWithColorPickerInImageList::selectItemByName(const juce::String& name)
{
    list->selectItemByName(name);
}

//==============================================================================
SxLabelDualImageList::SxLabelDualImageList(const juce::String& listName, const juce::String& caption1,
                                           const SxImageListThumbnails& thumbnails1, const juce::String& title1,
                                           const juce::String& caption2, const SxImageListThumbnails& thumbnails2,
                                           const juce::String& title2, bool fullWindow, bool callOut,
                                           const juce::String& bounds)
    : SxLabelDualImageList(listName, caption1, thumbnails1, title1, caption2,
                           new GenericImageList(fullWindow, callOut, bounds, false), thumbnails2, title2,
                           "parent.width - 50 - 1, 10, left + 50, top + 50")
{
}

// Both dual rows are built here. The second list arrives ready made so that a derived row can
// supply a special kind; it must not be null, since the first list copies its window mode,
// call-out mode and bounds string.
SxLabelDualImageList::SxLabelDualImageList(const juce::String& listName, const juce::String& caption1,
                                           const SxImageListThumbnails& thumbnails1, const juce::String& title1,
                                           const juce::String& caption2, GenericImageList* secondList,
                                           const SxImageListThumbnails& thumbnails2, const juce::String& title2,
                                           const char* secondListBounds)
{
    setBoundsExpression(*this, rowBounds);
    captionLabel1 = makeCaption<SxLabel>(*this, caption1, juce::Justification::centredLeft,
                                         "2, (parent.height / 2) - 5, left + 190, top + 23");
    // Measured after makeCaption has set the font, and only once, so a later change of text does
    // not move the list. A text 70 wide puts the first list at 90 to 140. That lies within the
    // 190-pixel label, but the list is added later and so sits in front.
    const int w1 = captionLabel1->getTextWidth();

    list1 = new GenericImageList(secondList->fullWindow, secondList->callOutMode, secondList->boundsString, false);
    list1->setName(listName);
    addAndMakeVisible(list1);
    thumbnails1.applyTo(*list1, title1);
    // The first thumbnail follows the caption's text at 20 pixels.
    setBoundsExpression(*list1, juce::String(w1) + " + 20, 10, left + 50, top + 50");

    // In a row 300 wide this caption spans 170 to 238, just left of the second list.
    captionLabel2 = makeCaption<SxLabel>(*this, caption2, juce::Justification::centredRight,
                                         "parent.width - 50 - 80, (parent.height / 2) - 5, left + 68, top + 23");
    list2 = secondList;
    list2->setName(title1);
    addAndMakeVisible(list2);
    thumbnails2.applyTo(*list2, title2);
    setBoundsExpression(*list2, secondListBounds);
}

// Reaches the first list only; the second has its own method below.
void SxLabelDualImageList::selectItemByName(const juce::String& name)
{
    list1->selectItemByName(name);
}

void SxLabelDualImageList::selectItemByNameInSecondList(const juce::String& name)
{
    list2->selectItemByName(name);
}

//==============================================================================
SxMobileLabelDualImageListColorPicker::SxMobileLabelDualImageListColorPicker(
    const juce::String& listName, const juce::String& caption1, const SxImageListThumbnails& thumbnails1,
    const juce::String& title1, const juce::String& caption2, const SxImageListThumbnails& thumbnails2,
    const juce::String& title2, const juce::String& colorCaption, PackedColor* colorPointer, bool fullWindow,
    bool callOut, const juce::String& bounds)
    : SxLabelDualImageList(listName, caption1, thumbnails1, title1, caption2,
                           new SxColorPickerImageList(title2, colorCaption, colorPointer, fullWindow, callOut, bounds),
                           thumbnails2, title2, rightListBounds)
{
    // The base constructor named this list after the first title; from here on it is found under
    // its own.
    list2->setName(title2);
}

// The cast relies on the constructor, which always passes an SxColorPickerImageList as the second
// list; list2 must not be replaced by another kind. Only the picker is refreshed, not the
// selection of either list.
void SxMobileLabelDualImageListColorPicker::update()
{
    if (auto* picker = static_cast<SxColorPickerImageList*>(list2)->colorPicker)
        picker->update();
}
