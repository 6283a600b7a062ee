#pragma once
// The panel that slides in over the effect control panel and shows every saved colour palette
// as a thumbnail with its name; a click hands the palette back, the corner icon deletes it.
// It is the main component's modal panel while it is up and deletes itself after closing.
#include "SxComponent.h"
#include "SxEaseComponentAnimator.h"

#include "foundation/SxImageTypes.h"

#include <vector>

class SxScroller;

class SxColorPaletteListCallback
{
public:
    virtual ~SxColorPaletteListCallback() = default;
    virtual void paletteSelected(juce::String /*name*/, std::vector<PackedColor> /*colours*/) {}
};

class SxColorPaletteList : public SxComponent, public juce::Button::Listener, public juce::MultiTimer
{
public:
    static constexpr int openTimer = 50;
    static constexpr int deleteTimer = 200;
    static constexpr int refreshTimer = 300;

    SxColorPaletteList();
    ~SxColorPaletteList() override;

    virtual juce::Array<juce::File> listPaletteFiles();
    // Fills the parallel lists of colours, names and paths from the folder.
    virtual void loadPalettes();
    virtual std::vector<PackedColor> readPaletteFile(const juce::File& file);
    // Deletes the palette shown at that index, by the path stored for it when the list was
    // loaded; the grid is rebuilt 300 ms later when both files went. False when nothing went.
    virtual bool deletePalette(int index);
    // Opens the list over the effect control panel, reporting to the callback (not owned).
    virtual void showPaletteList(SxColorPaletteListCallback* callback);
    // A callback that goes before the list closes calls this; picks then reach nobody.
    void clearCallback() noexcept { callback = nullptr; }
    SxColorPaletteListCallback* getCallback() const noexcept { return callback; }
    // Rebuilds the grid from the folder, keeping the scroll offset.
    virtual void refreshPalettes();
    virtual void buildGrid();

    // A press outside while the list is modal closes it.
    void modalPressedOutside() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;

    // Slides the list out and deletes it 400 ms later.
    void close();

    const std::vector<std::vector<PackedColor>>& getPaletteColours() const noexcept { return paletteColours; }
    const juce::StringArray& getPaletteNames() const noexcept { return paletteNames; }
    const juce::Array<juce::File>& getPalettePaths() const noexcept { return palettePaths; }
    const std::vector<juce::ImageButton*>& getThumbnailButtons() const noexcept { return thumbnailButtons; }
    const std::vector<juce::ImageButton*>& getDeleteButtons() const noexcept { return deleteButtons; }
    SxScroller* getScroller() const noexcept { return scroller; }
    juce::Button* getCloseButton() const noexcept { return closeButton; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    int getThumbnailSize() const noexcept { return thumbnailSize; }

private:
    void addThumbnail(int index, juce::Component& content, juce::Rectangle<int> area);
    bool isDeleteButton(juce::Button* button) const;
    void slideTo(juce::Rectangle<int> bounds, int milliseconds);

    SxColorPaletteListCallback* callback = nullptr;
    std::vector<std::vector<PackedColor>> paletteColours;
    juce::StringArray paletteNames;
    juce::Array<juce::File> palettePaths;

    juce::Component* inside = nullptr;
    SxScroller* scroller = nullptr;
    juce::Button* closeButton = nullptr;
    std::vector<juce::ImageButton*> thumbnailButtons, deleteButtons;
    int thumbnailSize = 0;
    int savedScrollY = 0;
    bool closing = false;
    EaseComponentAnimator animator;
};
