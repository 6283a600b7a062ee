/*
 * Recolours an RGBA image in one of two ways: by connected colour regions from a simplification
 * step, or by a coarse cube of quantised RGB colours. Both paths run the same chain: check the
 * input, clone it, reuse or build an analysis, reuse or build a grouping, map the group colours,
 * then blend the clone in place over parallel row bands. Analyses are held by shared pointer, so a
 * result passed back as previous spares the costly steps when only colour options change. The
 * grouping depends on the analysis and is settled after it. Pixels with zero alpha are neither
 * analysed by the cube path nor painted by either path.
 */
#include "StylizedRenderer.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include "SxRowBands.h"

namespace StylizedRenderer
{
    namespace
    {
        // Five bits are kept of each of three channels, which gives 32768 cells; tables indexed by
        // cubeCell must have this size.
        constexpr int cubeCells = 32 * 32 * 32;

        // Byte-wise RGBA is required because the loops below step through rows four bytes at a
        // time.
        bool validImage(const cv::Mat& image) { return !image.empty() && image.dims == 2 && image.type() == CV_8UC4; }
        // An empty mask is valid and means full coverage; its size need not match the image, since
        // sampling rescales it.
        bool validMask(const cv::Mat& mask) { return mask.empty() || (mask.dims == 2 && mask.type() == CV_8UC1); }
        // Requests outside 8 to 65 are clamped, so 3 gives 8 and 100 gives 65.
        int colourCountOf(const Options& o) { return std::max(8, std::min((int) o.colorCount, 65)); }

        // Dropping the low three bits puts eight neighbouring levels in one step. The pixel (200,
        // 100, 50) becomes (25, 12, 6) and lands in cell 25 * 1024 + 12 * 32 + 6 = 25990; white
        // gives the last cell, 32767.
        inline int cubeCell(const uint8_t* px) { return (px[0] >> 3) * 1024 + (px[1] >> 3) * 32 + (px[2] >> 3); }

        // Moves each colour byte the fraction t of the way to the target, rounding to the nearest
        // level: 100 towards 200 at t = 0.25 gives 125. The alpha byte is left as it was.
        inline void blendTowards(uint8_t* px, const RgbTriple& colour, float t)
        {
            px[0] = cv::saturate_cast<uint8_t>(std::nearbyint(px[0] + ((float) colour.red - px[0]) * t));
            px[1] = cv::saturate_cast<uint8_t>(std::nearbyint(px[1] + ((float) colour.green - px[1]) * t));
            px[2] = cv::saturate_cast<uint8_t>(std::nearbyint(px[2] + ((float) colour.blue - px[2]) * t));
        }

        // The caller's mask sampled bilinearly at a source pixel, in 0..1.
        struct MaskSampler
        {
            // Held by reference, so the mask must outlive the sampler.
            const cv::Mat& mask;
            std::vector<SampleCoord> columns;

            MaskSampler(const cv::Mat& m, int sourceWidth) : mask(m)
            {
                // Column coordinates are the same for every row and are worked out once. For an
                // empty mask the table stays empty, which is why at() must return before it
                // indexes columns.
                if (!mask.empty())
                    for (int x = 0; x < sourceWidth; ++x)
                        columns.push_back(mapSampleCoord(x, mask.cols, sourceWidth));
            }
            // The row coordinate comes from the caller, which computes it once per row; x is a
            // source column within the width given to the constructor.
            float at(const SampleCoord& row, int x) const
            {
                if (mask.empty())
                    return 1.0f;
                const SampleCoord& c = columns[(size_t) x];
                const uint8_t* lo = mask.ptr<uint8_t>(row.lower);
                const uint8_t* hi = mask.ptr<uint8_t>(row.upper);
                // Interpolates along the lower and upper mask rows first, then between them; the
                // final division brings bytes to 0..1.
                const float top = lo[c.lower] + (lo[c.upper] - lo[c.lower]) * c.fraction;
                const float bottom = hi[c.lower] + (hi[c.upper] - hi[c.lower]) * c.fraction;
                return (top * (1.0f - row.fraction) + bottom * row.fraction) / 255.0f;
            }
        };

        // Decides whether an earlier region analysis can serve this call. The match rests on the
        // kind of analysis, the resolution mode and the source size; colour options play no part,
        // so changing them keeps the analysis.
        bool analysisFits(const Output* previous, const Options& options, const cv::Mat& image)
        {
            if (previous == nullptr || previous->analysis == nullptr || !previous->analysis->isRegionAnalysis)
                return false;
            const Analysis& a = *previous->analysis;
            if (a.fullResolution != options.fullResolution || a.sourceSize != image.size())
                return false;
            // At full resolution the label map must also have one label per source pixel.
            return !options.fullResolution || a.simplification.labels.size() == image.size();
        }

        std::shared_ptr<const RegionColorGrouping::Result> groupingFor(const Output* previous, const std::shared_ptr<Analysis>& analysis, int n)
        {
            // Region numbers in a grouping have meaning only for the analysis it was made from, so
            // the pointers must be identical, not merely the contents alike. A different colour
            // count also forces a new grouping.
            if (previous != nullptr && previous->analysis == analysis && previous->grouping != nullptr && previous->grouping->colorCount == n)
                return previous->grouping;
            return std::make_shared<const RegionColorGrouping::Result>(RegionColorGrouping::group(analysis->statistics, n));
        }

        // Expects out to hold the untouched source pixels: each one is read for the region lookup
        // and then overwritten. Bands write separate rows and share the other data read-only.
        void paintRegions(cv::Mat& out, const cv::Mat& mask, const Options& options, const Simplification& s,
                          const RegionColorGrouping::Result& grouping, const RegionColors& colours)
        {
            const int width = out.cols, height = out.rows;
            const bool scaled = s.workImage.size() != out.size();
            std::vector<SampleCoord> columns((size_t) width);
            for (int x = 0; x < width; ++x)
                columns[(size_t) x] = mapSampleCoord(x, s.workImage.cols, width);
            const MaskSampler maskAt(mask, width);
            sx::forEachRowBandOf(height, width, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                {
                    const SampleCoord row = mapSampleCoord(y, s.workImage.rows, height);
                    // With no mask the height of 1 merely keeps the coordinate mapping valid; the
                    // sampler ignores the row then.
                    const SampleCoord maskRow = mapSampleCoord(y, mask.empty() ? 1 : mask.rows, height);
                    uint8_t* px = out.ptr<uint8_t>(y);
                    for (int x = 0; x < width; ++x, px += 4)
                    {
                        if (px[3] == 0)
                            continue;
                        const float f = maskAt.at(maskRow, x);
                        // The mask value is rounded back to a byte and split at 128, so f = 0.5
                        // gives 127.5, rounds to 128 and counts as class 1. Without a mask f is 1,
                        // so every pixel is class 1.
                        const int cls = cv::saturate_cast<uint8_t>(std::nearbyint(f * 255.0f)) >= 128 ? 1 : 0;
                        const int region = s.lookupRegion(px, columns[(size_t) x], row, scaled, cls);
                        // A pixel with no region, or whose region has no group colour, keeps its
                        // source colour.
                        if (region < 0 || grouping.regionColor[(size_t) region] < 0)
                            continue;
                        // The mask picks the class in any case, but weakens the blend only when
                        // maskScalesAmount is set.
                        blendTowards(px, colours.colors[(size_t) region], colours.amount * (options.maskScalesAmount ? f : 1.0f));
                    }
                }
            });
        }

        // Cells the analysis never saw take the grouping colour nearest to the first pixel (in
        // row order) that falls in them, found before painting so bands share one answer.
        void resolveMissingCells(const cv::Mat& image, const RegionColorGrouping::Result& grouping, std::vector<int32_t>& cells)
        {
            const int bandRows = std::max(sx::rowBandHeight(image.cols), (image.rows + 31) / 32);
            // The band height is at least a 32nd of the rows, rounded up, so there are at most 32
            // bands and as many tables of met cells.
            const int bands = (image.rows + bandRows - 1) / bandRows;
            std::vector<std::vector<std::pair<int, cv::Vec3f>>> firsts((size_t) bands);
            sx::forEachRowBand(image.rows, bandRows, [&](int y0, int y1) {
                std::vector<uint8_t> met(cubeCells, 0);
                // Each band fills its own list, chosen by its first row, so no locking is needed.
                auto& found = firsts[(size_t) (y0 / bandRows)];
                for (int y = y0; y < y1; ++y)
                {
                    const uint8_t* px = image.ptr<uint8_t>(y);
                    for (int x = 0; x < image.cols; ++x, px += 4)
                    {
                        const int cell = cubeCell(px);
                        // The shared cells are only read during the parallel pass and are changed
                        // after it; met limits a band to one entry per cell.
                        if (px[3] == 0 || cells[(size_t) cell] != -1 || met[(size_t) cell] != 0)
                            continue;
                        met[(size_t) cell] = 1;
                        cv::Mat rgb, lab;
                        RegionColorGrouping::labRowOf(px, 1, rgb, lab);
                        const cv::Vec3b c = lab.at<cv::Vec3b>(0, 0);
                        // OpenCV's 8-bit Lab stores a and b with an offset of 128, removed here so
                        // that distances are taken in real Lab units.
                        found.emplace_back(cell, cv::Vec3f((float) (c[0] * RegionColorGrouping::labLScale), c[1] - 128.0f, c[2] - 128.0f));
                    }
                }
            });
            cv::Mat groupRgb(1, (int) grouping.colors.size(), CV_8UC3), groupLab8;
            for (size_t i = 0; i < grouping.colors.size(); ++i)
                groupRgb.at<cv::Vec3b>(0, (int) i) = { grouping.colors[i].red, grouping.colors[i].green, grouping.colors[i].blue };
            // The group colours go through the same 8-bit conversion as the pixels, so both sides
            // of the comparison carry the same rounding.
            cv::cvtColor(groupRgb, groupLab8, cv::COLOR_RGB2Lab);
            std::vector<cv::Vec3f> groupLab;
            for (int i = 0; i < groupLab8.cols; ++i)
            {
                const cv::Vec3b c = groupLab8.at<cv::Vec3b>(0, i);
                groupLab.emplace_back((float) (c[0] * RegionColorGrouping::labLScale), c[1] - 128.0f, c[2] - 128.0f);
            }
            // Walking the bands from top to bottom lets the earliest pixel decide a cell, whatever
            // order the threads finished in.
            for (const auto& band : firsts)
                for (const auto& [cell, lab] : band)
                    if (cells[(size_t) cell] == -1)
                    {
                        // Cells hold record numbers, not group numbers, so the chosen colour is
                        // stored through its first member record. A colour without members leaves
                        // the cell at -1 and its pixels unpainted.
                        const std::vector<int32_t>& members = grouping.colorRegions[(size_t) nearestLabColor(lab, groupLab)];
                        cells[(size_t) cell] = members.empty() ? -1 : members.front();
                    }
        }

        // One band's share of the cube analysis: index leads from a cell to its position in
        // records, or is -1 while the cell is unseen, and records grow in order of first
        // appearance.
        struct CubeBand
        {
            std::vector<int32_t> index;
            std::vector<RegionColorGrouping::RegionStats> records;
        };
    }

    Output::Output(Output&& o) noexcept
        : image(std::move(o.image)), analysis(std::move(o.analysis)), labels(std::move(o.labels)), regionCount(o.regionCount),
          regionColors(std::move(o.regionColors)), regionIsForeground(std::move(o.regionIsForeground)),
          grouping(std::move(o.grouping)), error(std::move(o.error))
    {
        // A moved-from string has an unspecified value, so it is cleared to keep the source from
        // reporting a stale error.
        o.error.clear();
    }

    Output& Output::operator=(Output&& o) noexcept
    {
        image = std::move(o.image);
        analysis = std::move(o.analysis);
        labels = std::move(o.labels);
        regionCount = o.regionCount;
        regionColors = std::move(o.regionColors);
        regionIsForeground = std::move(o.regionIsForeground);
        grouping = std::move(o.grouping);
        error = std::move(o.error);
        o.error.clear();
        return *this;
    }

    // Runs without a mask or an earlier result, so each call does the whole analysis anew.
    Output render(const cv::Mat& image, float simplification, float edgePreservation, int colorCount, float amount, int paletteMode)
    {
        Options options;
        options.simplification = simplification;
        options.edgePreservation = edgePreservation;
        options.colorCount = colorCount;
        options.amount = amount;
        options.paletteMode = paletteMode;
        return renderWithOptions(image, cv::Mat(), options, nullptr);
    }

    Output renderWithOptions(const cv::Mat& image, const cv::Mat& mask, const Options& options, const Output* previous)
    {
        Output out;
        // Unsuitable input gives an empty image with no error text, so callers must check the
        // image as well as the error.
        if (!validImage(image) || !validMask(mask))
            return out;
        if (!options.useRegions)
            return renderColorCube(image, mask, options, previous);
        out.image = image.clone();
        const int n = colourCountOf(options);
        if (analysisFits(previous, options, image))
            out.analysis = previous->analysis;
        else
        {
            auto analysis = std::make_shared<Analysis>();
            analysis->fullResolution = options.fullResolution;
            analysis->sourceSize = image.size();
            // The mask takes part in the segmentation itself, not just in the later blend.
            analysis->simplification = simplifyRegions(image, mask, { options.simplification, options.edgePreservation, options.fullResolution });
            if (!analysis->simplification.error.empty())
            {
                out.error = analysis->simplification.error;
                // A failure is reported with an empty image, so the unpainted copy can't pass for
                // a result.
                out.image.release();
                return out;
            }
            const Simplification& s = analysis->simplification;
            analysis->statistics = RegionColorGrouping::computeStatistics(image, s.labels, (int32_t) s.regions.size(), {});
            out.analysis = std::move(analysis);
        }
        const Simplification& s = out.analysis->simplification;
        // Copying a cv::Mat shares its pixels; the clone keeps changes to the output's labels out
        // of the shared analysis.
        out.labels = s.labels.clone();
        out.regionCount = (int32_t) s.regions.size();
        out.grouping = groupingFor(previous, out.analysis, n);
        if (!out.grouping->error.empty())
        {
            // The analysis stays in the output here, so a later call can still reuse it.
            out.error = out.grouping->error;
            out.image.release();
            return out;
        }
        // Without regions there is nothing to paint, and the result is a plain copy of the source.
        if (s.regions.empty())
            return out;
        const RegionColors colours = mapRegionColors(options, out.regionCount, *out.grouping);
        out.regionColors = colours.colors;
        for (const Region& r : s.regions)
            out.regionIsForeground.push_back(r.foreground == 1 ? 1 : 0);
        paintRegions(out.image, mask, options, s, *out.grouping, colours);
        return out;
    }

    // Builds one record per occupied cube cell: bands gather alpha-weighted Lab sums in parallel,
    // a serial merge adds them up, and a last pass turns the sums into means. The caller must pass
    // a valid RGBA image, as it is not checked here.
    std::shared_ptr<Analysis> analyzeColorCube(const cv::Mat& image)
    {
        auto analysis = std::make_shared<Analysis>();
        analysis->isRegionAnalysis = false;
        analysis->sourceSize = image.size();
        analysis->cubeIndex.assign(cubeCells, -1);
        // A few tall bands, fixed by the image alone: each keeps a whole cube, and merging them
        // in row order gives the records in the order a single row-major scan would.
        const int bandRows = std::max(64, (image.rows + 15) / 16);
        // Bands are at least 64 rows high and at most 16 in number: 1000 rows give 16 bands of 64
        // rows, the last one shorter, and 2000 rows give 16 bands of 125.
        const int bands = (image.rows + bandRows - 1) / bandRows;
        std::vector<CubeBand> partial((size_t) bands);
        sx::forEachRowBand(image.rows, bandRows, [&](int y0, int y1) {
            CubeBand& band = partial[(size_t) (y0 / bandRows)];
            band.index.assign(cubeCells, -1);
            cv::Mat rgb, lab;
            for (int y = y0; y < y1; ++y)
            {
                const uint8_t* px = image.ptr<uint8_t>(y);
                RegionColorGrouping::labRowOf(px, image.cols, rgb, lab);
                const uint8_t* lab8 = lab.ptr<uint8_t>(0);
                for (int x = 0; x < image.cols; ++x)
                {
                    const uint8_t* p = px + 4 * x;
                    if (p[3] == 0)
                        continue;
                    // 0.39215687 is 100 / 255, which maps the stored L byte to 0..100; a and b
                    // lose their offset of 128.
                    const float L = lab8[3 * x] * 0.39215687f, a = lab8[3 * x + 1] - 128.0f, b = lab8[3 * x + 2] - 128.0f;
                    int32_t& slot = band.index[(size_t) cubeCell(p)];
                    // The first pixel in a cell supplies its representative colour; later ones
                    // change only the sums.
                    if (slot < 0)
                    {
                        slot = (int32_t) band.records.size();
                        RegionColorGrouping::RegionStats s;
                        s.repRed = p[0];
                        s.repGreen = p[1];
                        s.repBlue = p[2];
                        s.repL = L;
                        s.repA = a;
                        s.repB = b;
                        band.records.push_back(s);
                    }
                    RegionColorGrouping::RegionStats& s = band.records[(size_t) slot];
                    // Faint pixels count for less: an alpha of 51 adds a weight of 0.2.
                    const double w = p[3] / 255.0;
                    s.weight += w;
                    s.meanL += L * w;
                    s.meanA += a * w;
                    s.meanB += b * w;
                }
            }
        });
        std::vector<RegionColorGrouping::RegionStats>& records = analysis->statistics.regions;
        // Records are numbered by first appearance: walk each band's records in its own order.
        for (const CubeBand& band : partial)
        {
            std::vector<int> cellOf(band.records.size());
            // Inverts the band's index, since a record doesn't store which cell it belongs to.
            for (int cell = 0; cell < cubeCells; ++cell)
                if (band.index[(size_t) cell] >= 0)
                    cellOf[(size_t) band.index[(size_t) cell]] = cell;
            for (size_t i = 0; i < band.records.size(); ++i)
            {
                int32_t& slot = analysis->cubeIndex[(size_t) cellOf[i]];
                const RegionColorGrouping::RegionStats& s = band.records[i];
                // The topmost band that met the cell provides the record and its representative
                // colour; bands below add only weight and sums.
                if (slot < 0)
                {
                    slot = (int32_t) records.size();
                    records.push_back(s);
                    continue;
                }
                RegionColorGrouping::RegionStats& t = records[(size_t) slot];
                t.weight += s.weight;
                t.meanL += s.meanL;
                t.meanA += s.meanA;
                t.meanB += s.meanB;
            }
        }
        // The division waits until all bands are merged, as averaging band means would ignore
        // their different weights. Each record was opened by a pixel with non-zero alpha, so the
        // weight isn't zero.
        for (RegionColorGrouping::RegionStats& s : records)
        {
            s.meanL /= s.weight;
            s.meanA /= s.weight;
            s.meanB /= s.weight;
        }
        return analysis;
    }

    // Colours pixels by cube cell alone, with no notion of connected areas, so labels, regionCount
    // and the per-region lists of the output keep their defaults.
    Output renderColorCube(const cv::Mat& image, const cv::Mat& mask, const Options& options, const Output* previous)
    {
        Output out;
        if (!validImage(image) || !validMask(mask))
            return out;
        out.image = image.clone();
        // Any earlier cube analysis is accepted, even one from an image of another size, because
        // cells it lacks are filled in below.
        if (previous != nullptr && previous->analysis != nullptr && !previous->analysis->isRegionAnalysis)
            out.analysis = previous->analysis;
        else
            out.analysis = analyzeColorCube(image);
        out.grouping = groupingFor(previous, out.analysis, colourCountOf(options));
        if (!out.grouping->error.empty())
        {
            out.error = out.grouping->error;
            out.image.release();
            return out;
        }
        if (out.grouping->colors.empty())
            return out;
        const RegionColorGrouping::Result& grouping = *out.grouping;
        const RegionColors colours = mapRegionColors(options, (int) out.analysis->statistics.regions.size(), grouping);
        // Works on a copy, because the analysis may be shared with earlier outputs and must not
        // take on this image's extra cells.
        std::vector<int32_t> cells = out.analysis->cubeIndex;
        // Must run before painting, while out.image still holds the source colours.
        resolveMissingCells(out.image, grouping, cells);
        const int width = out.image.cols, height = out.image.rows;
        const MaskSampler maskAt(mask, width);
        const bool scaleByMask = !mask.empty() && options.maskScalesAmount;
        sx::forEachRowBandOf(height, width, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
            {
                const SampleCoord maskRow = mapSampleCoord(y, mask.empty() ? 1 : mask.rows, height);
                uint8_t* px = out.image.ptr<uint8_t>(y);
                for (int x = 0; x < width; ++x, px += 4)
                {
                    // The cell is found from the source colour, before the blend below overwrites
                    // it.
                    const int32_t record = px[3] == 0 ? -1 : cells[(size_t) cubeCell(px)];
                    if (record < 0)
                        continue;
                    blendTowards(px, colours.colors[(size_t) record], colours.amount * (scaleByMask ? maskAt.at(maskRow, x) : 1.0f));
                }
            }
        });
        return out;
    }
}
