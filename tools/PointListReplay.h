#pragma once
// What the point-list add-ons share: the strokes a replay of each mode draws, and the
// "Brushes" caption above their tool strips.
#include "BrushAddon.h"
#include "SxBrushLineTool.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPathPoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

class SxLayoutComponent;

namespace pointlist
{
    // The replay modes of drawStrokes.
    enum ReplayMode
    {
        finishedOnly = 0,
        newPointsOfCurrent = 1,
        wholeCurrent = 2,
        finishedAndCurrent = 3
    };

    // A copy of the strokes the mode replays: the finished ones, the current stroke's points
    // not yet taken, or the whole current stroke. Modes 1 and 2 take the pending points. The
    // caller holds the lock that guards the lists.
    template <typename Stroke>
    std::vector<Stroke> strokesToReplay(int mode, const std::vector<Stroke>& finished, const Stroke& current,
                                        bool inProgress, std::vector<PathPoint>& pending)
    {
        std::vector<Stroke> replay;
        if (mode == finishedOnly || mode == finishedAndCurrent)
            replay = finished;
        if (mode == newPointsOfCurrent && inProgress)
        {
            Stroke fresh = current;
            fresh.points.clearQuick();
            fresh.points.addArray(pending.data(), (int) pending.size());
            replay.push_back(std::move(fresh));
        }
        if ((mode == wholeCurrent || mode == finishedAndCurrent) && inProgress)
            replay.push_back(current);
        if (mode == newPointsOfCurrent || mode == wholeCurrent)
            pending.clear();
        return replay;
    }

    // The finished strokes scaled from the work picture to the full one for a save, and the
    // user's own back afterwards. The caller holds the lock that guards the lists.
    template <typename Stroke>
    struct FullSizeScaling
    {
        void begin(std::vector<Stroke>& finished, const SxImageRgbaBytes* work, const SxImageRgbaBytes* full)
        {
            if (work == nullptr || full == nullptr || work->width <= 0 || work->height <= 0)
                return;
            saved = finished;
            scaled = true;
            const PathPoint fullSize { (float) full->width, (float) full->height, 1.0f };
            const PathPoint workSize { (float) work->width, (float) work->height, 1.0f };
            for (auto& stroke : finished)
                stroke.remapCoordinates(fullSize, workSize);
        }

        void end(std::vector<Stroke>& finished)
        {
            // Without a scaled render to undo the strokes are the user's own: nothing to restore.
            if (std::exchange(scaled, false))
                finished = std::exchange(saved, {});
        }

        std::vector<Stroke> saved;
        bool scaled = false;
    };

    struct LineToolLooks
    {
        const char* onIcon;
        const char* onTooltip;
        const char* offTooltip;
        float softness;
    };

    // The paint ("brushOnTool") and erase ("brushOffTool", "icon_Mtab_brush_restore") line
    // tools, once, reporting strokes and selections to their owners.
    void makeLineTools(brushaddon::ToolPair<SxBrushLineTool>& tools, SxBrushLineToolCallback* lineOwner,
                       SxToolCallback* selectionOwner, const LineToolLooks& looks);

    // The "Brushes" caption; the tool strip added next overlaps its row.
    void addToolsCaption(SxLayoutComponent& panel);
}
