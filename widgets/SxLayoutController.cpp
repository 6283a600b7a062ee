/*
 * Stacks controls from top to bottom, either at once or in timed stages. relayout makes the listed
 * controls children and places them directly. For animated changes, queueVisibilityChange collects
 * shows and hides, applyVisibilityQueue sorts them and starts the fades, and timerCallback leads
 * from sliding to fading in to cleaning up. finishAnimations jumps to the end of such a run.
 * Offsets, spacings and the keep-bounds flag live in a map beside the row list, and a listener
 * removes the entries of deleted controls.
 */
#include "SxLayoutController.h"

#include "SxComponentTree.h"
#include "SxLayoutComponent.h"
#include "SxSlider.h"

#include <algorithm>
#include <functional>

namespace
{
    constexpr int defaultRowHeight = 45;
    // Only a starting width: a combined row without kept bounds is later stretched to the
    // controller's width.
    constexpr int combinedRowWidth = 253;
    constexpr float slideSpeed = 0.5f;

    // The timers' step after the fade: the whole duration when short, else 250 ms less.
    int stepOf(int milliseconds)
    {
        // For example 299 stays 299, 300 gives 50 and 500 gives 250, so in longer runs the next
        // stage begins while the slide is still going on.
        return milliseconds < 300 ? milliseconds : milliseconds - 250;
    }

    void giveDefaultHeightWhenEmpty(juce::Component& control)
    {
        // A control of zero height would take no room and the next row would cover it.
        if (control.getHeight() == 0)
            control.setSize(control.getWidth(), defaultRowHeight);
    }

    bool anyChild(const juce::Component& row, const std::function<bool(juce::Component&)>& test)
    {
        for (auto* child : row.getChildren())
            if (test(*child))
                return true;

        return false;
    }
}

// Hiding here works through the alpha value, so a control that is visible but fully transparent
// counts as hidden.
bool isShownControl(const juce::Component& control)
{
    return control.isVisible() && control.getAlpha() > 0.0f;
}

SxLayoutController::SxLayoutController(int spacingToUse) : spacing(spacingToUse)
{
}

SxLayoutController::~SxLayoutController()
{
    // The fading rows' snapshots are children here: the animations end before the children
    // are deleted, so nothing of theirs outlives what they show.
    animator.cancelAllAnimations(false);

    // Done before any child is deleted, so no deletion calls back into this object, and controls
    // that live on elsewhere don't keep a dead listener. The cast is needed because the map's keys
    // are const pointers.
    for (auto& entry : settings)
        const_cast<juce::Component*>(entry.first)->removeComponentListener(this);

    settings.clear();
    deleteAllChildren();
}

// Returns a copy, and defaults for an unknown control, so a lookup neither creates an entry nor
// adds a listener.
SxLayoutController::ControlSettings SxLayoutController::settingsOf(const juce::Component* control) const
{
    const auto found = settings.find(control);
    return found != settings.end() ? found->second : ControlSettings();
}

SxLayoutController::ControlSettings& SxLayoutController::editSettings(juce::Component* control)
{
    const auto found = settings.find(control);

    if (found != settings.end())
        return found->second;

    // Runs only when the entry is new, which keeps it to one listener registration per entry.
    control->addComponentListener(this);
    return settings[control];
}

// JUCE calls this from the component's destructor, when its derived parts are already gone. Only
// the address may be used, and forgetControl does no more than compare it.
void SxLayoutController::componentBeingDeleted(juce::Component& component)
{
    forgetControl(&component);
}

void SxLayoutController::forgetControl(juce::Component* control)
{
    settings.erase(control);
    controls.removeAllInstancesOf(control);
    hiddenList.removeAllInstancesOf(control);
    showingList.removeAllInstancesOf(control);
    hidingList.removeAllInstancesOf(control);
    // Queued changes hold plain pointers too, and applyVisibilityQueue would follow them.
    visibilityQueue.erase(std::remove_if(visibilityQueue.begin(), visibilityQueue.end(),
                                         [control](const VisibilityChange& change) { return change.control == control; }),
                          visibilityQueue.end());
}

// Only ever switches the flag on: passing false leaves an earlier true in place and creates no
// entry.
void SxLayoutController::setKeepBounds(juce::Component* control, bool keep)
{
    if (keep)
        editSettings(control).keepBounds = true;
}

void SxLayoutController::addControl(juce::Component* control)
{
    controls.add(control);
}

void SxLayoutController::addControl(juce::Component* control, bool keepBounds)
{
    controls.add(control);
    setKeepBounds(control, keepBounds);
}

// Takes the control off the list without deleting it. It remains a child at its old place until
// the next relayout, and its settings stay for a later return.
void SxLayoutController::removeControl(juce::Component* control)
{
    controls.removeAllInstancesOf(control);
}

void SxLayoutController::addFullWidthControl(juce::Component* control, bool keepBounds)
{
    // This drops the control's expression, so keepBounds matters only if a new expression is set
    // after this call; placeRow treats a control without one as an ordinary row.
    removeBoundsExpression(*control);

    if (control->getHeight() == 0)
        control->setSize(getWidth(), defaultRowHeight);

    control->setSize(getWidth(), control->getHeight());
    addControl(control, keepBounds);
}

SxLayoutControllerCombinedComponent* SxLayoutController::makeCombinedRow(int height)
{
    auto* row = new SxLayoutControllerCombinedComponent();
    row->setSize(combinedRowWidth, height);
    return row;
}

void SxLayoutController::addControlPair(juce::Component* left, juce::Component* right, bool keepBounds)
{
    // The heights are read now and written into the expressions as numbers, so both controls need
    // their final height before this call.
    auto* row = makeCombinedRow(juce::jmax(left->getHeight(), right->getHeight()));
    row->addAndMakeVisible(left);
    // In a row 260 wide the left control covers x 0 to 125 and the right one 135 to 260, a gap of
    // 10.
    setBoundsExpression(*left, juce::String::formatted("0, 0, left + (parent.width/2) - 5, top + %d", left->getHeight()));
    row->addAndMakeVisible(right);
    setBoundsExpression(*right, juce::String::formatted("(parent.width/2) + 5, 0, left + parent.width - left, top + %d",
                                                        right->getHeight()));
    addControl(row, keepBounds);
}

void SxLayoutController::addControlTriple(juce::Component* first, juce::Component* second, juce::Component* third,
                                          bool keepBounds)
{
    auto* row = makeCombinedRow(juce::jmax(first->getHeight(), second->getHeight(), third->getHeight()));
    // At a width of 300 the parts cover x 0 to 105, 105 to 200 and 200 to 300. Each is 34 pixels
    // tall from y 10, whatever its own height, while the row takes the tallest control's height.
    const char* expressions[] = { "0, 10, left + parent.width - (parent.width / 3 * 2) + 5, top + 34",
                                  "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34",
                                  "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34" };
    juce::Component* parts[] = { first, second, third };

    for (int i = 0; i < 3; ++i)
    {
        row->addAndMakeVisible(parts[i]);
        setBoundsExpression(*parts[i], expressions[i]);
    }

    addControl(row, keepBounds);
}

void SxLayoutController::insertControlAfter(juce::Component* control, juce::Component* existing, bool keepBounds)
{
    setKeepBounds(control, keepBounds);
    const int index = controls.indexOf(existing);
    // An index of -1 makes JUCE's insert append, so an unknown existing control puts the new one
    // at the end. With the existing one at 2, the new one goes to 3.
    controls.insert(index < 0 ? -1 : index + 1, control);
}

void SxLayoutController::insertControlBefore(juce::Component* control, juce::Component* existing, bool keepBounds)
{
    setKeepBounds(control, keepBounds);
    // An unknown existing control means the end of the list here too.
    const int index = controls.indexOf(existing);

    // Before the second row means the top, as before the first.
    if (index < 0)
        controls.add(control);
    else
        controls.insert(index >= 2 ? index : 0, control);
}

void SxLayoutController::insertControlAtTop(juce::Component* control, bool keepBounds)
{
    setKeepBounds(control, keepBounds);
    controls.insert(0, control);
}

void SxLayoutController::clearControls()
{
    // Forgets the rows without deleting them; they stay children until the next relayout. Offsets
    // and spacings go back to 0, but the keep-bounds flags survive.
    controls.clear();

    for (auto& entry : settings)
    {
        entry.second.topOffset = 0;
        entry.second.spacingAfter = 0;
    }
}

void SxLayoutController::setControlTopOffset(juce::Component* control, int pixels)
{
    // The offset moves this row and all rows after it, from the next layout on.
    if (control != nullptr)
        editSettings(control).topOffset = pixels;
}

void SxLayoutController::setControlSpacingAfter(juce::Component* control, int pixels)
{
    if (control != nullptr)
        editSettings(control).spacingAfter = pixels;
}

// Looks at the listed rows only, not inside combined rows. A control with the right name that
// isn't an SxSlider is passed over and the search goes on.
SxSlider* SxLayoutController::findSlider(const juce::String& name) const
{
    for (auto* control : controls)
        if (control->getName() == name)
            if (auto* slider = dynamic_cast<SxSlider*>(control))
                return slider;

    return nullptr;
}

juce::Component* SxLayoutController::findControl(const juce::String& name) const
{
    for (auto* control : controls)
        if (control->getName() == name)
            return control;

    return nullptr;
}

// Ordinary rows get a new expression that spans the controller's width at the given y. Rows with
// kept bounds keep their own expression except for its second term: "5, 0, left + 100, top + 30"
// at y 80 is applied as "5, 80, left + 100, top + 30". The last term should build on top, or the
// height would change with the position.
void SxLayoutController::placeRow(juce::Component& control, int y)
{
    const auto expression = getBoundsExpression(control);

    if (!settingsOf(&control).keepBounds || expression.isEmpty())
    {
        removeBoundsExpression(control);
        giveDefaultHeightWhenEmpty(control);
        setBoundsExpression(control, juce::String::formatted("0, %d, left + parent.width, top + %d", y, control.getHeight()));
        return;
    }

    juce::StringArray parts;
    parts.addTokens(expression, ",", {});

    // A comma inside a term, as in a function call, also gives a count other than 4. The row then
    // stays where relayout has just put it.
    if (parts.size() != 4)
        return;

    // Only the y term changes; the stored text stays the one the owner gave, so the next
    // relayout splits that again.
    const auto moved = parts[0].trim() + ", " + juce::String(y) + ", " + parts[2].trim() + ", " + parts[3].trim();
    juce::RelativeRectangle(moved).applyToComponent(control);
}

void SxLayoutController::relayout()
{
    // Detaches without deleting. This drops rows taken off the list, and adding the rest again
    // puts the children in list order.
    removeAllChildren();
    contentHeight = 0;
    // Called for its effect on nested layout components, whose content it measures and resizes;
    // the total stored here is replaced at the end.
    computeContentHeight(true);
    int y = topMargin;

    for (int i = 0; i < controls.size(); ++i)
    {
        auto& control = *controls.getUnchecked(i);
        const int rowTop = y;
        const auto rowSettings = settingsOf(&control);

        // Makes every listed row visible, so from here on only the alpha value marks a row as
        // hidden.
        addAndMakeVisible(control);
        control.setTopLeftPosition(0, y + rowSettings.topOffset);
        placeRow(control, y + rowSettings.topOffset);

        y += rowSettings.topOffset + control.getHeight();

        if (i < controls.size() - 1)
            y += spacing + rowSettings.spacingAfter;

        // A transparent row is placed but gives its room back. With margin and spacing 10 and
        // heights 30 and 40, the rows stand at 10 and 50 and the total is 90; with the first one
        // transparent, the second stands at 10 and the total is 50.
        if (control.getAlpha() == 0.0f)
            y = rowTop;
    }

    contentHeight = y;
}

// More than a query: it stores the result in contentHeight and resizes the content of nested
// layout components on the way.
int SxLayoutController::computeContentHeight(bool skipHidden)
{
    int y = topMargin;

    for (int i = 0; i < controls.size(); ++i)
    {
        auto* control = controls.getUnchecked(i);

        // The hidden list decides here, not the alpha value, so a row still fading out is already
        // left out and the final height is known when the animation starts.
        if (skipHidden && hiddenList.contains(control))
            continue;

        int height = control->getHeight();

        if (auto* nested = dynamic_cast<SxLayoutComponent*>(control))
        {
            // A nested component without rows counts with its own height.
            if (nested->getController().getNumControls() > 0)
            {
                nested->updateContentHeight();
                height = nested->getController().getContentHeight();
            }
        }
        else if (auto* nestedController = dynamic_cast<SxLayoutController*>(control))
        {
            height = nestedController->computeContentHeight(true);
        }

        const auto rowSettings = settingsOf(control);
        y += rowSettings.topOffset + height;

        // Spacing depends on the position in the whole list. With margin and spacing 10 and
        // heights 30 and 40 the total is 90; with the second row skipped it is 50, as the first
        // still adds its spacing.
        if (i < controls.size() - 1)
            y += spacing + rowSettings.spacingAfter;
    }

    contentHeight = y;
    return y;
}

void SxLayoutController::queueVisibilityChange(juce::Component* control, bool show)
{
    if (control == nullptr)
        return;

    // Noted even when the control is already hidden, so the height leaves it out; only a real
    // change goes into the queue below.
    if (!show)
        hiddenList.add(control);

    if (isShownControl(*control) != show)
        visibilityQueue.push_back({ control, show });
}

void SxLayoutController::clearVisibilityQueue()
{
    visibilityQueue.clear();
    hiddenList.clear();
}

void SxLayoutController::applyVisibilityQueue(int milliseconds, bool forceRelayout)
{
    // Ends the stages of an earlier run, whose timers would otherwise work on the new lists.
    for (int id : { legacyTimer, slideInTimer, fadeInTimer, slideOutTimer, cleanupTimer })
        stopTimer(id);

    // Kept for the timer callbacks, which get nothing but their ID.
    animationDuration = milliseconds;
    const int step = stepOf(milliseconds);

    if (visibilityQueue.empty())
    {
        // With nothing queued, the slide-out stage alone moves the rows to their places and then
        // cleans up.
        if (forceRelayout)
            startTimer(slideOutTimer, juce::jmax(1, step));
        return;
    }

    showingList.clear();
    hidingList.clear();

    for (auto& change : visibilityQueue)
    {
        // Checked again, as a control can have changed since it was queued; one that already has
        // the wanted state goes into neither list.
        const bool shown = isShownControl(*change.control);

        if (!shown && change.show)
        {
            showingList.add(change.control);
            // The row starts out transparent, so it can slide to its place unseen before it fades
            // in.
            change.control->setAlpha(0.0f);
        }
        else if (shown && !change.show)
        {
            hidingList.add(change.control);
        }
    }

    if (milliseconds <= 5)
    {
        // A row hidden by an earlier fade is invisible, so showing it makes it visible too.
        for (auto& change : visibilityQueue)
        {
            change.control->setAlpha(change.show ? 1.0f : 0.0f);

            if (change.show)
                change.control->setVisible(true);
        }

        layoutStep(0, sxeasing::backIn);
        return;
    }

    for (auto* control : hidingList)
        animator.fadeOut(control, milliseconds);

    // For 500 ms: with rows hiding as well, the slide waits 450 ms until their fade is nearly
    // over; with only rows to show it starts after 1 ms. With only rows to hide, the gap closes
    // after 255 ms.
    if (!showingList.isEmpty())
        startTimer(slideInTimer, hidingList.isEmpty() ? 1 : juce::jmax(1, milliseconds - 50));
    else
        startTimer(slideOutTimer, step + 5);
}

bool SxLayoutController::takesSpaceInLayoutStep(juce::Component& control) const
{
    // Must come first: a row about to be shown still has alpha 0 and would fail the next test.
    if (showingList.contains(&control))
        return true;

    // Rows that are fading out can still be visible here, so they are looked up in the list; the
    // others then close the gap.
    if (!control.isVisible() || control.getAlpha() == 0.0f || hidingList.contains(&control))
        return false;

    if (dynamic_cast<SxLayoutControllerCombinedComponent*>(&control) == nullptr)
        return true;

    // A combined row takes room when a child is shown and none is hiding, or when one of its
    // children is about to be shown.
    const bool childShown = anyChild(control, [](juce::Component& c) { return isShownControl(c); });
    const bool childHiding = anyChild(control, [this](juce::Component& c) { return hidingList.contains(&c); });

    if (childShown && !childHiding)
        return true;

    return anyChild(control, [this](juce::Component& c) { return showingList.contains(&c); });
}

// Moves the rows that take room and leaves the others where they are. It makes no row a child;
// relayout does that.
void SxLayoutController::layoutStep(int milliseconds, int easing)
{
    computeContentHeight(true);
    int y = topMargin;

    for (auto* control : controls)
    {
        if (!takesSpaceInLayoutStep(*control))
            continue;

        const auto rowSettings = settingsOf(control);
        const int top = y + rowSettings.topOffset;
        juce::Rectangle<int> target;

        if (!rowSettings.keepBounds || getBoundsExpression(*control).isEmpty())
        {
            // An active expression would pull the row back during the slide. Until the next
            // relayout the row therefore doesn't follow changes of width.
            removeBoundsExpression(*control);
            giveDefaultHeightWhenEmpty(*control);
            target = { 0, top, getWidth(), control->getHeight() };
        }
        else
        {
            // The kept text stays for the next relayout; only the positioner goes.
            control->setPositioner(nullptr);
            target = { control->getX(), top, control->getWidth(), control->getHeight() };
        }

        if (milliseconds <= 5)
            control->setBounds(target);
        else
            animator.animateComponent(control, target, control->getAlpha(), milliseconds, false, slideSpeed, slideSpeed,
                                      easing);

        y += rowSettings.topOffset + control->getHeight() + spacing + rowSettings.spacingAfter;
    }
}

void SxLayoutController::fadeInShowingControls()
{
    for (auto* control : showingList)
    {
        // Without a duration the end state is set directly. Both calls are needed, since an
        // earlier fade can have left the row invisible as well as transparent.
        if (animationDuration <= 0)
        {
            control->setAlpha(1.0f);
            control->setVisible(true);
        }
        else
        {
            animator.fadeIn(control, animationDuration);
        }
    }
}

void SxLayoutController::timerCallback(int timerID)
{
    // JUCE timers repeat until stopped, and each stage must run once.
    stopTimer(timerID);
    const int step = stepOf(animationDuration);

    switch (timerID)
    {
        case slideInTimer:
            // Also closes the gaps of rows that were hidden in the same run, as those take no room
            // in the step.
            layoutStep(animationDuration, sxeasing::backOut);
            // At 500 ms the fade starts 250 ms after the slide and the cleanup another 250 ms
            // later. The cleanup only empties lists, so animations still running aren't touched.
            startTimer(fadeInTimer, juce::jmax(1, step));
            break;
        case fadeInTimer:
            fadeInShowingControls();
            startTimer(cleanupTimer, juce::jmax(1, step));
            break;
        case slideOutTimer:
            layoutStep(animationDuration, sxeasing::backIn);
            startTimer(cleanupTimer, juce::jmax(1, step));
            break;
        case cleanupTimer:
            clearVisibilityQueue();
            break;
        default:
            break;
    }
}

void SxLayoutController::finishAnimations()
{
    animationDuration = 0;
    // The flags are read before the timers stop, because they tell which stages haven't run yet.
    const bool slideInPending = isTimerRunning(slideInTimer);
    const bool fadeInPending = isTimerRunning(fadeInTimer);
    const bool slideOutPending = isTimerRunning(slideOutTimer);

    // Comes before the layout steps below, so that no running slide can move a row after it has
    // been placed.
    animator.cancelAllAnimations(true);

    // The cleanup timer isn't stopped: if it is already running, it still empties the queue and
    // the hidden list.
    for (int id : { legacyTimer, slideInTimer, fadeInTimer, slideOutTimer })
        stopTimer(id);

    if (slideInPending)
        layoutStep(0, sxeasing::backOut);

    // When only the fade was pending, the slide had already started and was brought to its end
    // above, so just the opacity and the visible flag are left to set.
    if (slideInPending || fadeInPending)
        for (auto* control : showingList)
        {
            control->setAlpha(1.0f);
            control->setVisible(true);
        }

    if (slideOutPending)
        layoutStep(0, sxeasing::backIn);

    animator.cancelAllAnimations(true);
}
