#include "DualCore.h"
#include "LayerManager.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxWorkerFailures.h"
#include <functional>
#include <memory>

namespace
{
    // One half on its own thread; joined without a time limit by the thread that started it,
    // because the halves write into images that are freed right after. What the half throws
    // is thrown again by the joining thread, where the render started.
    class HalfThread : public juce::Thread
    {
    public:
        HalfThread(const juce::String& name, std::function<void()> job) : juce::Thread(name), work(std::move(job)) {}
        void run() override { carrier.runKeeping(work); }
        void rethrowIfFailed() const { carrier.rethrowIfFailed(); }

    private:
        std::function<void()> work;
        workerFailures::Carrier carrier;
    };

    void copyRows(SxImageRgbaBytes& dst, int dstRow, const SxImageRgbaBytes& src, int srcRow, int rows)
    {
        if (rows <= 0)
            return;
        const size_t stride = (size_t) src.getLineStride();
        sx::copyRowsInBands(dst.getLinePointer(dstRow), stride, src.getLinePointer(srcRow), stride, rows, stride, src.width);
    }

    // A half's pixels, left uncleared: the working image's rows are copied over them at once.
    struct HalfBuffer
    {
        HalfBuffer(int w, int rows)
            : pixels(rows > 0 && w > 0 ? new uint8_t[(size_t) w * (size_t) rows * 4] : nullptr),
              image(w, rows, pixels.get())
        {
        }
        std::unique_ptr<uint8_t[]> pixels;
        SxImageRgbaBytes image;
    };
}

DualCoreSplit DualCoreSplit::of(int height, int overlapRows) noexcept
{
    DualCoreSplit split;
    split.half = height / 2;
    split.overlap = juce::jlimit(0, split.half, overlapRows);
    split.topRows = split.half + split.overlap;
    split.bottomFirst = split.half - split.overlap;
    return split;
}

DualCoreSplit DualCoreEffect::halvesOf(const RenderRequest& renderRequest, int height) const noexcept
{
    return DualCoreSplit::of(height, (int) ((float) getHalfOverlap() * renderRequest.scale));
}

void DualCoreEffect::renderEffect(RenderRequest& renderRequest)
{
    LayerManager::renderInTwoHalves(*this, renderRequest);
}

void DualCoreEffect::copyRenderInput(const RenderRequest& renderRequest)
{
    SxImageRgbaBytes* working = getWorkingImage();
    if (working != nullptr && renderRequest.input != nullptr && working != renderRequest.input)
        working->copyPixelsInRowBandsFrom(*renderRequest.input);
}

void LayerManager::renderInTwoHalves(DualCoreEffect& layer, RenderRequest& renderRequest)
{
    layer.Layer::renderEffect(renderRequest);
    layer.prepareHalves(renderRequest);

    SxImageRgbaBytes* working = layer.getWorkingImage();
    if (working == nullptr || working->isEmpty())
        return;

    const int w = working->width, h = working->height;
    const DualCoreSplit split = layer.halvesOf(renderRequest, h);
    const int bottomRows = h - split.bottomFirst;

    // A one-row image has an empty top half: the bottom half alone covers it.
    HalfBuffer topBuffer(w, split.topRows), bottomBuffer(w, bottomRows);
    SxImageRgbaBytes& top = topBuffer.image;
    SxImageRgbaBytes& bottom = bottomBuffer.image;
    copyRows(top, 0, *working, 0, split.topRows);
    copyRows(bottom, 0, *working, split.bottomFirst, bottomRows);
    const SxImageRgbaBytes topView(w, split.topRows, working->getLinePointer(0));
    const SxImageRgbaBytes bottomView(w, bottomRows, working->getLinePointer(split.bottomFirst));

    {
        HalfThread topThread("DualCoreEffectTopThread",
                             [&] { layer.renderTopHalf(renderRequest, &top, &topView); });
        HalfThread bottomThread("DualCoreEffectBottomThread",
                                [&] { layer.renderBottomHalf(renderRequest, &bottom, &bottomView); });
        if (split.topRows > 0)
            topThread.startThread();
        bottomThread.startThread();
        topThread.waitForThreadToExit(-1);
        bottomThread.waitForThreadToExit(-1);
        topThread.rethrowIfFailed();
        bottomThread.rethrowIfFailed();
    }

    // The bottom half wins in the overlap.
    copyRows(*working, 0, top, 0, split.topRows);
    copyRows(*working, split.half, bottom, split.overlap, h - split.half);
}
