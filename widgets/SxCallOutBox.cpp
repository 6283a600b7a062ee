/*
 * Places a bubble next to a target, keeps it there as its content changes size, and funnels the
 * ways of closing into dismiss. Placement runs from updatePosition, which stores the areas,
 * through placementsAround, which lists the candidate sides, to placeNearest, which picks one and
 * sets the bounds and arrow tip. One outline path, rebuilt whenever box, content or arrow changes,
 * serves both painting and hit testing. A hidden box reaches dismiss through the movement watcher,
 * and the dismissed flag stops that path from running twice.
 */
#include "SxCallOutBox.h"

#include "SxDocumentCanvas.h"
#include "SxMainComponentServices.h"

namespace
{
    // Posted to the box to hide it after the press that asked for it has been consumed.
    constexpr int hideCommandId = 0x53784342;
    constexpr float cornerSize = 9.0f;
    // The body's outline keeps this much space around the content.
    constexpr float contentGap = 4.5f;

    // Grey level 0.23, truncated.
    const juce::Colour bodyGrey { 58, 58, 58 };
}

SxCallOutBox::SxCallOutBox(juce::Component& contentComponent, juce::Rectangle<int> areaToPointTo,
                           juce::Component* parent, bool onlyBelowOrAbove)
    : juce::ComponentMovementWatcher(this), content(contentComponent), contentAlive(&contentComponent),
      verticalOnly(onlyBelowOrAbove)
{
    addAndMakeVisible(content);

    if (parent != nullptr)
    {
        // Joined to the parent hidden and shown only once placed, so it never appears at a wrong
        // spot.
        parent->addChildComponent(this);
        updatePosition(areaToPointTo, parent->getLocalBounds());
        setVisible(true);
    }
    else
    {
        // Without a parent the box must fit the usable area of the target's display; if no display
        // is found, the target area itself stands in.
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(areaToPointTo);
        updatePosition(areaToPointTo, display != nullptr ? display->userArea : areaToPointTo);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
    }
}

SxCallOutBox::~SxCallOutBox()
{
    // The content belongs to the owner; leave it detached rather than inside a dead box.
    if (auto* stillThere = contentAlive.getComponent())
        removeChildComponent(stillThere);
}

void SxCallOutBox::reposition()
{
    updatePosition(targetArea, availableArea);
}

void SxCallOutBox::updatePosition(juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn)
{
    // Both areas are stored before placing, because setting the bounds can re-enter this method:
    // resized moves the content, and childBoundsChanged then places the box again from the stored
    // areas.
    targetArea = areaToPointTo;
    availableArea = areaToFitIn;

    auto placements = placementsAround(targetArea);

    // Indexes 0 and 3 are below and above in the order placementsAround returns.
    if (verticalOnly)
        placements = { placements[0], placements[3] };

    placeNearest(placements);
}

// The reach is the distance from the target's edge to the box's centre, the span how far the
// centre may slide along that edge. Content of 150 by 150 makes a box of 190, so half is 95: with
// an arrow of 16 the reach is 95 - (20 - 16) = 91, which leaves 16 pixels between target and
// content, and the span is 95 - 40 = 55 either way. With an arrow of 0 the reach is 75 and the
// content touches the target's edge.
std::vector<SxCallOutBox::Placement> SxCallOutBox::placementsAround(juce::Rectangle<int> area) const
{
    const int hw = (content.getWidth() + 2 * borderSize) / 2;
    const int hh = (content.getHeight() + 2 * borderSize) / 2;
    const float reachX = (float) hw - ((float) borderSize - arrowSize);
    const float reachY = (float) hh - ((float) borderSize - arrowSize);
    const float spanX = (float) (hw - 2 * borderSize);
    const float spanY = (float) (hh - 2 * borderSize);

    const juce::Point<float> below((float) area.getCentreX(), (float) area.getBottom());
    const juce::Point<float> right((float) area.getRight(), (float) area.getCentreY());
    const juce::Point<float> left((float) area.getX(), (float) area.getCentreY());
    const juce::Point<float> above((float) area.getCentreX(), (float) area.getY());

    // Callers pick sides by index, so this order must not change without them.
    return { { below, { below.translated(-spanX, reachY), below.translated(spanX, reachY) } },
             { right, { right.translated(reachX, -spanY), right.translated(reachX, spanY) } },
             { left, { left.translated(-reachX, -spanY), left.translated(-reachX, spanY) } },
             { above, { above.translated(-spanX, -reachY), above.translated(spanX, -reachY) } } };
}

void SxCallOutBox::placeNearest(const std::vector<Placement>& placements)
{
    const int width = content.getWidth() + 2 * borderSize;
    const int height = content.getHeight() + 2 * borderSize;
    const int hw = width / 2, hh = height / 2;

    // Where the centre may lie with the whole box still inside: for a box of 190 in an area of
    // 1000 by 800 at the origin, x runs from 95 to 905 and y from 95 to 705.
    const auto centreArea = availableArea.reduced(hw, hh).toFloat();
    const auto targetCentre = juce::Point<float>((float) (targetArea.getX() + targetArea.getWidth() / 2),
                                                 (float) (targetArea.getY() + targetArea.getHeight() / 2));
    float nearest = 1.0e9f;
    auto position = getPosition();

    for (const auto& placement : placements)
    {
        const juce::Line<float> constrained(centreArea.getConstrainedPoint(placement.centreLine.getStart()),
                                            centreArea.getConstrainedPoint(placement.centreLine.getEnd()));
        // The centre settles as close to the target's middle as the clamped line allows. With room
        // on all sides the distance equals the reach, so content of 200 by 100 goes below (66)
        // rather than to the right (116).
        const auto centre = constrained.findNearestPointTo(targetCentre);
        float distance = centre.getDistanceFrom(placement.target);

        // A placement whose line misses the area entirely would hide the box's arrow.
        if (! centreArea.intersects(placement.centreLine))
            distance += 1000.0f;

        // The strict comparison keeps the earlier placement on a tie.
        if (distance < nearest)
        {
            nearest = distance;
            arrowTarget = placement.target;
            position = { (int) (centre.x - (float) hw), (int) (centre.y - (float) hh) };
        }
    }

    setBounds(position.x, position.y, width, height);
    // Needed even if the bounds stay the same, since no moved or resized call comes then, yet the
    // arrow's target may be new.
    refreshOutline();
}

void SxCallOutBox::setArrowSize(float newSize)
{
    arrowSize = newSize;
    refreshOutline();
}

void SxCallOutBox::refreshOutline()
{
    outline.clear();
    // The tip is kept in the parent's coordinates, so the box's position is subtracted to make it
    // local.
    outline.addBubble(content.getBounds().toFloat().expanded(contentGap, contentGap), getLocalBounds().toFloat(),
                      arrowTarget - getPosition().toFloat(), cornerSize, arrowSize * 0.7f);
    repaint();
}

void SxCallOutBox::paint(juce::Graphics& g)
{
    g.setColour(bodyGrey.withAlpha(fillOpacity));
    g.fillPath(outline);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(outline, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SxCallOutBox::resized()
{
    // Moving the content here may call childBoundsChanged; that settles, because the next pass
    // finds the content already in place.
    content.setTopLeftPosition(borderSize, borderSize);
    refreshOutline();
}

void SxCallOutBox::moved()
{
    // The target stays put while the box moves, so the arrow's local tip changes.
    refreshOutline();
}

void SxCallOutBox::childBoundsChanged(juce::Component*)
{
    // Content that grows from 150 to 200 needs a box of 240 instead of 190, and perhaps another
    // side.
    updatePosition(targetArea, availableArea);
}

bool SxCallOutBox::hitTest(int x, int y)
{
    // The margin around the bubble, apart from the arrow, does not count as part of the box.
    return outline.contains((float) x, (float) y);
}

bool SxCallOutBox::keyPressed(const juce::KeyPress& key)
{
    if (! key.isKeyCode(juce::KeyPress::escapeKey))
        return false;

    dismiss();
    return true;
}

bool SxCallOutBox::canModalEventBeSentToComponent(const juce::Component* target)
{
    if (! passThroughToDocument)
        return false;

    auto* services = getMainComponentServices();
    auto* canvas = services != nullptr ? services->getDocumentCanvas() : nullptr;
    // Only the canvas component itself matches, not its children.
    return canvas != nullptr && target == &canvas->getCanvasComponent();
}

void SxCallOutBox::inputAttemptWhenModal()
{
    // A press on the target would reach it (and open the box again) if the box left the modal
    // state now; hiding it later lets the toolkit swallow the press. Where the press landed,
    // not where the pointer is now: the two differ for input that the window system did not
    // move the pointer for.
    const auto press = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownPosition();

    // The press is turned from screen to local coordinates, then shifted by the box's position
    // into the parent's, in which the target area is stored.
    if (targetArea.contains(getLocalPoint(nullptr, press).roundToInt() + getPosition()))
        postCommandMessage(hideCommandId);
    else
        hideFromModalState();
}

void SxCallOutBox::handleCommandMessage(int commandId)
{
    juce::Component::handleCommandMessage(commandId);

    if (commandId == hideCommandId)
        hideFromModalState();
}

void SxCallOutBox::hideFromModalState()
{
    // Hiding reaches dismiss through the movement watcher.
    exitModalState(0);
    setVisible(false);
}

void SxCallOutBox::modalPressedOutside()
{
    dismiss();
}

void SxCallOutBox::componentVisibilityChanged()
{
    // isShowing is also false when a parent is hidden, so that closes the box too.
    if (! isShowing() && ! dismissed)
        dismiss();
}

void SxCallOutBox::dismiss()
{
    // Set first, because the hiding below calls componentVisibilityChanged, which would otherwise
    // call dismiss again.
    dismissed = true;
    auto* services = getMainComponentServices();

    // At quit the box stays visible and its listener is neither told nor forgotten.
    if (services != nullptr && services->isQuitRequested())
        return;

    if (services != nullptr)
        services->hideModalPanel(this);
    else
        exitModalState(0);

    setVisible(false);

    // The pointer is cleared before the call, so a listener that causes another dismiss is not
    // told again.
    if (auto* listener = std::exchange(closeListener, nullptr))
        listener->controlChanged(this);
}

SxHorizontalCallOutBox::SxHorizontalCallOutBox(juce::Component& contentComponent, juce::Rectangle<int> areaToPointTo,
                                               juce::Component* parent, bool onlyBelowOrAbove)
    : SxCallOutBox(contentComponent, areaToPointTo, parent, onlyBelowOrAbove)
{
    // While the base constructor runs, virtual calls reach the base updatePosition; only from here
    // does the override below apply. The vertical-only flag is not read by that override.
    reposition();
}

void SxHorizontalCallOutBox::updatePosition(juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn)
{
    targetArea = areaToPointTo;
    availableArea = areaToFitIn;

    const auto around = placementsAround(targetArea);
    // Index 1 is right and 2 is left; right comes first, so it wins when both fit equally well.
    placeNearest({ around[1], around[2] });
}
