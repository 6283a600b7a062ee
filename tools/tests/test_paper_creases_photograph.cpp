// Creases of each kind and one fold pressed into paper under a real photograph and lit by the
// paper shading; every result is kept as a test artefact for a look by eye.
#include "PaperPlanes.h"
#include "SxImageFileReader.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "SxMaterial.h"
#include "SxPaperCreases.h"
#include "SxShading.h"

#include <gtest/gtest.h>

namespace
{
    const juce::File photographFile("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    // The checks here are EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value. A failed read therefore carries on to the return, and the caller has to
    // test the result for null before using it.
    SxHeldImage<SxImageRgbaBytes> photograph()
    {
        SxOpenedImageFile opened = openImageFileForDocument(photographFile);
        EXPECT_TRUE(opened.isOk()) << opened.message;
        if (opened.isOk())
            opened.image->resizeToFit(SxRectF(0.0f, 0.0f, 899.0f, 899.0f));
        // A member of a local object is not moved implicitly on return, so the move is spelled
        // out.
        return std::move(opened.image);
    }

    void keep(const SxImageRgbaBytes& image, const juce::String& name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("creases");
        folder.createDirectory();
        EXPECT_TRUE(SxImageWriter::saveImageFile(image, folder.getChildFile(name), {}).ok) << name;
    }

    // Compares as many bytes as a holds, so b must have the same size and layout or the read runs
    // past its end.
    bool differs(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return ! std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }

    SxSegment line(float x1, float y1, float x2, float y2) { return { { x1, y1, 1.0f }, { x2, y2, 1.0f } }; }

    // The photograph lit over the plane.
    SxHeldImage<SxImageRgbaBytes> lit(const SxImageRgbaBytes& photo, const FloatPlane& plane)
    {
        SxShading shading;
        SxMaterial material;
        material.setup(&plane, false);
        shading.prepare(photo, &material, true);
        SxHeldImage<SxImageRgbaBytes> shaded(photo.clone());
        shading.render(&photo, *shaded, nullptr, plane, material, 1.0f, nullptr);
        return shaded;
    }
}

TEST(PaperCreasesOnPhotograph, EachKindAndAFoldLitByThePaperShading)
{
    if (! photographFile.existsAsFile())
        GTEST_SKIP() << "the photograph comes with the Debian package mate-backgrounds, not installed here";
    const auto photo = photograph();
    ASSERT_NE(photo, nullptr);
    const int w = photo->width, h = photo->height;
    // The baseline is the photograph lit over an untouched plane. Comparing with it, and not with
    // the bare photograph, leaves the crease as the only difference.
    const auto flat = lit(*photo, OwnedPlane(w, h).plane);

    struct Kind
    {
        const char* name;
        int type;
        float width, depth;
    };
    // The step and groove widths are in pixels, the soft ones a share of the larger side.
    const Kind kinds[] = { { "crease-type0.png", 0, 0.3f, 0.8f }, { "crease-type1.png", 1, 0.15f, 0.6f },
                           { "crease-type2-step.png", 2, 40.0f, 0.6f }, { "crease-type9-groove.png", 9, 12.0f, 0.8f } };
    // Given as shares of the picture, the two lines cross at about (0.53 w, 0.28 h), so each kind
    // is also seen where creases meet.
    const std::vector<SxSegment> lines { line(0.1f * (float) w, 0.2f * (float) h, 0.9f * (float) w, 0.35f * (float) h),
                                         line(0.3f * (float) w, 0.9f * (float) h, 0.6f * (float) w, 0.1f * (float) h) };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        // A fresh plane for each kind keeps the creases of the previous turn out of this one.
        OwnedPlane plane(w, h);
        std::vector<SxCreaseData> records(2);
        for (size_t i = 0; i < records.size(); ++i)
        {
            records[i].mCreaseType = kind.type;
            records[i].mWidth = kind.width;
            records[i].mDepth = kind.depth;
            // The two records differ only here: 0 for the first line, 1 for the second.
            records[i].mWayup = (int) i;
        }
        renderPaperCreases(plane.plane, nullptr, lines, records, nullptr);
        const auto shaded = lit(*photo, plane.plane);
        keep(*shaded, kind.name);
        EXPECT_TRUE(differs(*shaded, *flat));
    }

    // One fold across the upper left corner: the flap is cleared, its mirror marked red, the
    // ridge lit.
    SxHeldImage<SxImageRgbaBytes> folded(photo->clone());
    SxImageRgbaBytes marks(w, h);
    OwnedPlane plane(w, h);
    SxCreaseData fold;
    fold.mCreaseType = 3;
    // On a picture of 900 by 600 the line runs from (405, 0) to (0, 330), which puts pixel (2, 2)
    // well inside the flap.
    ASSERT_TRUE(renderCreaseFolds(*folded, marks, plane.plane, { line(0.45f * (float) w, 0.0f, 0.0f, 0.55f * (float) h) },
                                  { fold }, nullptr, 0.6f));
    EXPECT_EQ(packed::alpha(folded->getPixel(2, 2)), 0) << "the corner is folded away";
    const auto shaded = lit(*folded, plane.plane);
    keep(*shaded, "fold-lit.png");
    keep(marks, "fold-marks.png");
    // Compared with its own unlit input: the cleared corner alone would already make it differ
    // from the flat picture.
    EXPECT_TRUE(differs(*shaded, *folded));
}
