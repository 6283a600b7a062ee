#pragma once
#include "BrushAddon.h"
#include "PointListReplay.h"
#include "SxBrushLineTool.h"

#include "colour/strokes/SxStroke.h"

#include <memory>
#include <mutex>
#include <vector>

// Gives a layer a paint and an erase brush line tool and keeps what the user paints as strokes,
// each a point list with its brush settings, instead of a mask. The mask they stand for is a
// base state (empty, or filled) plus the paint and erase strokes in order; the host replays
// them into a mask of its own whenever it needs one, all of them or only what is new since its
// last replay, and the strokes follow the picture to full size for the final render.
//
// Threads: the GUI thread adds points and strokes while a render replays them; every list is
// touched under the add-on's lock, and a replay draws a copy taken under it.
class BrushPointListAddon : public SxBrushLineToolCallback, public AddonCallback
{
public:
    // What drawStrokes replays.
    enum ReplayMode
    {
        finishedOnly = 0,
        newPointsOfCurrent = 1,
        wholeCurrent = 2,
        finishedAndCurrent = 3
    };

    static constexpr float startBrushSize = 120.0f;
    // Shared by every point-list add-on and its panel form, not saved by this class.
    static inline float sharedBrushSize = startBrushSize;
    static inline float sharedBrushOpacity = 1.0f;
    static inline float sharedToolSoftness = 1.0f;

    BrushPointListAddon(Layer& owner, int initialMaskFilled);
    ~BrushPointListAddon() override;

    void strokeMoved(SxBrushLineTool* tool, const PathPoint& to, const PathPoint& from, SxBrush* brush,
                     bool eraseMode) override;
    void strokeFinished(SxBrushLineTool* tool, std::vector<PathPoint>& points) override;
    // The add-on has its own regions re-rendered as the stroke moves.
    bool shouldRenderStrokeRegion() override { return false; }

    // The points added to the current stroke since they were last taken.
    virtual std::vector<PathPoint> takePendingPoints();
    // Swaps the base state and turns every finished paint stroke into an erase stroke and back.
    virtual void invertMask();
    // Replays the strokes the mode names over what the mask holds; the host prepares the base.
    virtual void drawStrokes(SxImageAlphaByte* mask, int mode);
    // "[" and "]"; refused while a stroke is in progress.
    virtual bool keyPressed(int keyCode);

    bool controlChanged(juce::Component* control) override;
    void addTools(Layer* target) override;
    void loadProperties(const SxPropertySet&, const SaveOptions*) override {}
    void saveProperties(SxPropertySet&, const SaveOptions*) override {}
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    // Takes its tools off the canvas and out of the layer and deletes them.
    void deactivate() override;
    // The finished strokes scaled from the work image to the full one, and back afterwards.
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;

    // The base state of the mask: filled (255) or empty (0).
    bool isInitialMaskFilled() const;
    bool isStrokeInProgress() const;
    std::vector<SxStroke> getFinishedStrokes() const;
    // A mask the host keeps with the add-on; dropped with every new picture and around each
    // full-size render.
    void setMaskCache(std::unique_ptr<SxImageAlphaByte> mask);
    SxImageAlphaByte* getMaskCache() const;

    SxBrushLineTool* getBrushOnTool() const noexcept { return tools.on.getComponent(); }
    SxBrushLineTool* getBrushOffTool() const noexcept { return tools.off.getComponent(); }
    SxSlider* getOnSizeSlider() const noexcept { return tools.onSlider.getComponent(); }
    SxSlider* getOffSizeSlider() const noexcept { return tools.offSlider.getComponent(); }

    // Set by the host: a finished stroke asks the layer for a render.
    int renderOnStrokeFinished = 0;
    // Set by the host to hear every stroke step and finished stroke; not owned.
    SxBrushLineToolCallback* strokeListener = nullptr;

protected:
    // Forgets every finished stroke and sets the base state.
    void resetStrokes(bool filled);
    // Both tools take the shared size (and the sliders of the tools' panels).
    void applySharedSize();
    // The stroke a tool draws: colour 0, the shared opacity and size, erasing for the off tool.
    static void takeBrushSettings(SxStroke& stroke, const SxBrushLineTool* tool);

    brushaddon::ToolPair<SxBrushLineTool> tools;

private:
    void renderAround(const PathPoint& point) const;

    mutable std::mutex strokeLock;
    int initialMaskFilled;
    std::unique_ptr<SxImageAlphaByte> maskCache;
    bool strokeInProgress = false;
    std::vector<SxStroke> finishedStrokes;
    SxStroke currentStroke;
    // Between a full-size render's start that scaled the strokes and its end.
    pointlist::FullSizeScaling<SxStroke> fullSize;
    std::vector<PathPoint> pendingPoints;
};
