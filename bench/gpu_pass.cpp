// One GPU pass over a 2000 × 2000 image, the largest tile the passes use: upload, a 13-tap
// filter (a horizontal Gaussian) and read-back into the image, as a tiled pass does per tile.
#include <benchmark/benchmark.h>
#include <cstring>
#include "GPUImageFilter.h"
#include "GPUImageOpenGLESContext.h"
#include "GLTexture.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ShaderSourceText.h"

namespace
{
    constexpr int edge = 2000;

    class ThirteenTapFilter : public GPUImageFilter
    {
    public:
        // Builds the shader program. The weight exp(-i² / 18) is a Gaussian with sigma 3, since 2
        // · 3² = 18, and falls to exp(-2) ≈ 0.14 at the outermost taps, i = ±6. Dividing by the
        // summed weights makes up for the cut tails, so a flat colour keeps its value.
        void initializeOutputTextureIfNeeded() override
        {
            initWithFragmentShader(juce::String(swizzlePrelude) + R"glsl(
                varying vec2 textureCoordinate;
                uniform sampler2D inputImageTexture;
                uniform float texelWidth;
                void main()
                {
                    vec4 sum = vec4(0.0);
                    float total = 0.0;
                    for (int i = -6; i <= 6; ++i)
                    {
                        float weight = exp(-float(i * i) / 18.0);
                        sum += weight * texture2D(inputImageTexture, textureCoordinate + vec2(float(i) * texelWidth, 0.0));
                        total += weight;
                    }
                    gl_FragColor = sum / total;
                })glsl");
        }
    };

    GLuint makeTexture()
    {
        return createLinearClampTexture();
    }

    void fillWithNoise(SxImageRgbaBytes& image)
    {
        juce::Random random(3);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) random.nextInt(256);
    }
}

static void GpuPass13TapUploadRenderReadBack(benchmark::State& state)
{
    if (! GPUImageOpenGLESContext::acquire())
    {
        state.SkipWithError("no GL context");
        return;
    }
    SxImageRgbaBytes image(edge, edge);
    fillWithNoise(image);
    const GLuint texture = makeTexture();
    ThirteenTapFilter filter;
    // Has to come before setFloat, because this call builds the program that holds texelWidth.
    filter.initializeOutputTextureIfNeeded();
    // One texel in texture coordinates, 1 / 2000 = 0.0005, so the farthest tap lies 0.003 from the
    // centre.
    filter.setFloat(1.0f / edge, "texelWidth");

    for (auto _ : state)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data);
        filter.setInputTexture(texture, 0);
        filter.setInputSize({ (float) edge, (float) edge }, 0);
        filter.newFrameReady();

        int stride = 0;
        const uint8_t* pixels = filter.readPixels(stride);
        if (pixels == nullptr)
        {
            state.SkipWithError("the pass produced no output");
            // Leaves the loop rather than the function, so the clean-up below still runs.
            break;
        }
        // Copied row by row because the read-back has its own stride, which need not equal the
        // 8000 bytes of pixels in a row. The result is the next iteration's upload, so the noise
        // grows smoother while the taps per pixel stay the same.
        for (int y = 0; y < edge; ++y)
            std::memcpy(image.getLinePointer(y), pixels + (size_t) y * (size_t) stride, (size_t) edge * 4);
        filter.freeReadPixels();
    }

    filter.cleanup();
    glDeleteTextures(1, &texture);
    GPUImageOpenGLESContext::release();
    // 4 MP per iteration: the flag multiplies by the iteration count and divides by the elapsed
    // time, so 100 ms a pass reads as 40 MP/s.
    state.counters["MP/s"] = benchmark::Counter((double) edge * edge / 1.0e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(GpuPass13TapUploadRenderReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
