// The paper shading, each shadow renderer and the bulge on a real photograph over a generated
// paper relief; every result is kept as a test artefact for a look by eye.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "PaperPlanes.h"
#include "SxImageFileReader.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "SxMaterial.h"
#include "SxPaperThreads.h"
#include "SxShading.h"

namespace
{
    // A picture that cannot be opened is reported here as a failure, not skipped. The test then
    // stops at its own null check.
    SxHeldImage<SxImageRgbaBytes> photograph()
    {
        SxOpenedImageFile opened = openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
        EXPECT_TRUE(opened.isOk()) << opened.message;
        if (opened.isOk())
            opened.image->resizeToFit(SxRectF(0.0f, 0.0f, 899.0f, 899.0f));
        return std::move(opened.image);
    }

    // A failed save is reported under the file's name but does not end the test, so the later
    // pictures are still written.
    void keep(const SxImageRgbaBytes& image, const char* name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("paper");
        folder.createDirectory();
        EXPECT_TRUE(SxImageWriter::saveImageFile(image, folder.getChildFile(name), {}).ok) << name;
    }

    bool differs(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return !std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }
}

TEST(PaperOnPhotograph, ShadingShadowsAndBulge)
{
    const auto photo = photograph();
    ASSERT_NE(photo, nullptr);
    const int w = photo->width, h = photo->height;
    // One relief of the photograph's size serves every step below. It is const, so no step can
    // hand changed heights to the next.
    const PaperRelief relief(w, h);
    SxShading shading;
    SxMaterial material;
    material.setup(&relief.plane, false);
    shading.prepare(*photo, &material, true);

    // Render reads the photograph and writes to this copy, which is also the starting picture of
    // the shadow passes.
    SxImageRgbaBytes shaded(*photo);
    shading.render(photo.get(), shaded, nullptr, relief.plane, material, 1.0f, nullptr);
    keep(shaded, "shading-default-light.png");
    EXPECT_TRUE(differs(shaded, *photo));

    // The photograph as a raised paper cut-out on a transparent sheet, its shadow projected around it.
    SxImageRgbaBytes cutOut(w, h);
    // Leaves a sixth of the picture free on each side for the shadow to fall on. At 900 by 600 the
    // cut-out spans (150, 100) to (750, 500).
    SxRectF inner((float) w / 6, (float) h / 6, (float) w * 5 / 6, (float) h * 5 / 6);
    // Pasted at its own position, so the cut-out still lines up with the relief.
    cutOut.copyRegion(*photo, inner, PathPoint { inner.left, inner.top });
    shading.castImageShadows(cutOut, relief.plane, nullptr, shading.scale, 1.0f);
    // The sheet is flattened onto a separate white picture because the check below still needs the
    // alpha of the cut-out itself.
    SxImageRgbaBytes onWhite(w, h);
    onWhite.fill(packed::make(255, 255, 255, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            PackedColor p = onWhite.getPixel(x, y);
            blendPixelOver(p, cutOut.getPixel(x, y));
            onWhite.setPixel(p, x, y);
        }
    keep(onWhite, "shadows-projected.png");
    // Nothing was pasted three pixels beyond the lower right corner, so alpha there can only come
    // from the shadow.
    EXPECT_GT(packed::alpha(cutOut.getPixel((int) inner.right + 3, (int) inner.bottom + 3)), 0); // away from the upper-left light

    struct Pass
    {
        const char* name;
        // The renderers take different arguments. Lambdas without captures turn into plain
        // function pointers, which gives them one common signature.
        void (*run)(const SxShading&, SxImageRgbaBytes&, const FloatPlane&);
    };
    const Pass passes[] = {
        { "shadows-blurred.png", [](const SxShading& s, SxImageRgbaBytes& t, const FloatPlane& p) { s.castBlurredShadows(t, nullptr, p, 1.0f); } },
        { "shadows-marched.png", [](const SxShading& s, SxImageRgbaBytes& t, const FloatPlane& p) { s.castMarchedShadows(t, nullptr, p, 1.0f); } },
        { "shadows-rows.png", [](const SxShading& s, SxImageRgbaBytes& t, const FloatPlane& p) { s.renderShadows(t, nullptr, p, p, 1.0f); } },
    };
    for (const auto& pass : passes)
    {
        // Each pass starts again from the lit picture, so shadows do not pile up and the
        // comparison shows this pass alone.
        SxImageRgbaBytes image(shaded);
        pass.run(shading, image, relief.plane);
        keep(image, pass.name);
        EXPECT_TRUE(differs(image, shaded)) << pass.name;
    }

    SxImageRgbaBytes bulged(*photo);
    // Set only now because the lit picture above was rendered with this same material.
    material.bulge = 0.02f; // heights of tens of levels push by tens of pixels
    SxPerspectiveCentre centre;
    centre.x = (float) w * 0.6f, centre.y = (float) h * 0.45f;
    renderPerspective(bulged, relief.plane, material, centre);
    keep(bulged, "bulge.png");
    EXPECT_TRUE(differs(bulged, *photo));
}
