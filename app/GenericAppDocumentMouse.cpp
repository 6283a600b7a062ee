/*
 * Carries mouse events on the canvas to whoever should handle them. The six toolkit callbacks all
 * go through handleMouse, which first offers the event to an installed intercept; an intercepted
 * event goes no further. Otherwise the list of pressed pointers is updated, and then the selected
 * tool gets the event, provided there is a working image. Tools can read that list through
 * getActiveMouseEvents.
 */
#include "GenericAppDocument.h"

#include "SxTool.h"

#include <algorithm>

void GenericAppDocument::mouseMove(const juce::MouseEvent& event) { handleMouse(event, MouseAction::move); }
void GenericAppDocument::mouseEnter(const juce::MouseEvent& event) { handleMouse(event, MouseAction::enter); }
void GenericAppDocument::mouseExit(const juce::MouseEvent& event) { handleMouse(event, MouseAction::exit); }
void GenericAppDocument::mouseDown(const juce::MouseEvent& event) { handleMouse(event, MouseAction::down); }
void GenericAppDocument::mouseDrag(const juce::MouseEvent& event) { handleMouse(event, MouseAction::drag); }
void GenericAppDocument::mouseUp(const juce::MouseEvent& event) { handleMouse(event, MouseAction::up); }

void GenericAppDocument::handleMouse(const juce::MouseEvent& event, MouseAction action)
{
    if (interceptMouse(event, action))
        return;
    // Tracking comes before forwarding, so a tool that asks for the active events while handling a
    // press already finds that press, and on a release no longer finds the released pointer. It
    // also runs without a working image.
    trackPointer(event, action);
    if (workingImage != nullptr)
        forwardToTool(event, action);
}

bool GenericAppDocument::interceptMouse(const juce::MouseEvent& event, MouseAction action)
{
    auto* intercept = mouseInterceptCallback;
    if (intercept == nullptr)
        return false;

    switch (action)
    {
        case MouseAction::up: intercept->mouseUp(event); break;
        case MouseAction::move: intercept->mouseMove(event); break;
        case MouseAction::down: intercept->mouseDown(event); break;
        case MouseAction::drag: intercept->mouseDrag(event); break;
        case MouseAction::enter: intercept->mouseEnter(event); break;
        case MouseAction::exit: intercept->mouseExit(event); break;
    }
    // True even if the handler has just uninstalled the intercept, so the tool does not see the
    // event that ended it.
    return true;
}

// With sources 0 and 1 pressed, a drag of 1 replaces only the second entry and its release leaves
// 0. Moves, enters and exits change nothing.
void GenericAppDocument::trackPointer(const juce::MouseEvent& event, MouseAction action)
{
    const int source = pointerIdOf(event);
    const auto sameSource = [this, source](const juce::MouseEvent& e) { return pointerIdOf(e) == source; };

    if (action == MouseAction::down)
    {
        activePointers.push_back(event);
    }
    else if (action == MouseAction::drag)
    {
        // Events cannot be assigned: the new one goes in where the old one was.
        const auto found = std::find_if(activePointers.begin(), activePointers.end(), sameSource);
        if (found != activePointers.end())
        {
            // A list insert leaves the found iterator valid, so the old entry can be erased
            // afterwards and the order of presses is kept.
            activePointers.insert(found, event);
            activePointers.erase(found);
        }
    }
    else if (action == MouseAction::up)
    {
        // A lone entry goes whatever its source, so a lost press cannot keep a pointer down.
        if (activePointers.size() == 1)
            activePointers.clear();
        else
            activePointers.remove_if(sameSource);
    }
}

SxTool* GenericAppDocument::getSelectedTool() const
{
    // A tool that is set but not selected counts as no tool, for painting as well as for the
    // mouse.
    return activeTool != nullptr && activeTool->isSelected() ? activeTool : nullptr;
}

void GenericAppDocument::forwardToTool(const juce::MouseEvent& event, MouseAction action)
{
    auto* tool = getSelectedTool();
    if (tool == nullptr)
        return;

    tool->setView(this);
    switch (action)
    {
        case MouseAction::up: tool->viewMouseUp(event); break;
        case MouseAction::move: tool->viewMouseMove(event); break;
        case MouseAction::down: tool->viewMouseDown(event); break;
        case MouseAction::drag: tool->viewMouseDrag(event); break;
        case MouseAction::enter: tool->viewMouseEnter(event); break;
        case MouseAction::exit: tool->viewMouseExit(event); break;
    }
}

std::vector<juce::MouseEvent> GenericAppDocument::getActiveMouseEvents() const
{
    return { activePointers.begin(), activePointers.end() };
}
