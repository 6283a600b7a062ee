/*
 * Supplies the steps a woodblock print is made from: picking pack entries, sizing and grading
 * palettes, smoothing the outline, saturating the colour layer and darkening the print along the
 * outline. The functions keep no data of their own between calls, change images in place and
 * spread their pixel loops over row bands. The outline takes the longest path: smoothOutline
 * treats the mask whole on one processor, or else prepares it whole and leaves the last smoothing
 * to smoothOutlineInHalves while the caller's work runs beside it. applyOutline then takes an
 * outline mask and burns it into the colours, leaving alpha alone.
 */
#include "KirepoSteps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include "app/DualCore.h"
#include "colour/SxPaletteReduction.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxMedianFilter.h"
#include "imaging/SxPhotocopy.h"

namespace kirepo
{
    // An index out of range is clamped, so -1 gives the first entry and one past the end the last.
    // The empty pack has to be caught first, since its upper limit would be -1.
    juce::String entryAt(const char* pack, int index)
    {
        const juce::StringArray names = getResourcePackEntryNames(pack, false);
        if (names.isEmpty())
            return {};
        return names[juce::jlimit(0, names.size() - 1, index)];
    }

    // The number is drawn before the pack is looked at, so an empty pack, which keeps current,
    // still uses up one draw. With 40 entries a draw of 0.5 gives index 20; should the product
    // reach the count, entryAt clamps it to the last entry.
    juce::String randomEntry(const char* pack, const juce::String& current)
    {
        const float r = systemRandomFloat();
        const int count = getResourcePackEntryCount(pack);
        return count > 0 ? entryAt(pack, (int) ((float) count * r)) : current;
    }

    // The cast drops the fraction: 0 gives 5 colours, 0.5 gives 42 (from 42.5) and 1 gives 80.
    int photoPaletteSize(float numberColors) noexcept
    {
        return (int) (juce::jlimit(0.0f, 1.0f, numberColors) * 75.0f + 5.0f);
    }

    // Steps between two neighbouring colours: 0 gives 1 (from 1.25), 0.5 gives 5 (from 5.625) and
    // 1 gives 10. The result must stay at least 1, as gradedPalette divides by it.
    int gradeSteps(float numberColors) noexcept
    {
        return (int) ((juce::jlimit(0.0f, 1.0f, numberColors) * 35.0f + 5.0f) * 0.25f);
    }

    namespace
    {
        uint8_t blendChannel(uint8_t a, uint8_t b, float t) noexcept
        {
            return (uint8_t) juce::jlimit(0, 255, (int) ((float) a * (1.0f - t) + (float) b * t));
        }

        PackedColor blendColours(PackedColor a, PackedColor b, float t) noexcept
        {
            using namespace packed;
            return make(blendChannel(alpha(a), alpha(b), t), blendChannel(red(a), red(b), t),
                        blendChannel(green(a), green(b), t), blendChannel(blue(a), blue(b), t));
        }
    }

    // Each of the four pairs adds its first colour and the blends towards the second, but not the
    // second itself, which opens the next pair; so no joint is added twice and the fifth colour is
    // appended on its own. With n = 5 the blends stand at 0, 0.2, 0.4, 0.6 and 0.8, and the
    // palette has 21 colours. The final sort replaces the gradient's order.
    std::vector<PackedColor> gradedPalette(const PackedColor (&colours)[5], float numberColors)
    {
        const int n = gradeSteps(numberColors);
        std::vector<PackedColor> palette;
        palette.reserve((size_t) (4 * n + 1));
        for (int pair = 0; pair < 4; ++pair)
            for (int k = 0; k < n; ++k)
                palette.push_back(blendColours(colours[pair], colours[pair + 1], (float) k / (float) n));
        palette.push_back(colours[4]);
        sortPaletteByBrightness(palette);
        return palette;
    }

    // Any style but 1 gets the larger radii, so an unknown stored value behaves like "Normal".
    OutlineRadius outlineRadius(int blackStyle) noexcept
    {
        return blackStyle == 1 ? OutlineRadius { 7.0f, 2.0f } : OutlineRadius { 14.0f, 3.0f };
    }

    namespace
    {
        // In row bands: a full-size half is millions of bytes, and the fresh half's pages are
        // first touched here.
        void copyRows(SxImageAlphaByte& to, int toRow, const SxImageAlphaByte& from, int fromRow, int rows)
        {
            if (rows <= 0)
                return; // an empty half has no rows to point at
            // The width of from is used for both masks, so they must be equally wide.
            const size_t width = (size_t) from.width;
            sx::copyRowsInBands(to.getLinePointer(toRow), width, from.getLinePointer(fromRow), width, rows, width,
                                from.width);
        }
    }

    // Smooths two overlapping halves and joins them at split.half. The overlap gives the rows
    // beside the cut real neighbours to be smoothed with; without it a seam could show across the
    // outline.
    void smoothOutlineInHalves(SxImageAlphaByte& mask, float smoothness, float scale, int style)
    {
        const int w = mask.width, h = mask.height;
        // The overlap asked for grows with the scale: 15 rows at 1, 30 at 2.
        const DualCoreSplit split = DualCoreSplit::of(h, (int) (scale * 30.0f * 0.5f));
        const int bottomRows = h - split.bottomFirst;
        SxImageAlphaByte top(w, split.topRows), bottom(w, bottomRows);
        copyRows(top, 0, mask, 0, split.topRows);
        copyRows(bottom, 0, mask, split.bottomFirst, bottomRows);

        // Each half is one task; the halves share nothing, so the result is the same whichever
        // runs first or on how many threads.
        SxImageAlphaByte* halves[] = { &top, &bottom };
        // The radius is 0 here because smoothOutline has already photocopied the whole mask.
        sx::forEachIndex(2, [&](int i) {
            if (! halves[i]->isEmpty())
                anisotropicSmoothAlpha(*halves[i], smoothness, 0.0f, false, style, 1);
        });

        // The overlap rows are dropped as the halves are joined. If half is 500 and the overlap
        // 30, the bottom half begins at mask row 470, so its row 30 is the mask's row 500.
        copyRows(mask, 0, top, 0, split.half);
        copyRows(mask, split.half, bottom, split.overlap, h - split.half);
    }

    // beside runs once on either path: after the smoothing on one processor, otherwise at the same
    // time as the halves. It must therefore not touch mask.
    void smoothOutline(SxImageAlphaByte& mask, const OutlineSmoothing& how, int processors,
                       const std::function<void()>& beside)
    {
        // Calling an empty std::function throws, so a caller without side work is caught here.
        const auto besideDone = [&] {
            if (beside)
                beside();
        };
        // The whole-mask smoothing leaves an empty mask as it is.
        if (mask.isEmpty() || processors <= 1)
        {
            // This one call covers the whole treatment, with the radius unscaled. The style
            // numbers differ from the other path's: 1 or 0 here, 2 or 1 for the halves.
            anisotropicSmoothAlpha(mask, how.smoothness, how.photocopyRadius, true, how.fullSize ? 1 : 0, 1);
            besideDone();
            return;
        }
        // Median and photocopy see the whole mask before it is cut, so both halves start from the
        // same picture. The cast drops the scale's fraction, so 1.9 counts as 1.
        medianFilterAlphaThreaded(mask, (int) how.scale);
        photocopyAlpha(mask, mask, how.photocopyRadius * how.scale, 1.0f, 0.2f);
        sx::runSideBySide({ [&] { smoothOutlineInHalves(mask, how.smoothness, how.scale, how.fullSize ? 2 : 1); },
                            besideDone });
    }

    namespace
    {
        // The last answers of a band for the colours that hash alike: the colour layer is a
        // palette softened by a median, so it repeats its colours and most pixels skip the two
        // conversions to and from hue, saturation and lightness. A key's alpha byte is never set,
        // so the first key (0xff) matches no colour.
        class TwiceSaturated
        {
        public:
            // Holds params by reference, so they must outlive it.
            explicit TwiceSaturated(const HueSaturationParams& p) : params(p), keys(slots, 0xffu), answers(slots) {}

            uint32_t operator()(uint32_t pixel) noexcept
            {
                const uint32_t colour = pixel & ~alphaBits;
                // The top 12 bits of the 32-bit product give a slot from 0 to 4095. Colours that
                // share a slot only push each other out, as the whole colour is compared before an
                // answer is used.
                const size_t slot = (size_t) ((colour * 2654435761u) >> (32 - slotBits));
                if (keys[slot] != colour)
                {
                    uint8_t once[4], twice[4];
                    std::memcpy(once, &pixel, 4);
                    // The second pass starts from the first one's bytes, already rounded, so the
                    // two cannot be merged into one stronger pass without changing colours.
                    params.applyToPixel(once, once);
                    params.applyToPixel(once, twice);
                    uint32_t answer;
                    std::memcpy(&answer, twice, 4);
                    keys[slot] = colour;
                    // Stored without alpha, which is put back from each pixel, so pixels that
                    // differ only in alpha share an answer.
                    answers[slot] = answer & ~alphaBits;
                }
                return answers[slot] | (pixel & alphaBits);
            }

        private:
            static constexpr int slotBits = 12;
            static constexpr size_t slots = (size_t) 1 << slotBits;
            // The low byte of the word is byte 0 in memory on little-endian machines, which this
            // mask relies on.
            static constexpr uint32_t alphaBits = 0xffu; // byte 0 of the pixel in memory
            const HueSaturationParams& params;
            std::vector<uint32_t> keys, answers;
        };
    }

    void saturateTwice(SxImageRgbaBytes& image, float amount)
    {
        if (image.isEmpty())
            return;
        auto params = std::make_unique<HueSaturationParams>();
        // An amount of 0.8 becomes 80.
        params->saturation[0] = (double) amount * 100.0;
        // Built once before the bands start, which then only read the tables.
        params->buildTransferTables();
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            // One per band, so no two threads write the same slots and no lock is needed.
            TwiceSaturated saturated(*params);
            for (int y = first; y < end; ++y)
            {
                uint8_t* p = image.getLinePointer(y);
                for (int x = 0; x < image.width; ++x, p += 4)
                {
                    uint32_t pixel;
                    std::memcpy(&pixel, p, 4);
                    pixel = saturated(pixel);
                    std::memcpy(p, &pixel, 4);
                }
            }
        });
    }

    namespace
    {
        // c · o / 255 to the nearest integer.
        inline int multiplyByte(int c, int o) noexcept
        {
            // Adding the high byte back turns the division by 256 into one by 255: 200 under 128
            // gives 25728, then 25828 >> 8 = 100. An outline of 255 returns c itself.
            const int t = c * o + 128;
            return (t + (t >> 8)) >> 8;
        }

        // f is the share of the colour kept in each of three multiply passes. At f = 0 a channel
        // of 200 under an outline of 128 goes to 100, 50 and 25; at f = 1 it stays 200.
        inline uint8_t darkened(int c, int o, float f) noexcept
        {
            for (int pass = 0; pass < 3; ++pass)
                c = juce::jlimit(0, 255, (int) ((float) c * f + (float) multiplyByte(c, o) * (1.0f - f)));
            return (uint8_t) c;
        }

        // Every channel value under every outline value at one factor: the full-edge case,
        // which covers most pixels, becomes a table look-up.
        using DarkenTable = std::array<uint8_t, 256 * 256>;
        void fillDarkenTable(DarkenTable& table, float f)
        {
            // The outline value picks a row of 256 and the channel the place in it, the layout
            // applyOutline reads.
            for (int o = 0; o < 256; ++o)
                for (int c = 0; c < 256; ++c)
                    table[(size_t) (o * 256 + c)] = darkened(c, o, f);
        }
    }

    void applyOutline(SxImageRgbaBytes& image, const SxImageAlphaByte& outline, const SxImageAlphaByte* edge,
                      float strength)
    {
        // Only the area both images cover is darkened; the rest of the larger one is left out.
        const int w = std::min(image.width, outline.width), h = std::min(image.height, outline.height);
        // An edge too small for that area is ignored, as reading it would run past its rows. The
        // whole area then counts as full edge.
        if (edge != nullptr && (edge->width < w || edge->height < h))
            edge = nullptr;
        auto table = std::make_unique<DarkenTable>();
        const float fullEdge = 1.0f - strength;
        fillDarkenTable(*table, fullEdge);

        sx::forEachRowBandOf(h, w, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                uint8_t* p = image.getLinePointer(y);
                const uint8_t* o = outline.getLinePointer(y);
                const uint8_t* e = edge != nullptr ? edge->getLinePointer(y) : nullptr;
                for (int x = 0; x < w; ++x, p += 4)
                {
                    const int edgeValue = e != nullptr ? e[x] : 255;
                    // Here f would be 1, which leaves the colour as it is, so skipping gives the
                    // same result.
                    if (edgeValue == 0)
                        continue;
                    if (edgeValue == 255)
                    {
                        const uint8_t* row = table->data() + (size_t) o[x] * 256;
                        p[1] = row[p[1]], p[2] = row[p[2]], p[3] = row[p[3]];
                        continue;
                    }
                    // The outline fades with the edge: at strength 1 an edge of 51 gives f = 0.8.
                    // At 255 the formula equals fullEdge, so the table and this branch agree.
                    const float f = 1.0f - ((float) edgeValue / 255.0f) * strength;
                    for (int c = 1; c < 4; ++c)
                        p[c] = darkened(p[c], o[x], f);
                }
            }
        });
    }
}
