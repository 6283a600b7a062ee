// The GPU relief lighting and shadows against the canvas tools' own: the bump lighting beside the
// CPU relief for the same light, and the shading handing its lights to the GPU shadow passes, on
// a real photograph (kept as test artefacts for a look by eye).
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "GPUBumpMapLighting.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUReliefShadowPasses.h"
#include "SxImageAlphaByte.h"
#include "SxImageFileReader.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "SxReliefLighting.h"
#include "SxShading.h"

namespace
{
    class GpuReliefOnPhotograph : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(GPUImageOpenGLESContext::acquire()) << "no EGL/GLES2 implementation";
            SxOpenedImageFile opened = openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
            ASSERT_TRUE(opened.isOk()) << opened.message;
            opened.image->resizeToFit(SxRectF(0.0f, 0.0f, 799.0f, 799.0f));
            photo = std::move(opened.image);
        }
        void TearDown() override { GPUImageOpenGLESContext::detachFromThread(); }

        void keep(const SxImageRgbaBytes& image, const char* name)
        {
            const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("gpu-relief");
            folder.createDirectory();
            EXPECT_TRUE(SxImageWriter::saveImageFile(image, folder.getChildFile(name), {}).ok) << name;
        }

        SxHeldImage<SxImageRgbaBytes> photo;
    };

    // Rounded bumps of a hammered surface, the photograph's size.
    SxImageAlphaByte hammered(int w, int h)
    {
        SxImageAlphaByte map(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                map.getLinePointer(y)[x] = (uint8_t) (127.0 + 120.0 * std::sin(x * 0.21) * std::cos(y * 0.17));
        return map;
    }

    int meanDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        double sum = 0.0;
        for (size_t i = 0; i < a.getNumBytes(); ++i)
            sum += std::abs((int) a.data[i] - (int) b.data[i]);
        return (int) std::lround(sum / (double) a.getNumBytes());
    }
}

TEST_F(GpuReliefOnPhotograph, BumpLightingLooksLikeTheCpuReliefForTheSameLight)
{
    const auto bump = hammered(photo->width, photo->height);
    SxImageRgbaBytes gpu(*photo), cpu(*photo);
    ASSERT_TRUE(gpuBumpMapLightingDefault(gpu, bump, 1.0f, 4.0f, 1.0f, 1.0f));
    applyReliefLighting(cpu, bump, nullptr, 1.0f, -45.0f, 55.0f, 4.0f, 0.0f, 0.0f, nullptr);
    keep(gpu, "bump-lighting.png");
    const int fromPhoto = meanDifference(gpu, *photo);
    const int fromCpu = meanDifference(gpu, cpu);
    EXPECT_GT(fromPhoto, 3) << "the relief shows";
    // The normals sit half a pixel apart (the CPU reads x .. x + 2, the GPU x − 1 .. x + 1).
    EXPECT_LT(fromCpu * 3, fromPhoto) << fromCpu << " " << fromPhoto;
}

TEST_F(GpuReliefOnPhotograph, TheShadingLendsItsLightsToTheShadowPasses)
{
    SxShading shading;
    shading.lights.push_back(std::make_unique<SxLight>(0.6f, 0.2f, packed::make(255, 255, 255, 255)));
    shading.lights[1]->shadowColor = packed::make(255, 20, 0, 90);
    shading.lights[1]->shadowStrength = 1.4f;
    const GPUShadowLights& lights = shading;
    ASSERT_EQ(lights.getShadowLightCount(), 2);
    const auto second = lights.getShadowLight(1);
    EXPECT_EQ(second.shadowColor, shading.lights[1]->shadowColor);
    EXPECT_EQ(second.shadowStrength, 1.4f);
    EXPECT_EQ(second.shadowRadius, shading.lights[1]->shadowRadius);
    float viaLights[2] = { 0.0f, 0.0f }, direct[2] = { 0.0f, 0.0f };
    lights.getShadowOffset(viaLights, 12.0f, 0);
    shading.getShadowOffset(direct, 12.0f, 0);
    EXPECT_EQ(viaLights[0], direct[0]);
    EXPECT_EQ(viaLights[1], direct[1]);

    // Cut-out: the photograph's middle stays, its border goes transparent, raised by its opacity.
    SxImageRgbaBytes image(*photo);
    std::vector<float> flat((size_t) image.width * (size_t) image.height, 0.0f);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (x < 60 || y < 60 || x >= image.width - 120 || y >= image.height - 120)
                image.getLinePointer(y)[x * 4] = 0;
    const FloatPlane plane(flat.data(), image.width, image.height);
    // A depth scale that lifts the cut-out well above the paper: shadows of a dozen pixels.
    ASSERT_TRUE(gpuDropShadows(image, plane, shading, 40.0f, (float) image.width / 1024.0f));
    keep(image, "drop-shadows.png");
    // Opaque pixels keep the photograph; the transparent border takes shadow on some side.
    EXPECT_EQ(0, std::memcmp(image.getLinePointer(200) + 200 * 4, photo->getLinePointer(200) + 200 * 4, 4));
    int shadowed = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            shadowed += image.getLinePointer(y)[x * 4] > 0 && (x < 60 || x >= image.width - 120) ? 1 : 0;
    EXPECT_GT(shadowed, 100);
}
