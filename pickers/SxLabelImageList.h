#pragma once
// Control rows with a caption and a 50 × 50 slide-in thumbnail that opens a panel of
// thumbnails. A row keeps no model value: its owner listens to the lists directly.
#include "GenericImageList.h"
#include "ImageListVariants.h"

#include "SxComponent.h"

class SxLabel;
class SxColorPickerImageList;

// Where a row's thumbnails come from: the entries of a resource pack, or blocks of encoded
// pictures compiled into the program (the names are copied, the data stays the caller's).
struct SxImageListThumbnails
{
    juce::String packName;
    int count = 0;
    const uint8_t* const* data = nullptr;
    const char* const* names = nullptr;
    const int32_t* sizes = nullptr;

    static SxImageListThumbnails fromPack(const juce::String& pack) { return { pack }; }
    static SxImageListThumbnails fromData(int count, const uint8_t* const* data, const char* const* names,
                                          const int32_t* sizes)
    {
        return { {}, count, data, names, sizes };
    }

    // Gives the list its source and the settings every row gives its lists.
    void applyTo(GenericImageList& list, const juce::String& title) const;
};

class SxLabelImageList : public SxComponent
{
public:
    SxLabelImageList(const juce::String& listName, const juce::String& caption, const SxImageListThumbnails& thumbnails,
                     const juce::String& title, bool fullWindow, bool callOut, const juce::String& bounds,
                     bool showItemNumbers, bool showSelectionFrame);

    virtual void setSelectedIndex(int index);
    virtual void selectItemByName(const juce::String& name);

    GenericImageList* list;
    juce::Label* captionLabel;
};

class SxLabelImageListWithColorPickerInImageList : public SxComponent
{
public:
    SxLabelImageListWithColorPickerInImageList(const juce::String& listName, const juce::String& caption,
                                               const juce::String& colorCaption, PackedColor* colorPointer,
                                               const SxImageListThumbnails& thumbnails, const juce::String& title,
                                               bool fullWindow, bool callOut, const juce::String& bounds);

    virtual void setAlphaEnabled(bool enabled);
    virtual void setSelectedIndex(int index);
    virtual void selectItemByName(const juce::String& name);

    SxColorPickerImageList* list;
    juce::Label* captionLabel;
};

// Two captioned lists in one row: the first follows its caption's text, the second sits at
// the right edge.
class SxLabelDualImageList : public SxComponent
{
public:
    SxLabelDualImageList(const juce::String& listName, const juce::String& caption1,
                         const SxImageListThumbnails& thumbnails1, const juce::String& title1,
                         const juce::String& caption2, const SxImageListThumbnails& thumbnails2,
                         const juce::String& title2, bool fullWindow, bool callOut, const juce::String& bounds);

    virtual void selectItemByName(const juce::String& name);
    virtual void selectItemByNameInSecondList(const juce::String& name);

    GenericImageList* list1;
    GenericImageList* list2;
    SxLabel* captionLabel1;
    SxLabel* captionLabel2;

protected:
    SxLabelDualImageList(const juce::String& listName, const juce::String& caption1,
                         const SxImageListThumbnails& thumbnails1, const juce::String& title1,
                         const juce::String& caption2, GenericImageList* secondList,
                         const SxImageListThumbnails& thumbnails2, const juce::String& title2,
                         const char* secondListBounds);
};

// The dual row whose second list also holds a colour picker.
class SxMobileLabelDualImageListColorPicker : public SxLabelDualImageList
{
public:
    SxMobileLabelDualImageListColorPicker(const juce::String& listName, const juce::String& caption1,
                                          const SxImageListThumbnails& thumbnails1, const juce::String& title1,
                                          const juce::String& caption2, const SxImageListThumbnails& thumbnails2,
                                          const juce::String& title2, const juce::String& colorCaption,
                                          PackedColor* colorPointer, bool fullWindow, bool callOut,
                                          const juce::String& bounds);

    // The picker re-reads its colour.
    void update() override;
};
