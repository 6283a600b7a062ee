/*
 * Builds mouse events by hand and passes them straight to a canvas's handlers, so a gesture needs
 * no real device. The pointer keeps its press point, position and held keys between calls, so a
 * drag or release relies on the press before it.
 */
#pragma once
// What the placement-tool tests share: a pointer whose events carry modifier keys, placements
// made from centre, size and angle, and the message loop run for a while (the nudge timers).
#include "app/GenericAppDocument.h"
#include "foundation/SxPlacement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace placementtest
{
    // One pointer through the canvas's own handlers, with Shift or Ctrl held when asked.
    struct Pointer
    {
        explicit Pointer(GenericAppDocument& canvasToUse) : canvas(canvasToUse) {}

        juce::MouseEvent eventAt(juce::Point<float> at, bool dragged) const
        {
            const auto now = juce::Time::getCurrentTime();
            // The left button is added to the held keys for every event, hovering included. The
            // press time equals the event time and the click count stays 1, so no event reads as a
            // long press or double click.
            return { juce::Desktop::getInstance().getMainMouseSource(), at,
                     mods.withFlags(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &canvas,
                     const_cast<juce::Component*>(&origin), now, downAt, now, 1, dragged };
        }
        void down(float x, float y, juce::ModifierKeys held = {})
        {
            // The keys last until the next press, so drags and the release carry them too.
            mods = held;
            downAt = position = { x, y };
            moved = false;
            canvas.mouseDown(eventAt(position, false));
        }
        void drag(float x, float y)
        {
            position = { x, y };
            moved = true;
            canvas.mouseDrag(eventAt(position, true));
        }
        // A drag in equal steps, as a hand moves.
        void dragInSteps(float x, float y, int steps)
        {
            // Copied because each drag overwrites the position: from 10 to 50 in 4 steps gives 20,
            // 30, 40, 50.
            const auto from = position;
            for (int i = 1; i <= steps; ++i)
                drag(from.x + (x - from.x) * (float) i / (float) steps, from.y + (y - from.y) * (float) i / (float) steps);
        }
        void up() { canvas.mouseUp(eventAt(position, moved)); }
        void click(float x, float y, juce::ModifierKeys held = {})
        {
            down(x, y, held);
            up();
        }
        void move(float x, float y)
        {
            position = { x, y };
            canvas.mouseMove(eventAt(position, false));
        }

        GenericAppDocument& canvas;
        juce::Component origin;
        juce::Point<float> downAt, position;
        juce::ModifierKeys mods;
        bool moved = false;
    };

    inline const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    inline const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };

    template <typename T = SxPlacement>
    void place(T& t, float cx, float cy, float w, float h, double angle = 0.0, bool selected = false)
    {
        t.center = PathPoint(cx, cy, 1.0f);
        t.scale = PathPoint(w, h, 1.0f);
        t.orientation = angle;
        t.isSelected = selected;
        // Comes last, once centre, scale and angle are all set.
        t.updateCorners();
    }

    // Blocks the caller while timer callbacks are dispatched.
    inline void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    inline double angleDifference(double a, double b)
    {
        // Wraps to within half a turn, in radians: 3.1 against -3.1 gives about -0.083, not 6.2.
        return std::remainder(a - b, 2.0 * juce::MathConstants<double>::pi);
    }
}
