/*
 * Reduces the regions of a labelled image to a limited set of real pixel colours.
 * computeStatistics checks its inputs, then walks the image twice in row bands: once for each
 * region's alpha-weighted mean in Lab, once for the pixel nearest that mean. group takes these
 * statistics, seeds one centre per populated partition, adds far-off centres up to the colour
 * count, refines them by repeated assignment and averaging, and gives each centre that has regions
 * the representative colour of one of them. Regions and centres meet only within the same
 * partition, and errors travel as text in the returned records.
 */
#include "RegionColorGrouping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <opencv2/imgproc.hpp>
#include "SxRowBands.h"

namespace RegionColorGrouping
{
    namespace
    {
        constexpr double largest = std::numeric_limits<double>::max();

        struct Lab { double L, a, b; };

        inline double distance2(double l1, double a1, double b1, double l2, double a2, double b2) noexcept
        {
            const double dl = l1 - l2, da = a1 - a2, db = b1 - b2;
            return dl * dl + da * da + db * db;
        }

        // 8-bit Lab from OpenCV stores a and b shifted up by 128, so a neutral grey's 128 becomes
        // 0 here.
        inline Lab labAt(const uint8_t* lab8, int x) noexcept
        {
            return { lab8[3 * x] * labLScale, lab8[3 * x + 1] - 128.0, lab8[3 * x + 2] - 128.0 };
        }

        bool validInputs(const cv::Mat& image, const cv::Mat& labels, int32_t regionCount, const std::vector<int32_t>& partitions)
        {
            if (image.empty() || image.dims != 2 || image.type() != CV_8UC4)
                return false;
            if (labels.empty() || labels.dims != 2 || labels.type() != CV_32SC1)
                return false;
            if (labels.cols > image.cols || labels.rows > image.rows)
                return false;
            if (regionCount < 0 || (size_t) regionCount > labels.total())
                return false;
            return partitions.empty() || partitions.size() == (size_t) regionCount;
        }

        // Region numbers are used as vector indices without further checks, so everything but -1,
        // meaning no region, must lie from 0 to below regionCount.
        bool labelsInRange(const cv::Mat& labels, int32_t regionCount)
        {
            for (int y = 0; y < labels.rows; ++y)
            {
                const int32_t* row = labels.ptr<int32_t>(y);
                for (int x = 0; x < labels.cols; ++x)
                    if (row[x] < -1 || row[x] >= regionCount)
                        return false;
            }
            return true;
        }

        // Few enough bands that per-band partial sums stay small, fixed by the image alone so the
        // sums are added in the same order on any number of threads.
        int statisticsBandRows(const cv::Mat& image)
        {
            // Rounds up, which caps the count at 32 bands: 1000 rows need at least 32 rows a band
            // and give at most 32 bands. Each band holds a record for every region, so more bands
            // cost memory.
            return std::max(sx::rowBandHeight(image.cols), (image.rows + 31) / 32);
        }

        // Finds the label for an image pixel when the labels are smaller, by mapping pixel
        // centres. It keeps a reference to the labels, which must outlive it.
        struct Sampler
        {
            std::vector<int> column;
            const cv::Mat& labels;
            int imageRows;

            Sampler(const cv::Mat& image, const cv::Mat& l) : column((size_t) image.cols), labels(l), imageRows(image.rows)
            {
                // Integer form of (j + 0.5) * labels.cols / image.cols. With 6 image columns and 3
                // label columns, j = 1 gives 9 / 12 = 0 and j = 2 gives 15 / 12 = 1. The result
                // stays below labels.cols, as 2j + 1 is less than twice the image width.
                for (int j = 0; j < image.cols; ++j)
                    column[(size_t) j] = (int) ((2 * (int64_t) j + 1) * labels.cols / (2 * (int64_t) image.cols));
            }
            const int32_t* labelRow(int d) const
            {
                return labels.ptr<int32_t>((int) ((2 * (int64_t) d + 1) * labels.rows / (2 * (int64_t) imageRows)));
            }
        };

        struct Sums { double weight = 0, L = 0, a = 0, b = 0; };
        // The distance starts at the largest double, so a region without a pixel in a band loses
        // every strict comparison when bands are combined.
        struct Best { double d = largest; uint8_t r = 0, g = 0, b = 0; Lab lab { 0, 0, 0 }; };

        // Calls visit(region, pixel, lab) for every pixel of rows [y0, y1) that takes part: a
        // region label ≥ 0 and alpha ≠ 0. Each row goes to Lab in a one-row temporary.
        template <typename Visit>
        void forEachTakingPart(const cv::Mat& image, const Sampler& sampler, int y0, int y1, Visit&& visit)
        {
            // One pair per call, so bands running together share no buffer while rows within a
            // band reuse it.
            cv::Mat rgb, lab;
            for (int y = y0; y < y1; ++y)
            {
                const uint8_t* px = image.ptr<uint8_t>(y);
                labRowOf(px, image.cols, rgb, lab);
                const uint8_t* lab8 = lab.ptr<uint8_t>(0);
                const int32_t* labelRow = sampler.labelRow(y);
                for (int x = 0; x < image.cols; ++x)
                {
                    const int32_t r = labelRow[sampler.column[(size_t) x]];
                    if (r >= 0 && px[4 * x + 3] != 0)
                        visit((size_t) r, px + 4 * x, labAt(lab8, x));
                }
            }
        }

        // Runs body(partial, y0, y1) on fixed bands, each with its own partial record per region.
        template <typename Partial, typename Body>
        std::vector<std::vector<Partial>> perBand(const cv::Mat& image, size_t regionCount, Body&& body)
        {
            const int bandRows = statisticsBandRows(image);
            std::vector<std::vector<Partial>> partial((size_t) ((image.rows + bandRows - 1) / bandRows));
            sx::forEachRowBand(image.rows, bandRows, [&](int y0, int y1) {
                // Needs bands to start at multiples of bandRows; each then has its own slot and no
                // locking is needed.
                std::vector<Partial>& own = partial[(size_t) (y0 / bandRows)];
                own.assign(regionCount, Partial());
                body(own, y0, y1);
            });
            return partial;
        }

        void accumulate(const cv::Mat& image, const Sampler& sampler, std::vector<RegionStats>& regions)
        {
            const auto partial = perBand<Sums>(image, regions.size(), [&](std::vector<Sums>& sums, int y0, int y1) {
                forEachTakingPart(image, sampler, y0, y1, [&](size_t r, const uint8_t* px, const Lab& c) {
                    // Alpha acts as the weight: 255 counts fully, 51 counts 0.2.
                    const double w = px[3] / 255.0;
                    Sums& s = sums[r];
                    s.weight += w;
                    s.L += c.L * w;
                    s.a += c.a * w;
                    s.b += c.b * w;
                });
            });
            // Added in band order after all bands end: floating-point sums depend on order, and
            // this keeps them repeatable.
            for (const std::vector<Sums>& sums : partial)
                for (size_t r = 0; r < sums.size(); ++r)
                {
                    regions[r].weight += sums[r].weight;
                    regions[r].meanL += sums[r].L;
                    regions[r].meanA += sums[r].a;
                    regions[r].meanB += sums[r].b;
                }
            // A region with no visible pixel has weight 0; dividing would give NaN, so its means
            // stay as they were.
            for (RegionStats& s : regions)
                if (s.weight > 0.0)
                {
                    s.meanL /= s.weight;
                    s.meanA /= s.weight;
                    s.meanB /= s.weight;
                }
        }

        // Needs the means from accumulate. The mean itself may match no pixel, so this picks one
        // that is really in the region, whatever its alpha above 0.
        void findRepresentatives(const cv::Mat& image, const Sampler& sampler, std::vector<RegionStats>& regions)
        {
            const auto partial = perBand<Best>(image, regions.size(), [&](std::vector<Best>& best, int y0, int y1) {
                forEachTakingPart(image, sampler, y0, y1, [&](size_t r, const uint8_t* px, const Lab& c) {
                    const RegionStats& s = regions[r];
                    const double d = distance2(c.L, c.a, c.b, s.meanL, s.meanA, s.meanB);
                    if (best[r].d > d)
                        best[r] = { d, px[0], px[1], px[2], c };
                });
            });
            // Bands in row order with a strict comparison keep the first pixel of equal distance.
            std::vector<double> bestD(regions.size(), largest);
            for (const std::vector<Best>& best : partial)
                for (size_t r = 0; r < best.size(); ++r)
                    if (bestD[r] > best[r].d)
                    {
                        bestD[r] = best[r].d;
                        RegionStats& s = regions[r];
                        s.repRed = best[r].r;
                        s.repGreen = best[r].g;
                        s.repBlue = best[r].b;
                        s.repL = best[r].lab.L;
                        s.repA = best[r].lab.a;
                        s.repB = best[r].lab.b;
                    }
        }

        // A NaN or infinity in any component carries into its sum of squares, so one test covers
        // three; values so large that their squares overflow are refused too.
        bool finiteStats(const RegionStats& s)
        {
            const double meanNorm = s.meanL * s.meanL + s.meanA * s.meanA + s.meanB * s.meanB;
            const double repNorm = s.repL * s.repL + s.repA * s.repA + s.repB * s.repB;
            return std::isfinite(s.weight) && s.weight >= 0.0 && std::isfinite(meanNorm) && std::isfinite(repNorm);
        }

        struct Centre { double L, a, b; int32_t partition; };

        double centreDistance(const Centre& c, const RegionStats& s)
        {
            return distance2(s.meanL, s.meanA, s.meanB, c.L, c.a, c.b);
        }

        // Farthest-point seeding: each round adds the mean of the region worst served by the
        // present centres. It ends at colorCount centres or when no region is far enough away, so
        // fewer may come out.
        void addFarthestCentres(const std::vector<RegionStats>& regions, std::vector<Centre>& centres, int32_t colorCount)
        {
            std::vector<double> minimum(regions.size(), largest);
            // Centres before this index are already counted in minimum, so each round compares
            // only the new ones.
            size_t seen = 0;
            while (true)
            {
                for (size_t r = 0; r < regions.size(); ++r)
                    for (size_t c = seen; c < centres.size(); ++c)
                        if (centres[c].partition == regions[r].partition)
                            minimum[r] = std::min(minimum[r], centreDistance(centres[c], regions[r]));
                seen = centres.size();
                if ((int32_t) centres.size() >= colorCount)
                    return;
                // The limit is squared, so a region within 0.001 of a centre gets none of its own.
                // A region just picked has distance 0 in the next round and cannot be picked
                // again.
                double best = 1e-6;
                int pick = -1;
                for (size_t r = 0; r < regions.size(); ++r)
                    if (regions[r].weight != 0.0 && minimum[r] > best)
                    {
                        best = minimum[r];
                        pick = (int) r;
                    }
                if (pick < 0)
                    return;
                const RegionStats& s = regions[(size_t) pick];
                centres.push_back({ s.meanL, s.meanA, s.meanB, s.partition });
            }
        }

        bool assignToCentres(const std::vector<RegionStats>& regions, const std::vector<Centre>& centres, std::vector<int>& assigned)
        {
            bool changed = false;
            for (size_t r = 0; r < regions.size(); ++r)
            {
                // Weightless regions keep -1, the mark for no centre.
                if (regions[r].weight == 0.0)
                    continue;
                int nearest = -1;
                double bestD = largest;
                for (size_t c = 0; c < centres.size(); ++c)
                {
                    if (centres[c].partition != regions[r].partition)
                        continue;
                    const double d = centreDistance(centres[c], regions[r]);
                    if (nearest < 0 || d < bestD)
                    {
                        bestD = d;
                        nearest = (int) c;
                    }
                }
                changed |= assigned[r] != nearest;
                assigned[r] = nearest;
            }
            return changed;
        }

        // Weighted k-means: assigns regions to centres, moves each centre to the weighted mean of
        // its regions, and repeats until nothing changes or twelve rounds have passed.
        void refine(const std::vector<RegionStats>& regions, std::vector<Centre>& centres, std::vector<int>& assigned)
        {
            for (int iteration = 0; iteration < 12; ++iteration)
            {
                if (!assignToCentres(regions, centres, assigned))
                    break;
                std::vector<Sums> sums(centres.size());
                for (size_t r = 0; r < regions.size(); ++r)
                    if (assigned[r] >= 0)
                    {
                        Sums& s = sums[(size_t) assigned[r]];
                        // Region means count by their weight: L 40 at weight 3 and L 60 at weight
                        // 1 give a centre at (120 + 60) / 4 = 45.
                        const double w = regions[r].weight;
                        s.weight += w;
                        s.L += regions[r].meanL * w;
                        s.a += regions[r].meanA * w;
                        s.b += regions[r].meanB * w;
                    }
                // A centre that lost all its regions stays where it is, which avoids dividing by
                // zero and lets it win regions back later.
                for (size_t c = 0; c < centres.size(); ++c)
                    if (sums[c].weight > 0.0)
                        centres[c] = { sums[c].L / sums[c].weight, sums[c].a / sums[c].weight, sums[c].b / sums[c].weight, centres[c].partition };
            }
            // The twelfth round moves the centres after assigning, so one more pass matches the
            // regions to their final positions; after an early stop it changes nothing.
            assignToCentres(regions, centres, assigned);
        }

        // A centre is an average and may be no colour of the image, so it takes the representative
        // pixel colour, among those of its member regions, that lies closest to it.
        void buildColours(const std::vector<RegionStats>& regions, const std::vector<Centre>& centres,
                          const std::vector<int>& assigned, Result& result)
        {
            std::vector<int> representative(centres.size(), -1);
            std::vector<double> bestD(centres.size(), largest);
            for (size_t r = 0; r < regions.size(); ++r)
            {
                const int c = assigned[r];
                if (c < 0)
                    continue;
                const double d = distance2(regions[r].repL, regions[r].repA, regions[r].repB, centres[(size_t) c].L, centres[(size_t) c].a, centres[(size_t) c].b);
                if (representative[(size_t) c] < 0 || d < bestD[(size_t) c])
                {
                    bestD[(size_t) c] = d;
                    representative[(size_t) c] = (int) r;
                }
            }
            // The partition is part of the key, so centres sharing an RGB value are merged inside
            // one partition but stay separate entries across two.
            std::map<std::pair<int32_t, uint32_t>, int> byKey;
            std::vector<int> centreColour(centres.size(), -1);
            for (size_t c = 0; c < centres.size(); ++c)
            {
                if (representative[c] < 0)
                    continue;
                const RegionStats& s = regions[(size_t) representative[c]];
                const uint32_t rgb = (uint32_t) s.repRed << 16 | (uint32_t) s.repGreen << 8 | s.repBlue;
                const auto key = std::make_pair(centres[c].partition, rgb);
                const auto found = byKey.find(key);
                if (found != byKey.end())
                {
                    centreColour[c] = found->second;
                    continue;
                }
                // Taken before the push, so it is the index of the entry about to be added;
                // colors, colorPartition and colorRegions grow together and share it.
                centreColour[c] = (int) result.colors.size();
                byKey.emplace(key, centreColour[c]);
                result.colors.push_back({ s.repRed, s.repGreen, s.repBlue });
                result.colorPartition.push_back(centres[c].partition);
                result.colorRegions.emplace_back();
            }
            for (size_t r = 0; r < regions.size(); ++r)
            {
                if (assigned[r] < 0 || centreColour[(size_t) assigned[r]] < 0)
                    continue;
                const int colour = centreColour[(size_t) assigned[r]];
                result.regionColor[r] = colour;
                result.colorRegions[(size_t) colour].push_back((int32_t) r);
            }
        }
    }

    void labRowOf(const uint8_t* rgba, int width, cv::Mat& rgb, cv::Mat& lab)
    {
        // Wraps the caller's row without copying. The cast only satisfies the cv::Mat constructor,
        // and cvtColor just reads its source.
        const cv::Mat row(1, width, CV_8UC4, const_cast<uint8_t*>(rgba));
        // Both output matrices are reallocated only when size or type changes, so a caller passing
        // the same pair for rows of one width allocates once.
        cv::cvtColor(row, rgb, cv::COLOR_RGBA2RGB);
        cv::cvtColor(rgb, lab, cv::COLOR_RGB2Lab);
    }

    Statistics computeStatistics(const cv::Mat& image, const cv::Mat& labels, int32_t regionCount,
                                 const std::vector<int32_t>& partitions)
    {
        Statistics statistics;
        if (!validInputs(image, labels, regionCount, partitions))
        {
            statistics.error = "Invalid source image, labels or partition count.";
            return statistics;
        }
        if (!labelsInRange(labels, regionCount))
        {
            statistics.error = "Region labels are outside the declared range.";
            return statistics;
        }
        statistics.regions.assign((size_t) regionCount, RegionStats());
        // With no partitions given, every region keeps the default one and they all compete for
        // the same centres.
        for (size_t r = 0; r < partitions.size(); ++r)
            statistics.regions[r].partition = partitions[r];
        const Sampler sampler(image, labels);
        accumulate(image, sampler, statistics.regions);
        findRepresentatives(image, sampler, statistics.regions);
        return statistics;
    }

    Result group(const Statistics& statistics, int32_t colorCount)
    {
        Result result;
        result.colorCount = colorCount;
        if (!statistics.error.empty())
        {
            result.error = statistics.error;
            return result;
        }
        if (colorCount < 1 || colorCount > 256)
        {
            result.error = "Color count must be between 1 and 256.";
            return result;
        }
        const std::vector<RegionStats>& regions = statistics.regions;
        result.regionColor.assign(regions.size(), -1);
        // An ordered map, so the seeds come out by rising partition number and the result is
        // repeatable.
        std::map<int32_t, size_t> heaviest;
        for (size_t r = 0; r < regions.size(); ++r)
        {
            if (!finiteStats(regions[r]))
            {
                result.error = "Region statistics must be finite with nonnegative weights.";
                return result;
            }
            if (regions[r].weight == 0.0)
                continue;
            const auto found = heaviest.find(regions[r].partition);
            if (found == heaviest.end())
                heaviest.emplace(regions[r].partition, r);
            else if (regions[r].weight > regions[found->second].weight)
                found->second = r;
        }
        // Each populated partition needs a centre of its own: three of them with a colour count of
        // 2 cannot be served.
        if ((size_t) colorCount < heaviest.size())
        {
            result.error = "Color count is smaller than the number of populated partitions.";
            return result;
        }
        std::vector<Centre> centres;
        for (const auto& [partition, r] : heaviest)
            centres.push_back({ regions[r].meanL, regions[r].meanA, regions[r].meanB, partition });
        addFarthestCentres(regions, centres, colorCount);
        std::vector<int> assigned(regions.size(), -1);
        // Seeding has fixed how many centres there are; refine only moves them, and buildColours
        // may still merge some.
        refine(regions, centres, assigned);
        buildColours(regions, centres, assigned, result);
        return result;
    }
}
