#pragma once
#include <vector>
#include <juce_core/juce_core.h>
#include "SxSmartPtr.h"

// Named images attached to a property set. The list holds one reference to each image:
// adding retains, removing and clearing release. Names are unique; an add under a name
// that is present does nothing.
template <typename Image>
class SxAttachedImageList
{
public:
    SxAttachedImageList() = default;
    SxAttachedImageList(const SxAttachedImageList& other) { copyFrom(other); }
    SxAttachedImageList& operator=(const SxAttachedImageList&) = delete;
    ~SxAttachedImageList() { clear(); }

    // Returns false (and retains nothing) when the name is taken or the image is null.
    bool add(Image* image, const juce::String& name)
    {
        if (image == nullptr || names.contains(name))
            return false;

        retainImage(image);
        images.push_back(image);
        names.add(name);
        return true;
    }

    // Finds the image by identity.
    void remove(Image* image)
    {
        for (size_t i = 0; i < images.size(); ++i)
        {
            if (images[i] == image)
            {
                names.remove((int) i);
                images.erase(images.begin() + (std::ptrdiff_t) i);
                releaseImage(image);
                return;
            }
        }
    }

    // Not retained; null when no image has the name.
    Image* get(const juce::String& name) const
    {
        const int index = names.indexOf(name);
        return index >= 0 ? images[(size_t) index] : nullptr;
    }

    bool contains(const juce::String& name) const { return names.contains(name); }
    int size() const noexcept { return (int) images.size(); }
    Image* getImage(int index) const { return images[(size_t) index]; }
    const juce::String& getName(int index) const { return names.getReference(index); }
    const juce::StringArray& getNames() const noexcept { return names; }

    void clear()
    {
        for (auto* image : images)
            releaseImage(image);
        images.clear();
        names.clear();
    }

    // Takes the other list's images (retained) and names, after releasing its own.
    void copyFrom(const SxAttachedImageList& other)
    {
        // Retain first: an image held by both lists must not reach a count of zero.
        for (auto* image : other.images)
            retainImage(image);
        clear();
        images = other.images;
        names = other.names;
    }

private:
    // Through the base so this header needs only the image types' declarations.
    static void retainImage(Image* image) { static_cast<SxSmartPtr*>(image)->retain(); }
    static void releaseImage(Image* image) { static_cast<SxSmartPtr*>(image)->release(); }

    std::vector<Image*> images;
    juce::StringArray names;
};
