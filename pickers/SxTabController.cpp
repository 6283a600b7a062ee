/*
 * Keeps a stack of pages in step with an index that the owner writes and this class only reads. An
 * update refreshes the pages, starts a switch when the index differs from the page last shown, and
 * fits the controller's height to the selected page. A switch has two halves: the old page starts
 * fading out at once, and a timer later fades in whichever page the index names by then.
 */
#include "SxTabController.h"

#include "SxComponentTree.h"
#include "SxLayoutComponent.h"

SxTabController::SxTabController(const int* selectedIndexToFollow, const juce::String& name)
    : SxComponent(name), selectedIndex(selectedIndexToFollow)
{
}

SxTabController::~SxTabController()
{
    // The timer and the fades stop before the members they use go.
    stopTimer(fadeInTimer);
    animator.cancelAllAnimations(false);
}

void SxTabController::buildPages(int count, int a, int b)
{
    animator.cancelAllAnimations(false);
    for (auto* page : pages)
        delete page;
    pages.clear();
    // Forgetting the shown page makes the next update fade in a new page even when the index has
    // not changed.
    shownIndex = -1;
    pageParameters[0] = a;
    pageParameters[1] = b;

    for (int i = 0; i < count; ++i)
    {
        auto* page = new SxLayoutComponent(true, false);
        page->resetContent(a, b);
        // Hidden as well as transparent: a page that is not shown must not take the presses
        // meant for the one below it.
        addChildComponent(page);
        setBoundsExpression(*page, "0, 0, left + parent.width, top + parent.height");
        page->setAlpha(0.0f);
        pages.push_back(page);
    }
}

void SxTabController::showSelectedPage()
{
    const int target = selected();
    if (shownIndex == target)
        return;

    if (juce::isPositiveAndBelow(shownIndex, (int) pages.size()))
        animator.fadeOut(pages[(size_t) shownIndex], fadeMilliseconds);
    if (target >= 0)
        startTimer(fadeInTimer, fadeInDelayMilliseconds);
}

void SxTabController::timerCallback(int timerID)
{
    // A timer repeats until stopped, so this makes it fire once per switch.
    stopTimer(timerID);
    // Read again on firing: if the index goes from 1 to 2 within the 210 ms, page 2 fades in.
    const int target = selected();
    if (target == -1)
        return;

    if (timerID == fadeInTimer && juce::isPositiveAndBelow(target, (int) pages.size()))
    {
        auto* page = pages[(size_t) target];
        page->setAlpha(0.0f);
        page->setVisible(false);
        animator.fadeIn(page, fadeMilliseconds);
    }
    shownIndex = target;
}

SxLayoutComponent* SxTabController::selectedPage() const
{
    const int target = selected();
    return juce::isPositiveAndBelow(target, (int) pages.size()) ? pages[(size_t) target] : nullptr;
}

void SxTabController::update()
{
    for (auto* page : pages)
        page->update();
    showSelectedPage();

    // With no page selected there are no rows to follow: the controller keeps its height.
    if (auto* page = selectedPage())
        fitHeightTo(page->getController().computeContentHeight(true));
}

void SxTabController::fitHeightTo(int height)
{
    // The bottom of the expression follows the page's rows, so the owner's layout keeps it.
    const auto terms = juce::StringArray::fromTokens(getBoundsExpression(*this), ",", {});
    if (terms.size() == 4)
    {
        // With a height of 120, "0, 0, left + 253, top + 600" becomes "0, 0, left+253, top + 120".
        juce::StringArray firstThree;
        for (int i = 0; i < 3; ++i)
            firstThree.add(terms[i].removeCharacters(" \t"));
        setBoundsExpression(*this, firstThree.joinIntoString(", ") + ", top + " + juce::String(height));
    }
    setSize(getWidth(), height);
}

void SxTabController::resized()
{
    for (auto* page : pages)
    {
        removeBoundsExpression(*page);
        page->setBounds(getLocalBounds());
    }
}
