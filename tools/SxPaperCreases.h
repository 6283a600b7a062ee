#pragma once
#include "SxCreaseData.h"

#include "foundation/SxImageTypes.h"
#include "foundation/SxSegment.h"
#include "imaging/SxFloatPlane.h"

#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Inclusive pixel columns and rows a crease worker may write.
struct SxCreaseBand
{
    float left = 0.0f, top = 0.0f, right = -1.0f, bottom = -1.0f;
};

// One band of the crease render: its own copies of the lines and their records, so the bands
// share nothing they change but their own rows of the planes. It runs as a task of the shared
// scheduler, joined by the caller.
class PaperCreaseThread
{
public:
    PaperCreaseThread(FloatPlane& heightPlane, FloatPlane* secondPlane, std::vector<SxSegment> segments,
                      std::vector<SxCreaseData> creases, const SxImageAlphaByte* texture, const SxCreaseBand& band);
    virtual ~PaperCreaseThread() = default;
    virtual void run();

    FloatPlane& heightPlane;
    FloatPlane* secondPlane;
    std::vector<SxSegment> segments;
    std::vector<SxCreaseData> creases;
    const SxImageAlphaByte* texture;
    SxCreaseBand band;
};

// Presses the creases of types 0, 1, 2 and 9 into the height plane (and the second plane,
// when given and of the same size), line i with record i, in row bands on all cores. The
// lists are the caller's to keep; texture (or none) roughens the soft creases.
void renderPaperCreases(FloatPlane& heightPlane, FloatPlane* secondPlane, const std::vector<SxSegment>& segments,
                        const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture);

// The creases inside the band only; extra lines or records without a partner are skipped.
void renderCreaseBand(FloatPlane& heightPlane, FloatPlane* secondPlane, const std::vector<SxSegment>& segments,
                      const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture,
                      const SxCreaseBand& band);

// One soft crease straight from the record: its width a share of the larger side, its depth
// the strength.
void renderCreaseStrip(const SxSegment& segment, FloatPlane& heightPlane, const SxCreaseData& crease,
                       const SxImageAlphaByte* texture);

// The fold-overs (type 3): each folds the paper on one side of its line, extended across the
// picture, over to the other side by fold amount × the width of that side. The folded flap is
// cleared from the picture, the fold mark image gets the mirrored picture in red where the flap
// lands, and the height plane a ridge along the fold. Pictures and plane of different sizes
// are refused (false) and left alone.
bool renderCreaseFolds(SxImageRgbaBytes& picture, SxImageRgbaBytes& foldMarks, FloatPlane& heightPlane,
                       const std::vector<SxSegment>& segments, const std::vector<SxCreaseData>& creases,
                       const SxImageAlphaByte* texture, float foldAmount);

// Replaces the segment by its line cut at the rectangle's edges (the ends keep their order
// along the line); false, and the segment unchanged, when the line misses the rectangle.
bool extendSegmentToRect(SxSegment& segment, const SxRectF& rect);

// Walks the segment from its first end in steps, moves each sample (clamped into the
// rectangle) to its nearest edge and returns the edge point farthest from its sample.
PathPoint findFarthestBorderPoint(const SxSegment& segment, const SxRectF& rect, float step);
