/*
 * Builds the closed button of a category picker as a stack of children: an image button, then a
 * shadow and a border laid over it. setEntries and rebuild pass the entries down to
 * setThumbnailFromEntries, which takes the thumbnail from the cache or the resource pack and hands
 * it to setButtonImage. The child bounds come from the component's size at that moment, so the
 * size must be set before entries are given.
 */
#include "CategoryImageList.h"

#include "foundation/SxResourcePack.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"

namespace
{
    // A UI picture laid over the button that lets clicks through to it.
    void addOverlay(juce::Component& parent, const juce::String& name, const char* picture,
                    juce::Rectangle<int> bounds)
    {
        auto* overlay = new juce::ImageComponent(name);
        overlay->setImage(getUiJuceImage(picture), juce::RectanglePlacement::stretchToFit);
        overlay->setBounds(bounds);
        // Without this the overlay, being in front, would take the clicks meant for the image
        // button.
        overlay->setInterceptsMouseClicks(false, false);
        parent.addAndMakeVisible(overlay);
    }

    // The cache key names the pack as well: category packs may share entry names, and one
    // category must not show another's thumbnail.
    juce::int64 thumbnailCacheKey(const juce::String& pack, const juce::String& entry)
    {
        // With the pack in the text, "A/01" and "B/01" hash as different strings although the
        // entry is "01" in both.
        return (pack + "/" + entry).hashCode64();
    }
}

CategoryImageListButton::CategoryImageListButton() : SxComponent(juce::String()) {}

void CategoryImageListButton::setEntries(std::vector<CategoryImageListEntry> entries)
{
    if (! entries.empty())
        rebuild(entries);
}

void CategoryImageListButton::rebuild(std::vector<CategoryImageListEntry> entries)
{
    if (entries.empty())
        return;
    // The button comes first, since setButtonImage drops the picture while there is none. The
    // overlays follow because a child added later lies in front.
    createImageButton();
    setThumbnailFromEntries(entries);
    addShadowOverlay();
    addBorderOverlay();
}

void CategoryImageListButton::createImageButton()
{
    // Deleting a component also takes it out of its parent; on the first build the pointer is null
    // and this does nothing.
    delete imageButton;
    imageButton = new SxImageButton(buttonName);
    // Leaves a margin of two pixels for the border: a 100 × 80 component gets a 96 × 76 button.
    imageButton->setBounds(2, 2, getWidth() - 4, getHeight() - 4);
    imageButton->addListener(this);
    addAndMakeVisible(imageButton);
}

void CategoryImageListButton::setThumbnailFromEntries(std::vector<CategoryImageListEntry> entries)
{
    if (entries.empty())
        return;
    const auto& pack = entries.front().packName;
    const auto names = getResourcePackEntryNames(pack, false);
    // A pack without entries has no thumbnail to show.
    if (names.isEmpty())
        return;

    const auto key = thumbnailCacheKey(pack, names[0]);
    auto image = juce::ImageCache::getFromHashCode(key);
    if (! image.isValid())
    {
        image = loadResourceJuceImage(pack, names[0]);
        // A failed load is not cached, so the next call tries the pack again.
        if (image.isValid())
            juce::ImageCache::addImageToCache(image, key);
    }
    setButtonImage(image);
}

void CategoryImageListButton::setButtonImage(juce::Image image)
{
    if (! image.isValid() || imageButton == nullptr)
        return;
    imageButton->setImages(false, true, false, image, 0.9f, {}, image, 0.9f, {}, image, 1.0f, {}, 0.0f);
}

void CategoryImageListButton::addShadowOverlay()
{
    addOverlay(*this, {}, "shadow-image-list", { 2, 2, getWidth() - 4, getHeight() - 4 });
}

void CategoryImageListButton::addBorderOverlay()
{
    addOverlay(*this, "TempImageComp", "ImageListBorder", getLocalBounds());
}

//==============================================================================
CategoryImageListBase::CategoryImageListBase() : SxComponent(juce::String()) {}

CategoryImageListBase::~CategoryImageListBase()
{
    // A JUCE parent does not delete its children by itself. Each child still attached here must be
    // on the heap and have no other owner.
    deleteAllChildren();
    cancelPendingUpdate();
}
