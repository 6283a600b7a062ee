#pragma once
// Canvas tool tests: a canvas that records the zooms it is asked for, and synthetic pointers
// from separate input sources, since X11 delivers no touches.
#include "GenericAppDocument.h"

#include "foundation/SxImageRgbaBytes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace tooltest
{
    // A canvas showing its own image, which remembers each zoomTo it receives. X11 has no
    // touches and gives every pointer source index 0, so it tells fingers apart by the
    // component each synthetic event says it came from.
    class RecordingCanvas : public GenericAppDocument
    {
    public:
        RecordingCanvas(int width, int height, int imageWidth, int imageHeight)
            : GenericAppDocument(false), image(new SxImageRgbaBytes(imageWidth, imageHeight))
        {
            image->fill(packed::make(255, 60, 90, 120));
            setSize(width, height);
            setImage(image.get());
        }

        void zoomTo(float scale, bool animate) override
        {
            requestedZooms.push_back(scale);
            GenericAppDocument::zoomTo(scale, animate);
        }

        int pointerIdOf(const juce::MouseEvent& event) const override
        {
            const auto found = fingerIds.find(event.originalComponent);
            return found != fingerIds.end() ? found->second : GenericAppDocument::pointerIdOf(event);
        }

        std::vector<float> requestedZooms;
        SxHeldImage<SxImageRgbaBytes> image;
        std::map<const juce::Component*, int> fingerIds;
    };

    // A pointer event on the target from `origin`: at `position`, pressed at `downAt`.
    inline juce::MouseEvent pointerEvent(juce::Component& target, juce::Component& origin, juce::Point<float> position,
                                         juce::Point<float> downAt, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &origin, now, downAt, now, 1, dragged };
    }

    // One pointer's life on the canvas, through the canvas's own handlers. A finger with an id
    // other than 0 needs a RecordingCanvas to be told apart from the mouse.
    struct Finger
    {
        explicit Finger(GenericAppDocument& canvasToUse, int id = 0) : canvas(canvasToUse)
        {
            if (auto* recording = dynamic_cast<RecordingCanvas*>(&canvas))
                recording->fingerIds[&origin] = id;
        }

        void down(float x, float y)
        {
            downAt = position = { x, y };
            moved = false;
            canvas.mouseDown(pointerEvent(canvas, origin, position, downAt, false));
        }
        void drag(float x, float y)
        {
            position = { x, y };
            moved = true;
            canvas.mouseDrag(pointerEvent(canvas, origin, position, downAt, true));
        }
        void up() { canvas.mouseUp(pointerEvent(canvas, origin, position, downAt, moved)); }

        GenericAppDocument& canvas;
        juce::Component origin;
        juce::Point<float> downAt, position;
        bool moved = false;
    };
}
