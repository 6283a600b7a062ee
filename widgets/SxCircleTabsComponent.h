#pragma once
// A row of page dots: one dot per page in a holder centred in the row, the current page's dot
// active.
#include "SxComponent.h"

class SxImageComponent;

class SxCircleTabsComponent : public SxComponent
{
public:
    explicit SxCircleTabsComponent(int count);

    // The dot at the index shows active, every other one normal; an index outside the row is
    // ignored.
    virtual void setSelectedTab(int index);
    // Lays out count dots, the first active. Does nothing while the row has no width.
    virtual void build();
    // Drops every dot and builds the row again with n dots.
    virtual void setCount(int n);

    int getCount() const noexcept { return count; }
    SxComponent* getHolder() const noexcept { return holder; }
    const juce::Array<SxImageComponent*>& getDots() const noexcept { return dots; }

private:
    int count;
    SxComponent* holder = nullptr;
    juce::Array<SxImageComponent*> dots;
};
