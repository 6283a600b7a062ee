#include "SxMedianFilter.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRows.h"
#include "SxSmartPtr.h"
#include "SxTwoHalfWorkers.h"

// The threaded medians cut the image at c = h / 2 into a top image of rows 0 … c + r − 1 and a
// bottom image of rows c − r … h − 1, so that each output row has its r real neighbours across
// the cut, filter the top on a worker and the bottom here, and copy back rows 0 … c − 1 from
// the top and rows c … h − 1 from the bottom.

namespace
{
    // Filters its half in place on the worker thread; the half is borrowed from the caller.
    template <typename Image, void (*filter)(const Image&, Image&, int)>
    class MedianHalfThread : public SxHalfWorkerThread
    {
    public:
        MedianHalfThread(const char* name, Image& half_, int radius_)
            : SxHalfWorkerThread(name), half(half_), radius((float) radius_)
        {
        }
        ~MedianHalfThread() override { join(); }
        void run() override { filter(half, half, (int) radius); }

    private:
        Image& half;
        float radius;
    };

    template <typename Worker, typename Image>
    void medianFilterInHalves(Image& image, int radius, void (*filter)(const Image&, Image&, int), const char* name)
    {
        if (image.isEmpty())
            return;
        const int h = image.height, c = h / 2;
        // Each half must hold the whole window (the bottom half is never the shorter), else its
        // radius would be cut back differently from the whole image's; images that small are
        // filtered in one piece.
        const int fitted = medianFittedRadius(radius, image.width, h);
        if (c < fitted + 1)
            return filter(image, image, fitted);

        SxHeldImage<Image> top(copyImageRows(image, 0, c + fitted));
        SxHeldImage<Image> bottom(copyImageRows(image, c - fitted, h - c + fitted));
        {
            Worker worker(name, *top, fitted);
            worker.startOrRunHere();
            filter(*bottom, *bottom, fitted);
            worker.join(); // without a time limit: the worker still writes into top until it ends
        }
        pasteImageRows(image, *top, 0, 0);
        pasteImageRows(image, *bottom, fitted, c);
    }

    using MedianFilterColorThread = MedianHalfThread<SxImageRgbaBytes, medianFilterColor>;
    using MedianFilterAlphaThread = MedianHalfThread<SxImageAlphaByte, medianFilterAlpha>;
}

void medianFilterColorThreaded(SxImageRgbaBytes& image, int radius)
{
    medianFilterInHalves<MedianFilterColorThread>(image, radius, medianFilterColor, "MedianFilterColorThread");
}

void medianFilterAlphaThreaded(SxImageAlphaByte& image, int radius)
{
    medianFilterInHalves<MedianFilterAlphaThread>(image, radius, medianFilterAlpha, "MedianFilterAlphaThread");
}
