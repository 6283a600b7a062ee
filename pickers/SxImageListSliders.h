/*
 * Declares the rows that an owner builds, adds to its own layout and then drives from outside. The
 * usual path is to construct a row, attach the layer with addLayerListener(), pass names in
 * through the select calls and call update() when the bound values have changed elsewhere. Row
 * types that can be built without a list return it as a pointer to be tested, while the two that
 * build theirs unconditionally return references. A row deletes its child components in its
 * destructor, so pointers and references taken from it end with it.
 */
#pragma once
// Strength sliders with a 50 × 50 slide-in thumbnail chooser at the right end of the row.
// The row only builds and forwards: the owner listens to the list directly. These rows live
// with the image lists because the widget toolkit cannot depend on them.
#include "ImageListVariants.h"
#include "SxLabelImageList.h"

#include "SxColorChipSliders.h"
#include "SxLabelSliders.h"

// A strength, a colour chip and a list. The owner hears colour changes with the chip.
class SxColorChipImageListSlider : public SxColorChipSliderRow
{
public:
    SxColorChipImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                               PackedColor* colour, const SxImageListThumbnails& thumbnails,
                               const juce::String& panelTitle, bool dialog);
    ~SxColorChipImageListSlider() override;

    // Passes the name to the list and leaves the slider and the chip alone.
    virtual void selectItemByName(const juce::String& name);

    // Attaches the layer to the slider only; colour changes take the path through colorChanged().
    void addLayerListener(juce::Slider::Listener* layer);
    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    // The slider and the chip; the list keeps its own choice.
    void update() override;

    // Valid for the row's whole life, since the constructor builds the list under no condition.
    GenericImageList& getList() noexcept { return *list; }

private:
    // A child of the row, assigned in the constructor body and deleted with the other children.
    GenericImageList* list;
};

// Rows built with an empty caption have no list; their list operations do nothing.
class SxLabelImageListSlider : public SxSlider
{
public:
    // The compact flag counts only when the thumbnails have a pack name; otherwise the full layout
    // is used. An empty caption ends construction before any layout.
    SxLabelImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                           const SxImageListThumbnails& thumbnails, const juce::String& panelTitle, bool fullWindow,
                           bool callOutMode, const juce::String& listBounds, bool showItemNumbers,
                           bool showSelectionFrame, bool compact = false);
    ~SxLabelImageListSlider() override;

    virtual void selectItemByName(const juce::String& name);

    void addLayerListener(juce::Slider::Listener* layer);
    // The list, the slider, then the choice named by the selected-name pointer when set.
    void update() override;

    // Null when the caption was empty, so test it before use.
    GenericImageList* getList() const noexcept { return list; }

    // Not owned; owners may set it directly.
    const juce::String* selectedName = nullptr;

private:
    GenericImageList* list = nullptr;
};

// Two values side by side with one shared list. With an empty caption neither the list nor the
// second slider exists.
class SxLabelImageListTwoSliders : public SxSlider
{
public:
    SxLabelImageListTwoSliders(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                               const juce::String& secondaryCaption, const SxImageListThumbnails& thumbnails,
                               const juce::String& panelTitle, bool fullWindow);
    ~SxLabelImageListTwoSliders() override;

    virtual void selectItemByName(const juce::String& name);

    // Binds the second slider; does nothing when there is none. The value must outlive the
    // binding.
    void setSecondValuePointer(float* value);
    void addLayerListener(juce::Slider::Listener* layer);
    // Covers both sliders, so the pair cannot end up half enabled through this call.
    void setSliderEnabled(bool enabled) override;
    void update() override;

    GenericImageList* getList() const noexcept { return list; }
    // Null under the same condition as the list.
    SxSliderBase* getSecondSlider() const noexcept { return second; }

private:
    GenericImageList* list = nullptr;
    SxSliderBase* second = nullptr;
};

// One slider with two independent lists. Both are always built, even for an empty caption.
class SxLabelDualImageListSlider : public SxSlider, public SxColorPickerCallback
{
public:
    SxLabelDualImageListSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                               const SxImageListThumbnails& first, const juce::String& firstTitle,
                               const SxImageListThumbnails& second, const juce::String& secondTitle, bool fullWindow);
    ~SxLabelDualImageListSlider() override;

    // Acts on the first list; the second is reached only through the call below.
    virtual void selectItemByName(const juce::String& name);
    virtual void selectItemByNameInSecondList(const juce::String& name);

    void addLayerListener(juce::Slider::Listener* layer);
    // Required by the callback interface. The row holds no colour, so a report changes nothing
    // here.
    void colorChanged(SxColorPicker*, PackedColor) override {}

    GenericImageList& getFirstList() noexcept { return *firstList; }
    GenericImageList& getSecondList() noexcept { return *secondList; }

private:
    // Both are children of the row, set in the constructor body; their order here matches left and
    // right in the row.
    GenericImageList* firstList;
    GenericImageList* secondList;
};

// Like the single-list row in its full layout, but with a list of the multi-selection type and no
// selected-name pointer.
class SxLabelMultiSelectionImageListSlider : public SxSlider
{
public:
    SxLabelMultiSelectionImageListSlider(const juce::String& name, juce::Component* popupParent,
                                         const juce::String& caption, const SxImageListThumbnails& thumbnails,
                                         const juce::String& panelTitle, bool fullWindow, bool callOutMode,
                                         const juce::String& listBounds, bool showItemNumbers, bool showSelectionFrame);
    ~SxLabelMultiSelectionImageListSlider() override;

    virtual void selectItemByName(const juce::String& name);

    void addLayerListener(juce::Slider::Listener* layer);
    // Refreshes the list, when there is one, and then the slider.
    void update() override;

    // Returns the concrete type, so the owner can use what it adds to the plain list. Null when
    // the caption was empty.
    MultiSelectionImageList* getList() const noexcept { return list; }

private:
    MultiSelectionImageList* list = nullptr;
};

// The colour and its caption belong to the list instead of to a chip in the row, so this row needs
// no colour callback.
class SxLabelImageListSliderWithColorPickerInImageList : public SxSlider
{
public:
    // The colour pointer is handed on to the list, so the value must live as long as the list uses
    // it.
    SxLabelImageListSliderWithColorPickerInImageList(const juce::String& name, juce::Component* popupParent,
                                                     const juce::String& caption, const juce::String& colorCaption,
                                                     PackedColor* colour, const SxImageListThumbnails& thumbnails,
                                                     const juce::String& panelTitle, bool fullWindow,
                                                     bool callOutMode, const juce::String& listBounds);
    ~SxLabelImageListSliderWithColorPickerInImageList() override;

    virtual void selectItemByName(const juce::String& name);

    void addLayerListener(juce::Slider::Listener* layer);
    void update() override;

    // Null when the caption was empty.
    SxColorPickerImageList* getList() const noexcept { return list; }

private:
    SxColorPickerImageList* list = nullptr;
};
