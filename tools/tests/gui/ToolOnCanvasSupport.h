#pragma once
// What the canvas-tool tests share: a main component that records the regions it is asked to
// render, a tool placed on a canvas that shows image pixels one to one, and point checks.
#include "app/GenericAppComponent.h"
#include "app/tests/ToolTestSupport.h"
#include "foundation/SxPathPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace tooltest
{
    struct RegionRecorder : GenericAppComponent
    {
        void renderRegion(const SxRectF& rect, int) override { regions.push_back(rect); }
        std::vector<SxRectF> regions;
    };

    // Selects the tool on the canvas, which shows image pixels one to one from its top-left corner.
    inline void selectOnOneToOneCanvas(SxTool& tool, RecordingCanvas& canvas)
    {
        canvas.zoom = 1.0f;
        canvas.offsetX = canvas.offsetY = 0.0f;
        tool.setView(&canvas);
        tool.setSelected(true);
        canvas.activeTool = &tool;
    }

    inline void expectAt(const PathPoint& p, float x, float y, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-4f) << what;
        EXPECT_NEAR(p.y, y, 1e-4f) << what;
    }
}
