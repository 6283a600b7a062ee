/*
 * Builds a centred row of page dots and marks the current one by swapping its picture. build()
 * creates the holder and its dots with the first one active, and setSelectedTab() only changes
 * pictures on dots that already exist, so a call before the first build() has no effect.
 * setCount() frees the row and calls build() again.
 */
#include "SxCircleTabsComponent.h"

#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxUiImages.h"

namespace
{
    constexpr int dotGap = 5;

    void showPicture(SxImageComponent& dot, const char* picture)
    {
        dot.setImage(getUiJuceImage(picture), juce::RectanglePlacement::stretchToFit);
    }
}

SxCircleTabsComponent::SxCircleTabsComponent(int dotCount) : count(dotCount) {}

void SxCircleTabsComponent::setSelectedTab(int index)
{
    if (! juce::isPositiveAndBelow(index, dots.size()))
        return;

    for (int i = 0; i < dots.size(); ++i)
        showPicture(*dots.getUnchecked(i), i == index ? "swipe_dot_active" : "swipe_dot_normal");
}

void SxCircleTabsComponent::build()
{
    if (getWidth() == 0)
        return;

    // Building again replaces the row rather than stacking a second one over it.
    dots.clearQuick();
    // Null on the first build, where delete does nothing; later the juce::Component destructor
    // also takes the holder out of this parent.
    delete holder;

    const auto active = getUiJuceImage("swipe_dot_active");
    const int dotW = active.getWidth() / 2, dotH = active.getHeight() / 2;
    const int holderH = getUiJuceImage("swipe_dot_normal").getHeight() / 2 + 3;
    // Counts a gap after the last dot too: three dots 8 wide give (8 + 5) * 3 = 39.
    const int holderW = (dotW + dotGap) * count;

    holder = new SxComponent("circleTabHolderComponent");
    addAndMakeVisible(holder);
    setBoundsExpression(*holder, juce::String::formatted("(parent.width / 2) - %d, (parent.height / 2) - %d, left + %d, top + %d",
                                                         holderW / 2, holderH / 2, holderW, holderH));

    for (int i = 0, x = 0; i < count; ++i)
    {
        auto* dot = new SxImageComponent({});
        showPicture(*dot, i == 0 ? "swipe_dot_active" : "swipe_dot_normal");
        holder->addAndMakeVisible(dot);
        dot->setBounds(x, 0, dotW, dotH);
        dots.add(dot);
        x += dot->getWidth() + dotGap;
    }
}

void SxCircleTabsComponent::setCount(int n)
{
    // The holder owns the dots.
    dots.clearQuick();
    count = n;
    deleteAllChildren();
    // deleteAllChildren() has already freed the holder; left set, build() would delete it a second
    // time.
    holder = nullptr;
    build();
}
