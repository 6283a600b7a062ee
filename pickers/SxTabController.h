#pragma once
// A stack of equally sized pages of control rows, one shown at a time. The index of the page
// to show belongs to the owner (a tool panel's tab bar writes it); on update the old page
// fades out, the new one fades in once the old has gone, and the controller takes the height
// of the new page's rows.
#include "SxComponent.h"
#include "SxEaseComponentAnimator.h"

#include <vector>

class SxLayoutComponent;

class SxTabController : public SxComponent, public juce::MultiTimer
{
public:
    static constexpr int fadeInTimer = 100;
    static constexpr int fadeMilliseconds = 200;
    // The new page starts once the old one has faded, so the two never overlap.
    static constexpr int fadeInDelayMilliseconds = 210;

    // The selected index is not owned; -1 shows no page.
    SxTabController(const int* selectedIndex, const juce::String& name);
    ~SxTabController() override;

    // Replaces the pages by count new, transparent ones whose content is reset with (a, b).
    virtual void buildPages(int count, int a, int b);
    // Starts the switch to the page the selected index names.
    virtual void showSelectedPage();

    // Refreshes every page, switches pages, and makes the controller as tall as the shown
    // page's rows.
    void update() override;
    void resized() override;
    void timerCallback(int timerID) override;

    int getNumPages() const noexcept { return (int) pages.size(); }
    SxLayoutComponent* getPage(int index) const { return pages.at((size_t) index); }
    int getShownIndex() const noexcept { return shownIndex; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

private:
    int selected() const noexcept { return selectedIndex != nullptr ? *selectedIndex : -1; }
    SxLayoutComponent* selectedPage() const;
    void fitHeightTo(int height);

    const int* selectedIndex;
    int shownIndex = -1;
    std::vector<SxLayoutComponent*> pages;
    int pageParameters[2] {};
    EaseComponentAnimator animator;
};
