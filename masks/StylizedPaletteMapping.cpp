/*
 * Picks the final colour of each region. mapRegionColors takes a base palette, either the grouped
 * colours or, in mode 2, a user palette, optionally saturates or tones it, then builds a table
 * with one entry per colour group. Regions reach their colour through their group number in that
 * table. All shuffling derives from hashes of the seed, so equal inputs give equal colours, and
 * seed 1 means no shuffling.
 */
#include "StylizedRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace StylizedRenderer
{
    namespace
    {
        inline uint8_t toByte(double v) { return cv::saturate_cast<uint8_t>(std::nearbyint(v)); }

        // Hashing x before the seed is mixed in keeps neighbouring indices from giving related
        // results under one seed.
        uint32_t seededHash(uint32_t x, uint32_t seed) { return lowbias32(lowbias32(x) ^ seed); }

        std::vector<cv::Vec3f> labOfColours(const std::vector<RgbTriple>& colours)
        {
            if (colours.empty())
                return {};
            cv::Mat rgb(1, (int) colours.size(), CV_8UC3), lab;
            for (size_t i = 0; i < colours.size(); ++i)
                rgb.at<cv::Vec3b>(0, (int) i) = { colours[i].red, colours[i].green, colours[i].blue };
            cv::cvtColor(rgb, lab, cv::COLOR_RGB2Lab);
            std::vector<cv::Vec3f> out(colours.size());
            for (size_t i = 0; i < colours.size(); ++i)
            {
                const cv::Vec3b c = lab.at<cv::Vec3b>(0, (int) i);
                // OpenCV's 8-bit Lab stores a and b with an offset of 128 and stretches L over the
                // byte, so both are undone here. Distances are then in one common scale.
                out[i] = { (float) (c[0] * RegionColorGrouping::labLScale), c[1] - 128.0f, c[2] - 128.0f };
            }
            return out;
        }

        void saturateFully(std::vector<RgbTriple>& palette)
        {
            for (RgbTriple& colour : palette)
            {
                const int c = std::max({ colour.red, colour.green, colour.blue });
                const int d = std::min({ colour.red, colour.green, colour.blue });
                if (c == d)
                    continue;
                // A factor of c / (c - d) brings the lowest channel to 0 while the highest stays
                // put: {200, 100, 100} gets k = 2 and becomes {200, 0, 0}. The cap of 3 holds back
                // near-greys, so {200, 180, 180} becomes {200, 140, 140}. Pure greys were skipped
                // above, as they would divide by zero.
                const double k = std::min((double) c / (double) (c - d), 3.0);
                const auto stretch = [&](uint8_t v) { return toByte(c + (v - c) * k); };
                colour = { stretch(colour.red), stretch(colour.green), stretch(colour.blue) };
            }
        }

        std::vector<int> permutation(size_t n, uint32_t seed)
        {
            std::vector<int> p(n);
            for (size_t i = 0; i < n; ++i)
                p[i] = (int) i;
            if (seed == 1)
                return p;
            // Fisher-Yates shuffle from the end: j falls in 0 to k - 1, so the result stays a
            // permutation and no entry is lost or doubled.
            for (size_t k = n; k >= 2; --k)
            {
                const uint64_t j = (uint64_t) seededHash((uint32_t) k, seed) % (uint64_t) k;
                std::swap(p[k - 1], p[(size_t) j]);
            }
            return p;
        }

        // NaN and both infinities become 0, so even positive infinity does not give 1.
        float unitClamp(float x) { return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f; }
        float smooth(float x) { return (3.0f - 2.0f * x) * x * x; }
        float lerp(float a, float b, float t) { return a + (b - a) * t; }
    }

    uint32_t lowbias32(uint32_t x)
    {
        // Every step is reversible modulo 2^32 (xor-shifts and odd multipliers), so different
        // inputs give different hashes. Zero maps to zero.
        x ^= x >> 16;
        x *= 2146121005u;
        x ^= x >> 15;
        x *= 2221713035u;
        x ^= x >> 16;
        return x;
    }

    std::vector<RgbTriple> defaultPalette()
    {
        return { { 255, 24, 32 }, { 255, 232, 0 }, { 0, 144, 255 }, { 255, 255, 255 }, { 17, 20, 124 } };
    }

    float remapHue(float hue)
    {
        static constexpr std::array<float, 14> in { 0, 20, 40, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360 };
        static constexpr std::array<float, 14> out { 0, 14, 35, 54, 105, 142, 168, 188, 220, 250, 282, 308, 336, 360 };
        // Linear interpolation between the two knots around the hue, in degrees. Hue 50 lies
        // between 40 and 60, giving 35 + 10 * 19 / 20 = 44.5. A hue above 360 matches no knot and
        // is returned as it came.
        for (size_t i = 1; i < in.size(); ++i)
            if (in[i] >= hue)
                return out[i - 1] + (hue - in[i - 1]) * (out[i] - out[i - 1]) / (in[i] - in[i - 1]);
        return hue;
    }

    void toneColors(std::vector<RgbTriple>& palette, int mode)
    {
        if (palette.empty())
            return;
        const bool strong = mode == 5;
        const int n = (int) palette.size();
        cv::Mat rgb(1, n, CV_32FC3), hsv, rgbToned;
        for (int i = 0; i < n; ++i)
            rgb.at<cv::Vec3f>(0, i) = cv::Vec3f(palette[(size_t) i].red, palette[(size_t) i].green, palette[(size_t) i].blue) * 0.003921569f;
        cv::cvtColor(rgb, hsv, cv::COLOR_RGB2HSV);
        // The untouched hsv is still needed below, because the tint weights depend on the original
        // saturation and value.
        cv::Mat changed = hsv.clone();
        for (int i = 0; i < n; ++i)
        {
            cv::Vec3f& c = changed.at<cv::Vec3f>(0, i);
            const float s = c[1], v = c[2];
            c[0] = remapHue(c[0]);
            // Both forms raise saturation without passing 1: s = 0.5 becomes 1 when strong and
            // 0.9375 otherwise.
            c[1] = strong ? std::min(3.0f * s, 1.0f) : 1.0f - std::pow(1.0f - s, 4.0f);
            c[2] = strong ? std::pow(v, 0.62f) : std::pow(v + 0.6f * v * (1.0f - v) * (2.0f * v - 1.0f), 0.9f);
        }
        cv::cvtColor(changed, rgbToned, cv::COLOR_HSV2RGB);
        for (int i = 0; i < n; ++i)
        {
            const float s = hsv.at<cv::Vec3f>(0, i)[1], v = hsv.at<cv::Vec3f>(0, i)[2];
            const float c = changed.at<cv::Vec3f>(0, i)[2];
            // w is 1 for near-greys (s up to 0.04) and falls to 0 at s = 0.30, so greys take more
            // tint. hs acts on dark values and is gone by v = 0.45; hh starts at v = 0.35 and
            // fades out towards 1. Pure black and white therefore keep practically no tint.
            const float w = 1.0f - smooth(unitClamp((s - 0.04f) / 0.26f));
            const float hs = (strong ? 0.48f * w + 0.18f : 0.28f * w + 0.10f) * smooth(unitClamp(v / 0.06f))
                           * (1.0f - smooth(unitClamp((v - 0.07f) / 0.38f)));
            const float hh = (strong ? 0.33f * w + 0.07f : 0.16f * w + 0.035f) * smooth(unitClamp((v - 0.35f) * 2.0f))
                           * (1.0f - smooth(unitClamp((v - 0.94f) / 0.06f)));
            const cv::Vec3f t = rgbToned.at<cv::Vec3f>(0, i);
            const cv::Vec3f shadow(0.25f * c, 0.30f * c, 1.0f * c), highlight(1.0f * c, 0.84f * c, 0.52f * c);
            cv::Vec3f toned;
            for (int k = 0; k < 3; ++k)
                toned[k] = lerp(lerp(t[k], shadow[k], hs), highlight[k], hh);
            // Doubles the whole change from the original colour. This can leave the 0 to 1 range,
            // which toByte then clips.
            if (strong)
                toned = rgb.at<cv::Vec3f>(0, i) + 2.0f * (toned - rgb.at<cv::Vec3f>(0, i));
            palette[(size_t) i] = { toByte(toned[0] * 255.0f), toByte(toned[1] * 255.0f), toByte(toned[2] * 255.0f) };
        }
    }

    RegionColors mapRegionColors(const Options& options, int regionCount, const RegionColorGrouping::Result& result)
    {
        RegionColors out;
        out.amount = clampUnitOr(options.amount, 1.0f);
        const int mode = options.paletteMode >= 0 && options.paletteMode <= 6 ? options.paletteMode : 0;
        const uint32_t seed = mode == 1 || mode == 2 || mode == 6 ? (uint32_t) options.seed : 1u;

        std::vector<RgbTriple> working = mode == 2 ? (options.palette.empty() ? defaultPalette() : options.palette) : result.colors;
        if (mode == 2 && working.size() > 27)
            working.resize(27);
        // From here working has at least one entry, which n - 1, % n and front() below rely on.
        if (working.empty())
            working = defaultPalette();
        if (mode == 3)
            saturateFully(working);
        else if (mode >= 4)
            toneColors(working, mode);

        const std::vector<cv::Vec3f> paletteLab = mode == 2 ? labOfColours(working) : std::vector<cv::Vec3f>();
        const std::vector<cv::Vec3f> groupLab = mode == 2 ? labOfColours(result.colors) : std::vector<cv::Vec3f>();
        const size_t n = working.size();
        const std::vector<int> order = permutation(n, seed);
        std::vector<RgbTriple> table;
        for (size_t g = 0; g < result.colors.size(); ++g)
        {
            size_t nearest = mode == 2 ? (size_t) nearestLabColor(groupLab[g], paletteLab) : g;
            // Outside mode 2 a group has its own palette entry; the guard only matters for a
            // result that carries more colours than its own palette.
            nearest = std::min(nearest, n - 1);
            size_t index = nearest;
            // In mode 2 each group gets its own hashed offset, so groups sharing a nearest entry
            // can still part. Other shuffled modes go through one permutation, which keeps
            // different entries different.
            if (seed != 1)
                index = mode == 2 ? (size_t) (((uint64_t) seededHash((uint32_t) g + 2654435769u, seed) + nearest) % n) : (size_t) order[nearest];
            table.push_back(working[index]);
        }
        // The first palette entry is the fallback for regions with a negative group or none
        // listed. A negative regionCount gives an empty list.
        out.colors.resize((size_t) std::max(0, regionCount), working.front());
        for (int r = 0; r < regionCount && (size_t) r < result.regionColor.size(); ++r)
            if (result.regionColor[(size_t) r] >= 0)
                out.colors[(size_t) r] = table[(size_t) result.regionColor[(size_t) r]];
        return out;
    }
}
