// The woodblock print: its graded palette, the outline's smoothing and multiply, and the
// render's paper, edge and alpha.
#include "OndelleTestSupport.h"

#include "effects/SharedOilStrokes.h"
#include "effects/kirepo/KirepoStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxMedianFilter.h"
#include "imaging/SxPhotocopy.h"

#include <algorithm>
#include <functional>
#include <set>

namespace
{
    using KirepoWoodblock = OndelleTest;

    // The multiply rule written out: three passes of c · f + c · o / 255 · (1 − f).
    int darkenedByRule(int c, int o, int e, float strength)
    {
        if (e == 0)
            return c;
        // f is the share of the pixel that stays. A full edge at strength 1 gives 0, a pure
        // multiply; a weaker edge or strength leaves more of the old value.
        const float f = 1.0f - ((float) e / 255.0f) * strength;
        // Each pass starts from the whole number the pass before left, so the cuts add up and the
        // three cannot be folded into one power. For 200 under outline 0 at f = 0.75 the values
        // are 150, 112 (from 112.5) and 84.
        for (int pass = 0; pass < 3; ++pass)
        {
            // Adding 128 and folding the high byte back in divides by 255 with rounding, without a
            // division. For 200 and 128: t is 25728, plus 100 is 25828, and shifted down that is
            // 100, as 25600 / 255 = 100.39 rounds to.
            const int t = c * o + 128;
            c = std::clamp((int) ((float) c * f + (float) ((t + (t >> 8)) >> 8) * (1.0f - f)), 0, 255);
        }
        return c;
    }

    int sum(PackedColor c) { return packed::red(c) + packed::green(c) + packed::blue(c); }

    // A grey picture of soft shapes and hard edges: something for the smoother to follow.
    SxHeldImage<SxImageAlphaByte> outlineFixture(int width, int height)
    {
        // The mask depends on nothing but its size, so two calls give equal masks. The tests rely
        // on this when they send one copy through smoothOutline and work the other by hand.
        SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The ring is a band just under six pixels wide around a radius of a third of the
                // height. It is drawn over the stripes, which gives strong curved edges across the
                // slanted ones.
                const bool ring = std::abs(std::hypot(x - width / 2.0, y - height / 2.0) - height / 3.0) < 3.0;
                const int stripes = ((x + 2 * y) / 9) % 2 == 0 ? 200 : 120;
                mask->getLinePointer(y)[x] = (uint8_t) (ring ? 20 : stripes);
            }
        return mask;
    }

    // The rows run from firstRow up to but not including endRow, and there must be at least one,
    // since their number is a divisor. A result of exactly 0.0 means that the bytes are equal,
    // which is how most callers use it.
    double meanRowDifference(const SxImageAlphaByte& a, const SxImageAlphaByte& b, int firstRow, int endRow)
    {
        double total = 0.0;
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < a.width; ++x)
                total += std::abs(a.getLinePointer(y)[x] - b.getLinePointer(y)[x]);
        return total / ((endRow - firstRow) * a.width);
    }

    // Sets the paper, edge and tint and leaves the other settings as they are. The tint colour and
    // its strength 0.4 are repeated where tests tint a paper themselves, so a change here has to
    // be made there too.
    void setLook(GraphicNovel& style, const juce::String& paper, const juce::String& edge)
    {
        const juce::ScopedLock lock(style.settingsLock);
        style.settings.backgroundFileName = paper;
        style.settings.edgeImagePath = edge;
        style.settings.paperTintColor = packed::make(255, 215, 86, 86);
        style.settings.paperTintStrength = 0.4f;
    }

    // Marks the style as needing a render before asking for the result, so changes written
    // straight into its settings are taken up. The reference belongs to the style: a caller that
    // renders the same style again and still needs the old print must copy it first.
    SxImageRgbaBytes& render(Layer& style, SxImageRgbaBytes& input, bool fullSize = false)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        request.fullSize = fullSize ? 1 : 0;
        style.setNeedsRender(true);
        return *style.getResult(request);
    }
}

TEST(KirepoPalette, SizesFollowTheColourAreaAtBothEnds)
{
    // The photo palette grows from 5 to 80, so 0.5 gives 42 from 42.5. The graded palette has four
    // gaps between its five colours: 1, 5 or 10 steps a gap give 5, 21 or 41 entries. Values
    // outside 0 to 1 act like the nearer end.
    struct Case { float numberColors; int photoColours; int graded; };
    const Case cases[] = { { 0.0f, 5, 5 }, { 1.0f, 80, 41 }, { 0.5f, 42, 21 }, { -3.0f, 5, 5 }, { 7.0f, 80, 41 } };
    const PackedColor five[5] = { packed::make(255, 0, 0, 255), packed::make(255, 255, 0, 248),
                                  packed::make(255, 0, 255, 0), packed::make(255, 255, 127, 0),
                                  packed::make(255, 127, 0, 127) };
    for (const auto& c : cases)
    {
        EXPECT_EQ(kirepo::photoPaletteSize(c.numberColors), c.photoColours) << c.numberColors;
        const auto graded = kirepo::gradedPalette(five, c.numberColors);
        ASSERT_EQ((int) graded.size(), c.graded) << c.numberColors;
        for (const PackedColor colour : five)
            EXPECT_NE(std::find(graded.begin(), graded.end(), colour), graded.end()) << c.numberColors;
        // The order is by the plain sum of the three channels, dark to light. Colours of equal
        // sum, such as full blue and full green here, may stand either way round.
        EXPECT_TRUE(std::is_sorted(graded.begin(), graded.end(), [](auto a, auto b) { return sum(a) < sum(b); }));
    }
    // One step between neighbours: the palette is the five colours and nothing else.
    const auto flat = kirepo::gradedPalette(five, 0.0f);
    EXPECT_EQ(std::set<PackedColor>(flat.begin(), flat.end()), std::set<PackedColor>(five, five + 5));
}

TEST(KirepoPalette, EqualNeighboursGiveAFlatStretchAndTheBlendsLieBetween)
{
    const PackedColor grey = packed::make(255, 100, 100, 100), white = packed::make(255, 255, 255, 255);
    const PackedColor five[5] = { grey, grey, white, white, white };
    const auto graded = kirepo::gradedPalette(five, 1.0f); // ten steps a pair
    EXPECT_EQ(std::count(graded.begin(), graded.end(), grey), 11); // the grey pair and the first blend
    EXPECT_EQ(std::count(graded.begin(), graded.end(), white), 21 - 10 + 10); // the two white pairs and the last
    // Of the 41 entries 11 are grey and 21 white, which leaves nine true blends. They must stay
    // between the two ends and stay neutral.
    for (const PackedColor c : graded)
        EXPECT_TRUE(packed::red(c) >= 100 && packed::red(c) <= 255 && packed::red(c) == packed::blue(c));
}

TEST(KirepoOutline, MultipliesByTheRuleWithTheEdgeAndNeverPastTheEdgeOfThePrint)
{
    // Every channel and outline value, through the table (full edge) and the direct path
    // (partial edges), against the rule; the edge 0 leaves the pixel alone.
    for (const int e : { 255, 254, 128, 1, 0 })
        for (const float strength : { 1.0f, 0.25f, 0.6f })
        {
            // The column is the channel value and the row the outline value, so one picture of 256
            // by 256 holds each pairing of the two once.
            SxImageRgbaBytes image(256, 256);
            SxImageAlphaByte outline(256, 256), edge(256, 256);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                {
                    // The alpha changes from pixel to pixel and differs from the colour in nearly
                    // every place, so an alpha that is darkened or overwritten by mistake shows
                    // up.
                    image.setPixel(packed::make((uint8_t) (x ^ y), (uint8_t) x, (uint8_t) x, (uint8_t) x), x, y);
                    outline.getLinePointer(y)[x] = (uint8_t) y;
                    edge.getLinePointer(y)[x] = (uint8_t) e;
                }
            // No edge picture stands for a full edge, so 255 is passed as null and takes the other
            // path through applyOutline.
            kirepo::applyOutline(image, outline, e == 255 ? nullptr : &edge, strength);
            int wrong = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                {
                    const PackedColor p = image.getPixel(x, y);
                    wrong += packed::red(p) != darkenedByRule(x, y, e, strength) || packed::alpha(p) != (uint8_t) (x ^ y);
                }
            EXPECT_EQ(wrong, 0) << "edge " << e << " strength " << strength;
        }
    // The weakest outline still darkens: 200 under black at strength 0.25 ends at 84.
    EXPECT_EQ(darkenedByRule(200, 0, 255, 0.25f), 84);
}

TEST(KirepoOutline, OneProcessorSmoothsInOnePieceAndMoreInTwoHalves)
{
    const int w = 180, h = 140;
    for (const bool fullSize : { false, true })
    {
        kirepo::OutlineSmoothing how;
        how.smoothness = 1.375f;
        how.photocopyRadius = 10.0f;
        how.scale = 1.5f;
        how.fullSize = fullSize;

        // With one processor the mask goes through a single smoothing call that does its own
        // preparation. That call is given the radius 10 as it is, whereas the split road prepares
        // the mask first with the radius times the scale, here 15. The two roads are therefore not
        // expected to give equal outlines.
        auto single = outlineFixture(w, h);
        kirepo::smoothOutline(*single, how, 1);
        auto whole = outlineFixture(w, h);
        anisotropicSmoothAlpha(*whole, how.smoothness, how.photocopyRadius, true, fullSize ? 1 : 0, 1);
        EXPECT_EQ(meanRowDifference(*single, *whole, 0, h), 0.0) << fullSize;

        // The halves by hand: rows 0 … h/2 + m − 1 and h/2 − m … h − 1, m = trunc(15 · scale).
        auto split = outlineFixture(w, h);
        kirepo::smoothOutline(*split, how, 2);
        auto prepared = outlineFixture(w, h);
        // The preparation is done once on the whole mask, median first and then photocopy, before
        // anything is cut. Preparing the halves separately would give the two sides different
        // surroundings at the cut.
        medianFilterAlphaThreaded(*prepared, 1);
        photocopyAlpha(*prepared, *prepared, how.photocopyRadius * how.scale, 1.0f, 0.2f);
        // The cut is at row 70 and the margin is 15 * 1.5 = 22.5, cut to 22. The top piece holds
        // rows 0 to 91 and the bottom one rows 48 to 139, so both have 92 rows and share 44.
        const int half = h / 2, m = 22;
        SxImageAlphaByte top(w, half + m), bottom(w, h - half + m);
        for (int y = 0; y < top.height; ++y)
            std::copy_n(prepared->getLinePointer(y), w, top.getLinePointer(y));
        for (int y = 0; y < bottom.height; ++y)
            std::copy_n(prepared->getLinePointer(half - m + y), w, bottom.getLinePointer(y));
        // The halves use a style number one higher than the single piece does: 2 against 1 at full
        // size and 1 against 0 for a preview.
        const int style = fullSize ? 2 : 1;
        // The radius 0 and the false tell the smoother to leave out the preparation, which has
        // already been done on the whole mask.
        anisotropicSmoothAlpha(top, how.smoothness, 0.0f, false, style, 1);
        anisotropicSmoothAlpha(bottom, how.smoothness, 0.0f, false, style, 1);
        int wrong = 0;
        // Rows above the cut come from the top piece and the rest from the bottom one, where row
        // 70 of the print is row 22. The margin rows are thrown away; they were there to give the
        // smoothing real neighbours across the cut.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += split->getLinePointer(y)[x]
                         != (y < half ? top.getLinePointer(y)[x] : bottom.getLinePointer(y - half + m)[x]);
        EXPECT_EQ(wrong, 0) << fullSize;
    }
}

// The render prints its colours beside the smoothing: whatever road the smoothing takes, they
// are made once, and the outline is the one made without them.
TEST(KirepoOutline, WhatRunsBesideTheSmoothingRunsOnceOnEveryRoad)
{
    kirepo::OutlineSmoothing how;
    how.smoothness = 1.375f;
    how.photocopyRadius = 10.0f;
    how.scale = 1.5f;
    // The empty mask matters as much as the processor count: there is nothing to smooth, yet the
    // work handed along must still be done, because the render needs its colours either way.
    for (const int processors : { 1, 2 })
        for (const bool empty : { false, true })
        {
            auto alone = empty ? SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte()) : outlineFixture(120, 90);
            auto beside = empty ? SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte()) : outlineFixture(120, 90);
            kirepo::smoothOutline(*alone, how, processors);
            // A plain counter is enough because it is read after smoothOutline returns. The
            // callback must have finished by then, on whatever thread it ran, and the render
            // depends on the same promise.
            int runs = 0;
            kirepo::smoothOutline(*beside, how, processors, [&] { ++runs; });
            EXPECT_EQ(runs, 1) << processors << " " << empty;
            if (! empty)
            {
                EXPECT_EQ(meanRowDifference(*alone, *beside, 0, alone->height), 0.0) << processors;
            }
        }
}

TEST(KirepoOutline, TheCutBetweenTheHalvesShowsNoSeam)
{
    // The halves against one pass over the whole prepared mask with the same style: the rows
    // around the cut are no further from it than the rows far from the cut.
    const int w = 240, h = 200;
    kirepo::OutlineSmoothing how;
    how.smoothness = 1.375f;
    how.photocopyRadius = 10.0f;
    how.scale = 1.0f;
    auto split = outlineFixture(w, h);
    kirepo::smoothOutline(*split, how, 2);

    // The whole mask gets the same preparation and the same style number as the halves, so what
    // differs afterwards comes from the cut alone. The scale is 1, so the radius stays at 10.
    auto whole = outlineFixture(w, h);
    medianFilterAlphaThreaded(*whole, 1);
    photocopyAlpha(*whole, *whole, how.photocopyRadius, 1.0f, 0.2f);
    anisotropicSmoothAlpha(*whole, how.smoothness, 0.0f, false, 1, 1);

    // Eight rows, 96 to 103, lie around the cut at 100.
    const double atCut = meanRowDifference(*split, *whole, h / 2 - 4, h / 2 + 4);
    const double overall = meanRowDifference(*split, *whole, 0, h);
    // The bound is twice the overall difference but at least three grey levels. Without that
    // floor, two nearly equal smoothings would fail over a difference nobody can see.
    EXPECT_LE(atCut, std::max(3.0, 2.0 * overall)) << "overall " << overall;
    // The two rows either side of the cut differ about as much as in the one-pass smoothing.
    double step = 0.0;
    // The fixture's stripes and ring change from row to row by themselves, so the step between
    // rows 99 and 100 is not zero even without a cut. It is measured against the same step in the
    // one-pass picture, with three levels of slack.
    for (int x = 0; x < w; ++x)
        step += std::abs(split->getLinePointer(h / 2)[x] - split->getLinePointer(h / 2 - 1)[x]);
    double wholeStep = 0.0;
    for (int x = 0; x < w; ++x)
        wholeStep += std::abs(whole->getLinePointer(h / 2)[x] - whole->getLinePointer(h / 2 - 1)[x]);
    EXPECT_LE(step / w, wholeStep / w + 3.0);
}

TEST(KirepoOutline, TheSplitSmoothingDoesNotDependOnTheThreadCount)
{
    kirepo::OutlineSmoothing how;
    how.smoothness = 0.8f;
    how.photocopyRadius = 8.0f;
    how.scale = 1.2f;
    auto many = outlineFixture(200, 150);
    kirepo::smoothOutline(*many, how, 4);
    auto one = outlineFixture(200, 150);
    // Both calls are told of four processors and so take the split road; the limit changes just
    // the threads that carry it out. The choice of road must hang on the argument alone, or the
    // same picture would smooth differently under load.
    sx::runWithThreadLimit(1, [&] { kirepo::smoothOutline(*one, how, 4); });
    EXPECT_EQ(meanRowDifference(*many, *one, 0, 150), 0.0);
}

// The render's steps run side by side and share out their rows: the print must not depend on
// which runs first or on how many threads there are, with the outline from either picture.
TEST_F(KirepoWoodblock, AWholePrintDoesNotDependOnTheThreadCount)
{
    auto input = makePicture(150, 110);
    for (const bool fiveColours : { false, true })
        for (const int blackStyle : { 0, 1 })
            for (const bool fullSize : { false, true })
            {
                std::unique_ptr<GraphicNovel> many(fiveColours ? new PaletteColors() : new GraphicNovel());
                setLook(*many, "sketch_01", "VE04");
                many->settings.blackStyle = blackStyle;
                std::unique_ptr<GraphicNovel> one(fiveColours ? new PaletteColors() : new GraphicNovel());
                // The settings are copied whole, so the two styles agree in values setLook does
                // not touch. The five colours are kept outside the settings and need a copy of
                // their own, and the cast is valid because fiveColours decided which class was
                // built.
                one->settings = many->settings;
                if (fiveColours)
                    static_cast<PaletteColors&>(*one).palette = static_cast<PaletteColors&>(*many).palette;
                // The first print is copied before the second style renders, and that second
                // render runs wholly inside the thread limit.
                const SxImageRgbaBytes shared(render(*many, *input, fullSize));
                sx::runWithThreadLimit(1, [&] {
                    EXPECT_TRUE(samePixels(shared, render(*one, *input, fullSize)))
                        << fiveColours << " " << blackStyle << " " << fullSize;
                });
            }
}

// The kept answers must never hand one colour another's, nor its alpha: a picture of more
// colours than the memo holds (so slots are shared), each under several alphas.
TEST(KirepoColourLayer, SaturatingTwiceInOneGoEqualsTwoPasses)
{
    SxImageRgbaBytes picture(211, 97);
    uint32_t state = 12345u;
    // The multiplication wraps at 32 bits, which is well defined for unsigned numbers and makes
    // the picture the same on each run. The low bits of such a generator repeat quickly, so the
    // callers shift down by 8 or 24 and use higher ones.
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            // Up to 6000 colours are spread over 20467 pixels, so many come back under another
            // alpha. The factor scatters the indices over the three colour bytes: index 1 becomes
            // 2797, the bytes 237, 10 and 0.
            const uint32_t colour = (next() >> 8) % 6000u * 2797u;
            picture.setPixel(packed::make((uint8_t) (next() >> 24), (uint8_t) colour, (uint8_t) (colour >> 8),
                                          (uint8_t) (colour >> 16)), x, y);
        }
    for (const float amount : { -1.0f, -0.25f, 0.0f, 0.4f, 1.0f })
    {
        SxImageRgbaBytes expected(picture), fused(picture);
        // The second pass works on the rounded result of the first. The fused version has to keep
        // that rounding in between, since one pass with a larger amount would be off by a level
        // here and there.
        adjustSaturationColor(expected, expected, amount);
        adjustSaturationColor(expected, expected, amount);
        kirepo::saturateTwice(fused, amount);
        EXPECT_TRUE(OndelleTest::samePixels(fused, expected)) << amount;
    }
}

TEST(KirepoOutline, BlackBoostWorksFromThePreparedImageWithTheSmallerRadii)
{
    EXPECT_EQ(kirepo::outlineRadius(1).c, 7.0f);
    EXPECT_EQ(kirepo::outlineRadius(1).d, 2.0f);
    EXPECT_EQ(kirepo::outlineRadius(0).c, 14.0f);
    EXPECT_EQ(kirepo::outlineRadius(0).d, 3.0f);

    // The preparation works in place, so it is done on a copy. The input must stay untouched, as
    // it is what the other black style traces.
    auto input = OndelleTest::makePicture(64, 48);
    SxHeldImage<SxImageRgbaBytes> prepared(new SxImageRgbaBytes(*input));
    GraphicNovel::prepareWoodblockBase(*prepared);
    WoodblockSettings look;
    for (const int blackStyle : { 0, 1 })
    {
        look.blackStyle = blackStyle;
        // Both pictures are turned to grey the same way before comparing, so equal grey values
        // show which of the two was handed back.
        const SxImageAlphaByte source(GraphicNovel::tracedPicture(look, prepared, *input));
        const SxImageAlphaByte expected(blackStyle == 1 ? *prepared : *input);
        EXPECT_EQ(meanRowDifference(source, expected, 0, 48), 0.0) << blackStyle;
    }
    // "Normal" never reads the prepared image, which the render may still be making.
    look.blackStyle = 0;
    // Comparing addresses shows that the input itself comes back and not a copy. The empty handle
    // stands for a prepared picture that is not ready; any use of it on this road would go wrong
    // at once.
    EXPECT_EQ(&GraphicNovel::tracedPicture(look, SxHeldImage<SxImageRgbaBytes>(), *input), input.get());
}

//==============================================================================
TEST_F(KirepoWoodblock, WhereTheEdgeIsZeroThePaperShowsTintedAndUnchanged)
{
    // A named paper shows tinted; no paper and a paper that does not decode show white (and the
    // name that failed is let go).
    struct Case { const char* paper; bool white; const char* nameAfter; };
    // The middle and last cases both print on white, but for different reasons: no name was given,
    // or the name could not be decoded and is cleared from the settings by the render.
    const Case cases[] = { { "sketch_01", false, "sketch_01" }, { "", true, "" }, { "no-such-paper", true, "" } };
    for (const auto& c : cases)
        for (const bool fiveColours : { false, true })
        {
            std::unique_ptr<GraphicNovel> style(fiveColours ? new PaletteColors() : new GraphicNovel());
            setLook(*style, c.paper, "VE03");
            auto input = makePicture(160, 120);
            const SxImageRgbaBytes& out = render(*style, *input);
            const SxImageAlphaByte* edge = style->heldEdge();
            ASSERT_NE(edge, nullptr);
            SxHeldImage<SxImageRgbaBytes> paper;
            if (! c.white)
            {
                ASSERT_NE(style->heldPaper(), nullptr) << c.paper;
                // The style keeps its paper untinted, so the tint is put on a copy here. Tinting
                // the kept one would change what the style itself uses for its next preview.
                paper.reset(new SxImageRgbaBytes(*style->heldPaper()));
                tintColorByLuminance(*paper, packed::make(255, 215, 86, 86), 0.4f);
            }
            int outside = 0, wrong = 0;
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    if (edge->getLinePointer(y)[x] == 0)
                    {
                        ++outside;
                        // White stays full white although setLook has set a tint of strength 0.4,
                        // so no tinting is expected when there is no paper.
                        const PackedColor expected = c.white ? packed::make(255, 255, 255, 255) : paper->getPixel(x, y);
                        wrong += out.getPixel(x, y) != expected;
                    }
            // A guard for the line after it: if the edge had hardly any zero pixels, a count of no
            // wrong ones would prove nothing.
            EXPECT_GT(outside, 100) << c.paper;
            EXPECT_EQ(wrong, 0) << c.paper << " " << fiveColours;
            EXPECT_EQ(style->settings.backgroundFileName, juce::String(c.nameAfter));
        }
}

TEST_F(KirepoWoodblock, TransparentInputStaysTransparentAndTheOutlineDarkensInside)
{
    for (const bool fiveColours : { false, true })
    {
        std::unique_ptr<GraphicNovel> style(fiveColours ? new PaletteColors() : new GraphicNovel());
        // An empty edge name leaves the whole area to the print, so the comparisons that follow
        // hold for the full picture and not just for its inside.
        setLook(*style, "sketch_02", "");
        auto input = makePicture(120, 90, true);
        const SxImageRgbaBytes& out = render(*style, *input);
        int wrongAlpha = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                wrongAlpha += packed::alpha(out.getPixel(x, y)) != packed::alpha(input->getPixel(x, y));
        EXPECT_EQ(wrongAlpha, 0) << fiveColours; // the paper is opaque, so the input's alpha is the result's
        // The colour layer and the outline only ever darken the (tinted) paper, and clearly so.
        ASSERT_NE(style->heldPaper(), nullptr);
        SxImageRgbaBytes paper(*style->heldPaper());
        tintColorByLuminance(paper, packed::make(255, 215, 86, 86), 0.4f);
        int lighter = 0;
        double darkening = 0.0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
            {
                const PackedColor o = out.getPixel(x, y), p = paper.getPixel(x, y);
                // One level of slack in each channel allows for rounding when the layers are
                // blended. Anything lighter than that would mean a layer did more than darken.
                lighter += packed::red(o) > packed::red(p) + 1 || packed::green(o) > packed::green(p) + 1
                           || packed::blue(o) > packed::blue(p) + 1;
                darkening += sum(p) - sum(o);
            }
        EXPECT_EQ(lighter, 0) << fiveColours;
        // The darkening adds up three channels, so 30 a pixel is about ten levels in each. This
        // rules out a print that passes the line above simply by being bare paper.
        EXPECT_GT(darkening / (out.width * out.height), 30.0) << fiveColours;
    }
}

TEST_F(KirepoWoodblock, PreviewsKeepThePaperAPaperChangeDropsItAndAFullSizeRenderLeavesNone)
{
    for (const bool fiveColours : { false, true })
    {
        std::unique_ptr<GraphicNovel> style(fiveColours ? new PaletteColors() : new GraphicNovel());
        setLook(*style, "sketch_01", "VE04");
        auto input = makePicture(96, 72);
        render(*style, *input);
        const SxImageRgbaBytes* first = style->heldPaper();
        ASSERT_NE(first, nullptr);
        // The pixels are copied because the paper behind first is dropped further down; from then
        // on the pointer may not be read.
        const SxImageRgbaBytes firstPixels(*first);
        render(*style, *input);
        // The same address after a second preview means the paper was kept and not decoded once
        // more.
        EXPECT_EQ(style->heldPaper(), first) << "a second preview decodes the paper again";

        setLook(*style, "Texture_31", "VE04");
        style->releaseTextures(); // what a choice in the paper list does on the message thread
        // Changing the name in the settings does not by itself let go of the old paper;
        // releaseTextures marks it as stale, and the render that follows puts the new one in its
        // place.
        EXPECT_TRUE(style->paperIsStale());
        render(*style, *input);
        ASSERT_NE(style->heldPaper(), nullptr);
        EXPECT_NE(style->heldPaper()->getPixel(8, 8), firstPixels.getPixel(8, 8));

        // A full-size render must leave neither paper nor edge behind, so the large pictures do
        // not stay in memory. The preview after it has to cope with finding nothing kept and load
        // again.
        render(*style, *input, true);
        EXPECT_EQ(style->heldPaper(), nullptr);
        EXPECT_EQ(style->heldEdge(), nullptr);
        render(*style, *input);
        EXPECT_NE(style->heldPaper(), nullptr);
    }
}

// Previews keep the prepared picture, the palettes by colour count, the colour base and the
// smoothed outline: after any change (of a setting, back to a setting, or of the input's pixels
// under the same image) a preview must equal a fresh style's first render of the same look and
// picture.
TEST_F(KirepoWoodblock, APreviewAfterAChangeEqualsAFreshRenderOfTheNewLook)
{
    using Change = std::function<void(GraphicNovel&, SxImageRgbaBytes&)>;
    // The changes add up on one style and their order is part of the test. The count 0.95 returns
    // after 0.2 to meet a palette that is still kept, and 0.2 returns last, after the pixels have
    // changed, to meet one that must no longer be used.
    const std::pair<const char*, Change> changes[] = {
        { "outline width", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.outlineWidth = 0.9f; } },
        { "outline smoothing", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.outlineSmoothing = 0.1f; } },
        { "black boost", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.blackStyle = 1 - s.settings.blackStyle; } },
        { "colour count", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.numberColors = 0.95f; } },
        { "another colour count", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.numberColors = 0.2f; } },
        { "a kept colour count", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.numberColors = 0.95f; } },
        { "vibrancy", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.saturation = 0.1f; } },
        { "palette colour", [](GraphicNovel& s, SxImageRgbaBytes&) {
              // Only the five-colour style has this palette. For the other one the cast gives
              // null, and the step is a repeat render with nothing changed, which must match as
              // well.
              if (auto* five = dynamic_cast<PaletteColors*>(&s))
                  five->palette.color2 = packed::make(255, 10, 200, 30);
          } },
        { "input pixels", [](GraphicNovel&, SxImageRgbaBytes& input) {
              // The pixels are written into the same image object, so its address stays the same.
              // A style that recognised its input by address alone would go on using what it had
              // prepared from the old pixels.
              for (int y = 10; y < 40; ++y)
                  for (int x = 20; x < 70; ++x)
                      input.setPixel(packed::make(255, 250, 240, 20), x, y);
          } },
        { "a count kept for the old pixels", [](GraphicNovel& s, SxImageRgbaBytes&) { s.settings.numberColors = 0.2f; } },
    };
    for (const bool fiveColours : { false, true })
    {
        std::unique_ptr<GraphicNovel> kept(fiveColours ? new PaletteColors() : new GraphicNovel());
        setLook(*kept, "sketch_01", "VE04");
        auto input = makePicture(96, 72);
        // The first render fills what the style keeps between previews; without it the first
        // change would be tried on an empty style and prove nothing.
        render(*kept, *input);
        for (const auto& [name, change] : changes)
        {
            change(*kept, *input);
            // Copied at once, so the preview stays as it was while the fresh style renders the
            // same input with the same settings.
            const SxImageRgbaBytes preview(render(*kept, *input));

            std::unique_ptr<GraphicNovel> fresh(fiveColours ? new PaletteColors() : new GraphicNovel());
            fresh->settings = kept->settings;
            if (fiveColours)
                static_cast<PaletteColors&>(*fresh).palette = static_cast<PaletteColors&>(*kept).palette;
            EXPECT_TRUE(samePixels(preview, render(*fresh, *input))) << name << " " << fiveColours;
        }
    }
}

TEST_F(KirepoWoodblock, ANewPictureEmptiesTheOilStrokesButNotTheListARenderHolds)
{
    // The handle is kept to the end of the test and plays the part of a render that is still
    // drawing from its list.
    const auto held = SharedOilStrokes::instance().obtain([](OilStrokeList& list) {
        list.strokes.resize(3);
        list.width = 40;
        list.height = 30;
    });
    ASSERT_NE(held, nullptr);
    auto picture = makePicture(40, 30);
    for (const bool previewCopy : { false, true })
    {
        std::unique_ptr<GraphicNovel> style(new PaletteColors());
        if (previewCopy)
            style->markAsPreviewCopy();
        // The round before has emptied the shared place, so a list is put back first. Otherwise
        // the peek of the second round would find nothing whether or not setSourceImage did its
        // part.
        SharedOilStrokes::instance().obtain([](OilStrokeList& list) { list.strokes.resize(1); });
        // A preview copy has to clear the shared strokes just as the style itself does, since
        // strokes made from the old picture do not fit the new one in either case.
        style->setSourceImage(picture.get(), false);
        EXPECT_EQ(SharedOilStrokes::instance().peek(), nullptr) << previewCopy;
    }
    EXPECT_EQ(held->strokes.size(), 3u); // what a running oil render holds stays whole
}
