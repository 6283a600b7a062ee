#pragma once
#include "Layer.h"

// The rows each half covers, inclusive, for an image of the given height.
struct DualCoreSplit
{
    int half = 0;
    int overlap = 0;
    int topRows = 0;      // rows 0 … topRows − 1
    int bottomFirst = 0;  // rows bottomFirst … height − 1

    // The overlap is clamped to what each half can hold (never below 0, never past half).
    static DualCoreSplit of(int height, int overlapRows) noexcept;
};

// The base of effects that render an image as two overlapping halves on two threads. The
// overlap lets each half see enough of its neighbour that the seam does not show.
class DualCoreEffect : public Layer
{
public:
    // Calls the base part and then the stack's two-half render.
    void renderEffect(RenderRequest& renderRequest) override;

    // Each half renders from its source view (rows of the working image) into its destination.
    virtual void renderTopHalf(const RenderRequest& renderRequest, SxImageRgbaBytes* destination,
                               const SxImageRgbaBytes* source) = 0;
    virtual void renderBottomHalf(const RenderRequest& renderRequest, SxImageRgbaBytes* destination,
                                  const SxImageRgbaBytes* source) = 0;
    // Rows of overlap at render scale 1.
    virtual int getHalfOverlap() const { return 0; }
    virtual SxImageRgbaBytes* getWorkingImage() { return result; }
    // By default copies the request's input into the working image.
    virtual void prepareHalves(const RenderRequest& renderRequest) { copyRenderInput(renderRequest); }
    // The rows of each half for a working image of that height, at the request's scale.
    DualCoreSplit halvesOf(const RenderRequest& renderRequest, int height) const noexcept;

protected:
    void copyRenderInput(const RenderRequest& renderRequest);
};
