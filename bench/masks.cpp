// The selective mask's automatic selections (edges, focus) and the GrabCut refinement of the
// user's marks at the preview size the canvas is capped to and at a 12-megapixel photograph,
// and loading a mask of 10,000 stored outlines.
#include "BenchSupport.h"

#include <cmath>
#include "SxBrush.h"
#include "SxPropertySet.h"
#include "masks/SxAutoMaskSelection.h"
#include "masks/SxGrabCutRefine.h"
#include "masks/tests/MaskTestSupport.h"

namespace
{
    // A picture with the marks a user might paint on it, both w × h pixels. The runs share it, so
    // each benchmark writes its output to an image of its own.
    struct Scene
    {
        int width, height;
        SxHeldImage<SxImageRgbaBytes> photo;
        SxImageAlphaByte marks;

        Scene(int w, int h)
            : width(w), height(h), photo(masktest::subjectPicture(w, h, w * 0.5f, h * 0.5f, w * 0.26f, h * 0.24f)), marks(w, h)
        {
            SxBrush brush;
            // The brush grows with the picture: 25 pixels at 1500 wide, about 67 at 4000. The
            // floor of 9 takes over below a width of 540.
            brush.size = std::max(9.0f, (float) w / 60.0f);
            brush.softness = 0.05f;
            brush.opacity = 1.0f;
            brush.updateBrushImage();
            // Scribbles over the subject and a ring of "off" marks around it.
            for (const float scale : { 0.3f, 0.6f, 0.85f, -1.3f })
                for (int i = 0; i < 96; ++i)
                {
                    const double a = i * 2.0 * M_PI / 96.0;
                    const float s = std::abs(scale);
                    // The rings reuse the centre and the 0.26 and 0.24 factors given to
                    // subjectPicture. At 1500 × 1000 a scale of 0.6 gives radii of 234 and 144
                    // pixels, and 1.3 gives 507 and 312, still inside the picture.
                    const PathPoint p(w * 0.5f + (float) (s * w * 0.26f * std::cos(a)), h * 0.5f + (float) (s * h * 0.24f * std::sin(a)));
                    // The sign of the scale serves only to choose the mark: negative stamps 128
                    // for "off", positive stamps 255.
                    stampBrushValue(marks, p, scale < 0 ? 128 : 255, brush);
                }
        }
    };

    Scene& sceneOf(benchmark::State& state)
    {
        // Both scenes are built on the first call, whichever size is asked for, and before the
        // caller's timed loop. The peak memory reported for the preview size therefore includes
        // the larger scene too.
        static Scene preview(1500, 1000), full(4000, 3000);
        return state.range(0) != 0 ? full : preview;
    }

    // The mask function is a template argument, so any selection with this signature can be
    // registered without another benchmark body.
    template <void (*Mask)(const SxImageRgbaBytes*, SxImageAlphaByte*)>
    void automaticMask(benchmark::State& state)
    {
        Scene& scene = sceneOf(state);
        SxImageAlphaByte out(scene.width, scene.height);
        for (auto _ : state)
            Mask(scene.photo.get(), &out);
        bench::reportMegapixelsPerSecond(state, scene.width, scene.height);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void grabCutMarks(benchmark::State& state)
    {
        Scene& scene = sceneOf(state);
        SxImageAlphaByte result(scene.width, scene.height);
        for (auto _ : state)
        {
            // A fresh state each time: the wizard's first refinement after a new mark set.
            GrabCutState grabCut;
            // Made anew with the state, so no outline from the previous iteration is carried into
            // this one.
            std::vector<SxBezierCurve> curves;
            grabCutRefine(grabCut, *scene.photo, scene.marks, curves, result);
            benchmark::DoNotOptimize(curves.data());
        }
        bench::reportMegapixelsPerSecond(state, scene.width, scene.height);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // 10,000 traced outlines of 24 anchors each, as a busy mask stores them.
    void loadManyCurves(benchmark::State& state)
    {
        SelectMaskData data;
        for (int i = 0; i < 10000; ++i)
        {
            SxBezierCurve curve;
            curve.closed = true;
            for (int k = 0; k < 24; ++k)
            {
                // 24 steps of 0.26 radians end at 5.98, just short of a full turn; the closed flag
                // joins the last anchor to the first.
                const float a = (float) k * 0.26f;
                // Outlines sit on a 100 × 100 grid with cells of 40 × 30. Curve 1234 falls in
                // column 34, row 12, centred at (1360, 360); radii of 15 and 12 keep neighbours
                // apart.
                const PathPoint p((float) (i % 100) * 40 + 15 * std::cos(a), (float) (i / 100) * 30 + 12 * std::sin(a));
                curve.anchors.push_back(BezierAnchor(p, PathPoint(p.x - 1, p.y), PathPoint(p.x + 1, p.y)));
            }
            data.curves.push_back(std::move(curve));
        }
        SxPropertySet set;
        // Saving happens once, outside the timing. The load below must use the same key.
        data.saveToPropertySet(set, "SelectiveMaskData");

        for (auto _ : state)
        {
            SelectMaskData loaded;
            loaded.loadFromPropertySet(set, "SelectiveMaskData");
            benchmark::DoNotOptimize(loaded.curves.data());
        }
        // kIsRate only divides by time, so the iterations are multiplied in here: 20 loads in one
        // second give 200,000 curves/s.
        state.counters["curves/s"] = benchmark::Counter(10000.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

BENCHMARK(automaticMask<cannyEdgeMask>)->Name("CannyEdgeMask")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(automaticMask<focusMask>)->Name("FocusMask")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(grabCutMarks)->Name("GrabCutRefine")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(loadManyCurves)->Name("LoadTenThousandCurves")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
