/*
 * Turns an RGBA image into a small set of flat colour regions. simplifyRegions runs the stages in
 * a fixed order: build a working image, fill its transparent parts, smooth it, derive one Lab
 * palette per mask class, label connected areas of equal palette index, merge the small ones and
 * spread the labels over the gaps. Foreground and background stay apart through all of it.
 * lookupRegion later reads that result to find the region for a single pixel. Several stages
 * address a whole matrix from its first row pointer, so those matrices must be continuous.
 */
#include "StylizedRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <opencv2/imgproc.hpp>
#include "SxRowBands.h"

namespace StylizedRenderer
{
    namespace
    {
        const char* const badInput = "Region simplification requires an RGBA image and an optional byte mask.";

        inline float distance2(const cv::Vec3f& p, const cv::Vec3f& q) noexcept
        {
            const float d0 = p[0] - q[0], d1 = p[1] - q[1], d2 = p[2] - q[2];
            return d0 * d0 + d1 * d1 + d2 * d2;
        }

        inline cv::Vec3f labOf(const uint8_t* lab8) noexcept
        {
            return { (float) (lab8[0] * RegionColorGrouping::labLScale), lab8[1] - 128.0f, lab8[2] - 128.0f };
        }

        // Walks a breadth-first queue of pixel indices over the 4-neighbours (left, right, up,
        // down); visit(from, to) decides whether `to` joins.
        template <typename Visit>
        void floodFrom(std::vector<int>& queue, size_t start, int width, int height, Visit&& visit)
        {
            // The queue grows during the loop, hence the index instead of an iterator. visit must
            // mark a pixel when it accepts it, or the same pixel would be queued again and again.
            // Afterwards the queue lists every pixel reached, which labelColorRegions uses as the
            // member list.
            for (size_t head = start; head < queue.size(); ++head)
            {
                const int p = queue[head], x = p % width, y = p / width;
                // The x tests stop a step from the end of one row to the start of the next, since
                // p + 1 alone would wrap around.
                const int next[4] = { x > 0 ? p - 1 : -1, x + 1 < width ? p + 1 : -1, y > 0 ? p - width : -1, y + 1 < height ? p + width : -1 };
                for (int q : next)
                    if (q >= 0 && visit(p, q))
                        queue.push_back(q);
            }
        }

        void reduceInto(const cv::Mat& image, cv::Mat& work, cv::Mat& coverage)
        {
            const int rows = image.rows, cols = image.cols;
            // The longer side is brought down to 1024 and smaller images are not enlarged. A 4000
            // x 3000 image gets s = 0.256 and becomes 1024 x 768.
            const double s = std::min(1024.0 / std::max(rows, cols), 1.0);
            const int width = std::max(1, (int) std::lround(cols * s)), height = std::max(1, (int) std::lround(rows * s));
            work = cv::Mat::zeros(height, width, CV_8UC3);
            coverage = cv::Mat::zeros(height, width, CV_8UC1);
            sx::forEachRowBandOf(height, width, [&](int i0, int i1) {
                for (int i = i0; i < i1; ++i)
                {
                    // Each box ends where the next begins, so every source row counts exactly
                    // once. With 3000 rows reduced to 768, row 1 averages source rows 3 to 6. The
                    // 64-bit product avoids overflow on large images.
                    const int r0 = (int) ((int64_t) i * rows / height), r1 = (int) ((int64_t) (i + 1) * rows / height);
                    uint8_t* out = work.ptr<uint8_t>(i);
                    uint8_t* cover = coverage.ptr<uint8_t>(i);
                    for (int j = 0; j < width; ++j)
                    {
                        const int c0 = (int) ((int64_t) j * cols / width), c1 = (int) ((int64_t) (j + 1) * cols / width);
                        double sa = 0, sr = 0, sg = 0, sb = 0;
                        for (int r = r0; r < r1; ++r)
                        {
                            const uint8_t* px = image.ptr<uint8_t>(r);
                            for (int c = c0; c < c1; ++c)
                            {
                                // Weighting by alpha keeps the hidden colour of transparent pixels
                                // out of the average: an opaque red beside a fully transparent
                                // green stays pure red.
                                const int a = px[4 * c + 3];
                                sa += a;
                                sr += a * px[4 * c];
                                sg += a * px[4 * c + 1];
                                sb += a * px[4 * c + 2];
                            }
                        }
                        // A box without any opacity keeps colour 0 and coverage 0. This also
                        // avoids dividing by zero.
                        if (sa <= 0)
                            continue;
                        out[3 * j] = cv::saturate_cast<uint8_t>(std::nearbyint(sr / sa));
                        out[3 * j + 1] = cv::saturate_cast<uint8_t>(std::nearbyint(sg / sa));
                        out[3 * j + 2] = cv::saturate_cast<uint8_t>(std::nearbyint(sb / sa));
                        cover[j] = 255;
                    }
                }
            });
        }

        void prepareWorkingImage(const cv::Mat& image, bool fullResolution, cv::Mat& work, cv::Mat& coverage)
        {
            if (!fullResolution)
                return reduceInto(image, work, coverage);
            cv::cvtColor(image, work, cv::COLOR_RGBA2RGB);
            cv::Mat alpha, clear;
            cv::extractChannel(image, alpha, 3);
            cv::compare(alpha, 0, clear, cv::CMP_EQ);
            // Fully transparent pixels are blacked out so that their stored colour cannot matter,
            // as in the reduced path. Any alpha above 0 counts as covered.
            work.setTo(cv::Scalar::all(0), clear);
            cv::bitwise_not(clear, coverage);
        }

        cv::Mat quantise(const cv::Mat& lab8, const cv::Mat& coverage, const cv::Mat& mask,
                         const std::vector<cv::Vec3f>& foreground, const std::vector<cv::Vec3f>& background)
        {
            cv::Mat quantised(lab8.size(), CV_32SC1, cv::Scalar(-1));
            const int foregroundCount = (int) foreground.size();
            sx::forEachRowBandOf(lab8.rows, lab8.cols, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                {
                    const uint8_t* lab = lab8.ptr<uint8_t>(y);
                    const uint8_t* cover = coverage.ptr<uint8_t>(y);
                    const uint8_t* m = mask.empty() ? nullptr : mask.ptr<uint8_t>(y);
                    int32_t* out = quantised.ptr<int32_t>(y);
                    for (int x = 0; x < lab8.cols; ++x)
                    {
                        if (cover[x] == 0)
                            continue;
                        const cv::Vec3f c = labOf(lab + 3 * x);
                        // Background indices start after the foreground ones, so a foreground and
                        // a background pixel can't hold the same number. The flood fill in
                        // labelColorRegions relies on this to stop at the mask border. Uncovered
                        // pixels keep -1.
                        out[x] = m == nullptr || m[x] >= 128 ? nearestLabColor(c, foreground) : foregroundCount + nearestLabColor(c, background);
                    }
                }
            });
            return quantised;
        }

        void bilateral(const cv::Mat& work, float e, float h, cv::Mat& filtered)
        {
            const FilterSettings f = filterSettingsFor(e, h);
            cv::bilateralFilter(work, filtered, f.diameter, f.sigmaColour, f.sigmaSpace, cv::BORDER_REPLICATE);
            if (f.passes == 2)
            {
                // The filter can't run in place, so the second pass needs its own output matrix.
                cv::Mat again;
                cv::bilateralFilter(filtered, again, f.diameter, f.sigmaColour, f.sigmaSpace, cv::BORDER_REPLICATE);
                filtered = again;
            }
        }

        int findSet(std::vector<int>& parent, int r)
        {
            int root = r;
            while (parent[(size_t) root] != root)
                root = parent[(size_t) root];
            // Points every node on the path straight at the root. With 5 -> 3 -> 1, a call for 5
            // leaves both 5 and 3 pointing at 1, so later lookups are short.
            while (parent[(size_t) r] != root)
            {
                const int next = parent[(size_t) r];
                parent[(size_t) r] = root;
                r = next;
            }
            return root;
        }

        // A negative to means that no neighbour has qualified yet.
        struct Target { int to = -1; float distance = 0.0f; };

        void considerMove(int a, int b, const std::vector<Region>& regions, int limit, std::vector<Target>& best)
        {
            const Region& ra = regions[(size_t) a];
            const Region& rb = regions[(size_t) b];
            // Only regions below the limit move, and only within their own class, so a merged set
            // never mixes foreground and background.
            if (ra.pixelCount >= limit || ra.foreground != rb.foreground)
                return;
            // A region may join only a larger one, or an equal one with a lower index. Of regions
            // 4 and 7 with 5 pixels each, 7 can join 4 but not the reverse. This strict order
            // rules out cycles, which would make findSet loop forever.
            if (!(rb.pixelCount > ra.pixelCount || (rb.pixelCount == ra.pixelCount && b < a)))
                return;
            const float dl = ra.L - rb.L, da = ra.a - rb.a, db = ra.b - rb.b;
            const float d = dl * dl + da * da + db * db;
            Target& t = best[(size_t) a];
            if (t.to < 0 || d < t.distance)
                t = { b, d };
        }
    }

    float clampUnitOr(float value, float fallback)
    {
        // NaN and infinities take the fallback, while finite values outside the range are clamped
        // to the nearer end.
        if (!std::isfinite(value))
            return fallback;
        return std::clamp(value, 0.0f, 1.0f);
    }

    FilterSettings filterSettingsFor(float e, float h)
    {
        FilterSettings f;
        // The cast truncates towards zero, so the diameter is odd and grows in steps: 3 for e = 0,
        // 5 for e = 0.5 and 9 for e = 1. Both inputs are expected in 0 to 1.
        f.diameter = 3 - 2 * (int) (-3.0f * e);
        // A higher h narrows the colour range being blended, which keeps edges crisper. With e =
        // 0.5 and h = 0.7 the sigma is 0.65 * 30 + 12 = 31.5.
        f.sigmaColour = (1.0 - 0.5 * (double) h) * 60.0 * (double) e + 12.0;
        f.sigmaSpace = 5.0 * (double) e + 1.0;
        f.passes = e > 0.6f ? 2 : 1;
        return f;
    }

    SampleCoord mapSampleCoord(int index, int sourceSize, int destSize)
    {
        SampleCoord c;
        // Maps pixel centres to pixel centres, hence the half-pixel shifts. For 2 source and 4
        // destination pixels, index 1 lands at 0.25, with lower 0, upper 1 and fraction 0.25.
        // Index 0 lands at -0.25 and is clamped to 0. The indices are only usable for a sourceSize
        // of at least 1.
        const float position = ((float) index + 0.5f) * (float) sourceSize / (float) std::max(1, destSize) - 0.5f;
        c.position = std::clamp(position, 0.0f, (float) std::max(0, sourceSize - 1));
        c.lower = (int) c.position;
        c.upper = std::min(c.lower + 1, sourceSize - 1);
        c.nearest = std::min(sourceSize - 1, (int) (c.position + 0.5f));
        c.fraction = c.position - (float) c.lower;
        return c;
    }

    void fillUncoveredPixels(cv::Mat& workImage, const cv::Mat& coverage)
    {
        const int width = workImage.cols, height = workImage.rows;
        cv::Mat visited = coverage.clone();
        uint8_t* seen = visited.ptr<uint8_t>(0);
        cv::Vec3b* px = workImage.ptr<cv::Vec3b>(0);
        std::vector<int> queue;
        // All covered pixels start in the queue together, so each gap pixel takes the colour of a
        // covered pixel the fewest steps away. Without this the black gaps would bleed into the
        // edges during smoothing. Marks go into a copy, so coverage still tells real pixels from
        // filled ones.
        for (int p = 0; p < width * height; ++p)
            if (seen[p] != 0)
                queue.push_back(p);
        floodFrom(queue, 0, width, height, [&](int from, int to) {
            if (seen[to] != 0)
                return false;
            seen[to] = 255;
            px[to] = px[from];
            return true;
        });
    }

    std::vector<cv::Vec3f> extractLabPalette(const cv::Mat& lab8, const cv::Mat& mask, int maxColors)
    {
        const int total = lab8.rows * lab8.cols;
        // Thins the samples to a grid of about 4096 points. For 1024 x 768 the stride is
        // ceil(13.86) = 14, which gives 55 x 73 = 4015 samples before masking.
        const int stride = std::max(1, (int) std::ceil(std::sqrt((double) total / 4096.0)));
        std::vector<cv::Vec3f> samples;
        int darkest = -1, brightest = -1;
        for (int i = 0; i < lab8.rows; ++i)
        {
            const uint8_t* lab = lab8.ptr<uint8_t>(i);
            const uint8_t* m = mask.ptr<uint8_t>(i);
            for (int j = 0; j < lab8.cols; ++j)
            {
                if (m[j] == 0)
                    continue;
                const int p = i * lab8.cols + j;
                if (darkest < 0 || lab[3 * j] < lab8.ptr<uint8_t>(0)[3 * darkest])
                    darkest = p;
                if (brightest < 0 || lab[3 * j] > lab8.ptr<uint8_t>(0)[3 * brightest])
                    brightest = p;
                if (i % stride == stride / 2 && j % stride == stride / 2 && samples.size() < 4096)
                    samples.push_back(labOf(lab + 3 * j));
            }
        }
        // No pixel belongs to this mask, so there is no palette.
        if (darkest < 0)
            return {};
        // The darkest and brightest pixels are added even if the grid missed them. They keep
        // extreme tones represented and ensure that a tiny class has samples at all.
        samples.push_back(labOf(lab8.ptr<uint8_t>(0) + 3 * darkest));
        samples.push_back(labOf(lab8.ptr<uint8_t>(0) + 3 * brightest));

        cv::Vec3f mean(0, 0, 0);
        for (const cv::Vec3f& s : samples)
            mean += s;
        std::vector<cv::Vec3f> palette { mean / (float) samples.size() };
        const size_t wanted = (size_t) std::max(1, std::min(maxColors, 64));
        std::vector<int> nearest(samples.size());
        std::vector<float> nearestD(samples.size());
        // Each sample's nearest centre only changes against the newly added centre.
        for (size_t s = 0; s < samples.size(); ++s)
            nearestD[s] = distance2(samples[s], palette[0]);
        // Farthest-point seeding: starting from the mean, each new centre is the sample worst
        // served so far. It uses no random numbers, so the palette is repeatable.
        while (palette.size() < wanted)
        {
            size_t far = 0;
            for (size_t s = 1; s < samples.size(); ++s)
                if (nearestD[s] > nearestD[far])
                    far = s;
            // Distances are squared, so this stops once every sample lies within 1 Lab unit of a
            // centre. A flat image thus ends up with a single colour.
            if (nearestD[far] < 1.0f)
                break;
            palette.push_back(samples[far]);
            for (size_t s = 0; s < samples.size(); ++s)
            {
                const float d = distance2(samples[s], palette.back());
                if (d < nearestD[s])
                    nearestD[s] = d;
            }
        }
        // Refines the seeds with at most 8 rounds of k-means, ending early when the summed squared
        // shift of the centres is negligible.
        for (int iteration = 0; iteration < 8; ++iteration)
        {
            std::vector<cv::Vec3d> sums(palette.size(), cv::Vec3d(0, 0, 0));
            std::vector<int> counts(palette.size(), 0);
            for (size_t s = 0; s < samples.size(); ++s)
            {
                const int c = nearestLabColor(samples[s], palette);
                sums[(size_t) c] += cv::Vec3d(samples[s][0], samples[s][1], samples[s][2]);
                ++counts[(size_t) c];
            }
            float movement = 0.0f;
            for (size_t c = 0; c < palette.size(); ++c)
            {
                // A centre that attracted no samples stays where it is, which also avoids a
                // division by zero.
                if (counts[c] == 0)
                    continue;
                const cv::Vec3f moved((float) (sums[c][0] / counts[c]), (float) (sums[c][1] / counts[c]), (float) (sums[c][2] / counts[c]));
                movement += distance2(moved, palette[c]);
                palette[c] = moved;
            }
            if (movement < 0.01f)
                break;
        }
        return palette;
    }

    int nearestLabColor(const cv::Vec3f& lab, const std::vector<cv::Vec3f>& palette)
    {
        int best = 0;
        float bestD = 0.0f;
        for (size_t i = 0; i < palette.size(); ++i)
        {
            const float d = distance2(lab, palette[i]);
            // The strict comparison gives ties to the lowest index. An empty palette yields 0, so
            // callers must make sure that entry exists before using it.
            if (i == 0 || d < bestD)
            {
                bestD = d;
                best = (int) i;
            }
        }
        return best;
    }

    void labelColorRegions(const cv::Mat& quantised, const cv::Mat& lab8, const cv::Mat& workImage,
                           const cv::Mat& mask, cv::Mat& labels, std::vector<Region>& regions)
    {
        const int width = quantised.cols, height = quantised.rows;
        const int32_t* q = quantised.ptr<int32_t>(0);
        int32_t* label = labels.ptr<int32_t>(0);
        const uint8_t* lab = lab8.ptr<uint8_t>(0);
        const uint8_t* rgb = workImage.ptr<uint8_t>(0);
        std::vector<int> queue;
        for (int p = 0; p < width * height; ++p)
        {
            // Needs labels filled with -1 on entry. Each unlabelled covered pixel starts a new
            // region, and its number is its index in regions, so both must be filled in step.
            if (q[p] < 0 || label[p] != -1)
                continue;
            const int n = (int) regions.size();
            queue.assign(1, p);
            label[p] = n;
            floodFrom(queue, 0, width, height, [&](int, int to) {
                if (label[to] != -1 || q[to] != q[p])
                    return false;
                label[to] = n;
                return true;
            });
            double sl = 0, sa = 0, sb = 0, sy = 0;
            for (int member : queue)
            {
                const cv::Vec3f c = labOf(lab + 3 * member);
                sl += c[0];
                sa += c[1];
                sb += c[2];
                // Luma comes from the unsmoothed working image, whereas L, a and b come from the
                // smoothed one.
                sy += 0.299 * rgb[3 * member] + 0.587 * rgb[3 * member + 1] + 0.114 * rgb[3 * member + 2];
            }
            Region region;
            region.pixelCount = (int32_t) queue.size();
            // The first pixel speaks for the whole region, because quantise gives the two classes
            // separate index ranges.
            region.foreground = mask.empty() || mask.ptr<uint8_t>(0)[p] >= 128 ? 1 : 0;
            const double count = (double) queue.size();
            region.L = (float) (sl / count);
            region.a = (float) (sa / count);
            region.b = (float) (sb / count);
            region.luma = (float) (sy / count);
            regions.push_back(region);
        }
    }

    std::vector<Region> absorbSmallRegions(cv::Mat& labels, const std::vector<Region>& regions, float e, float h)
    {
        const int width = labels.cols, height = labels.rows;
        const float n = (float) (width * height);
        // The size limit grows with the image area and the square of e. For 1024 x 768 and e = 0.5
        // it is 2 + 20 = 22 pixels; for e = 0 it is 2, so only single pixels can be absorbed.
        const int limit = 2 - (int) (n * (-110.0f * e * e) * (1.0f / 1048576.0f));
        std::vector<Target> best(regions.size());
        int32_t* label = labels.ptr<int32_t>(0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int p = y * width + x;
                // Looking right and down meets each adjacent pair once; both directions of the
                // move are then tried.
                const int neighbours[2] = { x + 1 < width ? p + 1 : -1, y + 1 < height ? p + width : -1 };
                for (int q : neighbours)
                {
                    if (q < 0 || label[p] < 0 || label[q] < 0 || label[p] == label[q])
                        continue;
                    considerMove(label[p], label[q], regions, limit, best);
                    considerMove(label[q], label[p], regions, limit, best);
                }
            }
        // Squared to match the stored distances. It shrinks from 55 units at h = 0 to 12 at h = 1,
        // but at exactly h = 0 the test below ignores it and any colour may merge.
        const float colourLimit = (55.0f - 43.0f * h) * (55.0f - 43.0f * h);
        std::vector<int> parent((size_t) regions.size());
        std::iota(parent.begin(), parent.end(), 0);
        for (size_t r = 0; r < regions.size(); ++r)
            if (best[r].to >= 0 && (h == 0.0f || best[r].distance < colourLimit))
                parent[r] = best[r].to;
        std::vector<int> newIndex(regions.size(), -1);
        std::vector<int> setOf(regions.size());
        std::vector<Region> merged;
        std::vector<cv::Vec4d> sums;
        for (size_t r = 0; r < regions.size(); ++r)
        {
            const int root = findSet(parent, (int) r);
            // Sets are numbered in the order of their lowest member, met first in this scan.
            if (newIndex[(size_t) root] < 0)
            {
                newIndex[(size_t) root] = (int) merged.size();
                Region fresh;
                fresh.pixelCount = 0;
                fresh.foreground = regions[r].foreground;
                merged.push_back(fresh);
                sums.emplace_back(0, 0, 0, 0);
            }
            const int m = newIndex[(size_t) root];
            setOf[r] = m;
            const Region& src = regions[r];
            merged[(size_t) m].pixelCount += src.pixelCount;
            // Weighted by pixel count to get the true mean of the union: 10 pixels at L 50 and 30
            // at L 70 give 65.
            sums[(size_t) m] += cv::Vec4d(src.L, src.a, src.b, src.luma) * (double) src.pixelCount;
        }
        for (size_t m = 0; m < merged.size(); ++m)
        {
            const double count = std::max(1, merged[m].pixelCount);
            merged[m].L = (float) (sums[m][0] / count);
            merged[m].a = (float) (sums[m][1] / count);
            merged[m].b = (float) (sums[m][2] / count);
            merged[m].luma = (float) (sums[m][3] / count);
        }
        // Labels must follow the new numbering, since the old numbers no longer index the returned
        // list. Uncovered pixels stay at -1.
        for (int p = 0; p < width * height; ++p)
            if (label[p] >= 0)
                label[p] = setOf[(size_t) label[p]];
        return merged;
    }

    cv::Mat spreadClassLabels(const cv::Mat& labels, const std::vector<Region>& regions, int cls)
    {
        const int width = labels.cols, height = labels.rows;
        cv::Mat spread(labels.size(), CV_32SC1, cv::Scalar(-1));
        const int32_t* label = labels.ptr<int32_t>(0);
        int32_t* out = spread.ptr<int32_t>(0);
        std::vector<int> queue;
        for (int p = 0; p < width * height; ++p)
            if (label[p] >= 0 && regions[(size_t) label[p]].foreground == cls)
            {
                out[p] = label[p];
                queue.push_back(p);
            }
        // An empty matrix tells lookupRegion that this class has no region anywhere. Otherwise
        // every pixel ends up with a label of the class.
        if (queue.empty())
            return {};
        floodFrom(queue, 0, width, height, [&](int from, int to) {
            if (out[to] != -1)
                return false;
            out[to] = out[from];
            return true;
        });
        return spread;
    }

    Simplification simplifyRegions(const cv::Mat& image, const cv::Mat& mask, const SimplifyParams& params)
    {
        Simplification s;
        if (image.empty() || image.dims != 2 || image.type() != CV_8UC4 || (!mask.empty() && (mask.dims != 2 || mask.type() != CV_8UC1)))
        {
            s.error = badInput;
            return s;
        }
        cv::Mat coverage;
        prepareWorkingImage(image, params.fullResolution, s.workImage, coverage);
        s.labels = cv::Mat(s.workImage.size(), CV_32SC1, cv::Scalar(-1));
        // The mask may differ in size from the image. Linear scaling leaves in-between values at
        // its borders, and 128 is the cut between the classes.
        if (!mask.empty())
            cv::resize(mask, s.mask, s.workImage.size(), 0, 0, cv::INTER_LINEAR);
        // A fully transparent image is not an error: labels are all -1 and there are no regions,
        // so lookups return -1.
        if (cv::countNonZero(coverage) == 0)
            return s;
        fillUncoveredPixels(s.workImage, coverage);
        const float e = clampUnitOr(params.simplification, 0.5f), h = clampUnitOr(params.edgePreservation, 0.7f);
        bilateral(s.workImage, e, h, s.filtered);
        cv::Mat lab8;
        cv::cvtColor(s.filtered, lab8, cv::COLOR_RGB2Lab);

        // Fresh matrices: writing the class masks into a header of coverage would overwrite it.
        cv::Mat foregroundMask, backgroundMask;
        if (s.mask.empty())
            foregroundMask = coverage;
        else
        {
            cv::Mat high, low;
            // The same threshold as in quantise, so each class that has covered pixels there also
            // has a non-empty palette.
            cv::compare(s.mask, 128, high, cv::CMP_GE);
            cv::compare(s.mask, 128, low, cv::CMP_LT);
            cv::bitwise_and(high, coverage, foregroundMask);
            cv::bitwise_and(low, coverage, backgroundMask);
        }
        const std::vector<cv::Vec3f> foreground = extractLabPalette(lab8, foregroundMask, 64);
        const std::vector<cv::Vec3f> background = backgroundMask.empty() ? std::vector<cv::Vec3f>() : extractLabPalette(lab8, backgroundMask, 64);
        const cv::Mat quantised = quantise(lab8, coverage, s.mask, foreground, background);
        labelColorRegions(quantised, lab8, s.workImage, s.mask, s.labels, s.regions);
        // Must come before the spreading, which copies labels and has to see the final numbers.
        s.regions = absorbSmallRegions(s.labels, s.regions, e, h);
        s.foregroundLabels = spreadClassLabels(s.labels, s.regions, 1);
        s.backgroundLabels = spreadClassLabels(s.labels, s.regions, 0);
        return s;
    }

    int Simplification::lookupRegion(const uint8_t* pixel, const SampleCoord& column, const SampleCoord& row,
                                     bool scaled, int wantForeground) const
    {
        if (labels.empty() || pixel[3] == 0 || (wantForeground != 0 && wantForeground != 1))
            return -1;
        const auto ofClass = [&](int32_t r) { return r >= 0 && regions[(size_t) r].foreground == wantForeground; };
        // At equal size the pixel's own label is used if it has the wanted class. If not, the
        // search below handles it as in the scaled case.
        if (!scaled)
        {
            const int32_t r = labels.at<int32_t>(row.nearest, column.nearest);
            if (ofClass(r))
                return r;
        }
        int best = -1;
        float bestCost = 0.0f;
        for (int r = std::max(0, row.nearest - 1); r <= std::min(labels.rows - 1, row.nearest + 1); ++r)
        {
            const int32_t* labelRow = labels.ptr<int32_t>(r);
            const uint8_t* work = workImage.ptr<uint8_t>(r);
            for (int c = std::max(0, column.nearest - 1); c <= std::min(labels.cols - 1, column.nearest + 1); ++c)
            {
                if (!ofClass(labelRow[c]))
                    continue;
                const float dr = (float) pixel[0] - work[3 * c], dg = (float) pixel[1] - work[3 * c + 1], db = (float) pixel[2] - work[3 * c + 2];
                const float dy = (float) r - row.position, dx = (float) c - column.position;
                // Balances colour against distance: being one working pixel away costs 700, as
                // much as a difference of about 26 levels in one channel. Close to an edge, a
                // pixel can so pick the neighbour that matches its colour instead of the nearest
                // one.
                const float cost = dr * dr + dg * dg + db * db + 700.0f * (dy * dy + dx * dx);
                if (best < 0 || cost < bestCost)
                {
                    bestCost = cost;
                    best = labelRow[c];
                }
            }
        }
        if (best >= 0)
            return best;
        // Nothing of the wanted class lies within the 3 x 3 window, so the spread labels supply a
        // nearby region of that class, however far off it is.
        const cv::Mat& spread = wantForeground == 1 ? foregroundLabels : backgroundLabels;
        return spread.empty() ? -1 : spread.at<int32_t>(row.nearest, column.nearest);
    }
}
