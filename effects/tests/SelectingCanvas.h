#pragma once
// The canvas's side of tool changes in tests without a window: which tool is current, the
// tools' selection kept as the main component keeps it, and the undo steps taken.
#include "app/LayerCallback.h"
#include "app/SxTool.h"

struct SelectingCanvas : LayerCallback
{
    void setActiveTool(SxTool* tool) override
    {
        if (active != nullptr && active != tool)
            active->setSelected(false);
        active = tool;
        if (tool != nullptr)
            tool->setSelected(true);
    }
    void saveUndoState() override { ++undoStates; }

    SxTool* active = nullptr;
    int undoStates = 0;
};
