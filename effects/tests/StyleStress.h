#pragma once
// What the render-while-editing stress tests share: a render thread that renders the style over
// and over while the test's own thread, the message thread, edits it the ways a user does.
// Built with CORVELLA_TSAN=ON the thread checker reports any access outside the style's lock.
#include "app/Layer.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace stress
{
    // Every component of that type in the tree, depth first.
    template <typename Type>
    std::vector<Type*> findAll(juce::Component& root)
    {
        std::vector<Type*> found;
        if (auto* match = dynamic_cast<Type*>(&root))
            found.push_back(match);
        for (auto* child : root.getChildren())
            for (auto* inner : findAll<Type>(*child))
                found.push_back(inner);
        return found;
    }

    class BackgroundRenders
    {
    public:
        // Starts rendering the style from a copy of the picture; preset-thumbnail renders paint
        // at the picture's own size. With a region, every other render is of that region alone,
        // as a stroke or a drag asks for, between whole ones.
        BackgroundRenders(Layer& style, const SxImageRgbaBytes& picture, bool presetThumbnail = false,
                          const SxRectF& region = {})
            : input(picture.clone()), alternateRegion(region),
              thread([this, &style, presetThumbnail] { renderUntilStopped(style, presetThumbnail); })
        {
        }
        ~BackgroundRenders() { stop(); }

        // Calls edit(step) from step 0 until at least minSteps steps have run and at least
        // minRenders renders have finished (never past 100000 steps), then stops the renders.
        void editWhileRendering(int minSteps, const std::function<void(int)>& edit, int minRenders = 20)
        {
            for (int step = 0; (step < minSteps || count() < minRenders) && step <= 100000; ++step)
                edit(step);
            stop();
        }

        int count() const { return renders.load(); }

        void stop()
        {
            running = false;
            if (thread.joinable())
                thread.join();
        }

    private:
        void renderUntilStopped(Layer& style, bool presetThumbnail)
        {
            RenderRequest request;
            request.input = request.base = input.get();
            request.scale = (float) std::max(input->width, input->height) / 1024.0f;
            request.presetThumbnail = presetThumbnail ? 1 : 0;
            for (int pass = 0; running.load(); ++pass)
            {
                // A region render recomposes what the last whole one left, as after a stroke.
                request.region = pass % 2 == 1 ? alternateRegion : SxRectF();
                if (request.region.isEmpty())
                    style.setNeedsRender(true);
                EXPECT_NE(style.getResult(request), nullptr);
                ++renders;
            }
        }

        SxHeldImage<SxImageRgbaBytes> input;
        SxRectF alternateRegion;
        std::atomic<bool> running { true };
        std::atomic<int> renders { 0 };
        std::thread thread;
    };
}
