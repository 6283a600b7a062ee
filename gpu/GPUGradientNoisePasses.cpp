/*
 * Draws seeded gradient noise into an image or a mask with a shader that looks its gradients up in
 * a shared texture. The public passes differ in shader and strength and all go through runNoise,
 * which checks the input, sets the uniforms and draws tile by tile. The lookup texture is built
 * from the two tables below on first use, and its name is then kept for the whole process behind a
 * lock. Shader, texture bytes and octave weights have to agree, so a change to one of them touches
 * the others.
 */
#include "GPUGradientNoisePasses.h"
#include "GPUImageTextureSamplingFilter.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/BlendNoiseShaderSources.h"
#include "shaders/ShaderSourceText.h"
#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
    // The permutation of the improved-noise reference implementation.
    constexpr uint8_t permutation[256] = {
        151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
        8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
        117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
        71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
        55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
        18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
        124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
        28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
        129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
        242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
        181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
        67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180
    };

    // Twelve directions, each with one zero component, and four repeats that fill the table to 16,
    // so that v % 16 can index it directly. Components are only −1, 0 or 1, which the byte
    // encoding below depends on.
    constexpr int gradients[16][3] = { { 0, 1, 1 },  { 0, 1, -1 },  { 0, -1, 1 },  { 0, -1, -1 },
                                       { 1, 0, 1 },  { 1, 0, -1 },  { -1, 0, 1 },  { -1, 0, -1 },
                                       { 1, 1, 0 },  { 1, -1, 0 },  { -1, 1, 0 },  { -1, -1, 0 },
                                       { 1, 0, -1 }, { -1, 0, -1 }, { 0, -1, 1 },  { 0, 1, 1 } };

    constexpr int permutationSide = 256;
    constexpr int permutationTextureUnit = 4;
    constexpr float scaleFactor = 0.325f;

    // Guards permutationName; 0 there means that no texture has been made yet.
    std::mutex permutationLock;
    GLuint permutationName = 0;

    // The noise program with the permutation texture bound before every draw, and told where
    // each tile lies in the whole image.
    class GPUImageGradientNoise : public GPUImageTextureSamplingFilter
    {
    public:
        GPUImageGradientNoise(const juce::String& name, const juce::String& fragmentSource)
        {
            // The cache flag and the program name are set before initWithShaders, so that they
            // already hold when the program is set up.
            useProgramCache = true;
            programName = name;
            initWithShaders(defaultVertexShaderSource, fragmentSource);
            setInteger(permutationTextureUnit, "permTexture");
            // A zero offset stands for a tile at the image's top-left corner until placeTile is
            // called.
            setFloatVector({ 0.0f, 0.0f }, "tileOffset");
        }

        // Has to be called before each tile is drawn: with the offset of the tile before, the
        // noise pattern would repeat from tile to tile instead of running on.
        void placeTile(const GPUTile& tile) { setFloatVector({ tile.outer.left, tile.outer.top }, "tileOffset"); }

    protected:
        void bindExtraInputs() override
        {
            // The unit is selected first because glBindTexture acts on the active unit. It is the
            // same number that the permTexture sampler was given in the constructor.
            glActiveTexture((GLenum) (GL_TEXTURE0 + permutationTextureUnit));
            glBindTexture(GL_TEXTURE_2D, permutationTexture());
        }
    };

    // False as soon as one value is infinite or not a number, since such a value would spread
    // through the shader's arithmetic.
    bool areFinite(std::initializer_list<float> values)
    {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    }

    // Runs a noise body over the target; programName tells the cached programs apart.
    bool runNoise(SxImageRgbaBytes& target, const char* name, const juce::String& fragmentSource, float scale,
                  float strength, float roughness, float seed)
    {
        const ContextHold context;
        // The order matters: the texture is asked for last, so it is made only with the context
        // held and for input that will be drawn. By the time bindExtraInputs asks for it, it
        // exists.
        if (! context || target.isEmpty() || ! areFinite({ scale, strength, roughness, seed }) || permutationTexture() == 0)
            return false;
        GPUImageGradientNoise filter(name, fragmentSource);
        filter.setFloat(strength, "strength");
        filter.setFloat(seed, "seed");
        filter.setFloat(scale * scaleFactor, "scale");
        const auto weights = noiseOctaveWeights(roughness);
        // The uniforms are numbered from 1, so weights[0] goes to weight1 and weights[6] to
        // weight7.
        for (size_t k = 0; k < weights.size(); ++k)
            filter.setFloat(weights[k], "weight" + juce::String((int) k + 1));
        // The size is that of the whole target, not of a tile; together with tileOffset it lets a
        // position be worked out across the whole image.
        filter.setFloat((float) target.width, "imageWidth");
        filter.setFloat((float) target.height, "imageHeight");
        // Noise reads no neighbours: tiles need no overlap.
        const bool drawn = runFilterChainInTiles(target, filter, filter, 0.0f, noiseTileLimit,
                                                 [&filter](const GPUTile& tile) { filter.placeTile(tile); });
        filter.cleanup();
        return drawn;
    }
}

std::array<float, 7> noiseOctaveWeights(float roughness) noexcept
{
    // Roughness 0.5 gives p = 0.7, so the raw weights start 0.5, 0.35, 0.245 and sum to about
    // 1.529; the first then becomes about 0.327. A higher roughness shifts weight to the later
    // octaves.
    const float p = 0.3f * roughness + 0.55f;
    std::array<float, 7> weights {};
    float w = 0.5f, sum = 0.0f;
    for (auto& weight : weights)
    {
        weight = w;
        sum += w;
        w *= p;
    }
    // Dividing by the sum makes the weights add up to 1, so roughness changes the mix of octaves
    // and not their total weight.
    for (auto& weight : weights)
        weight /= sum;
    return weights;
}

std::vector<uint8_t> permutationTextureBytes()
{
    std::vector<uint8_t> bytes((size_t) permutationSide * permutationSide * 4);
    for (int y = 0; y < permutationSide; ++y)
        for (int x = 0; x < permutationSide; ++x)
        {
            // The sum can reach 255 + 255 = 510, so it is wrapped to stay inside the table.
            const int v = permutation[(x + permutation[y]) % 256];
            const int* g = gradients[v % 16];
            uint8_t* texel = bytes.data() + ((size_t) y * permutationSide + (size_t) x) * 4;
            // Maps −1, 0 and 1 to 0, 64 and 128. For v = 17 the gradient is entry 1, (0, 1, −1),
            // and the texel becomes 64, 128, 0, 17.
            for (int c = 0; c < 3; ++c)
                texel[c] = (uint8_t) (g[c] * 64 + 64);
            texel[3] = (uint8_t) v;
        }
    return bytes;
}

GLuint permutationTexture()
{
    // Held until the texture is filled, so two threads cannot both find 0 and make a texture each.
    const std::lock_guard<std::mutex> guard(permutationLock);
    if (permutationName != 0)
        return permutationName;
    const ContextHold context;
    // The name stays 0 here, so a later call tries again.
    if (! context)
        return 0;
    const auto bytes = permutationTextureBytes();
    glGenTextures(1, &permutationName);
    glBindTexture(GL_TEXTURE_2D, permutationName);
    // Each texel is a table entry, and a blend of two neighbours would be no valid entry, so
    // filtering is off. The minifying filter must also be set because the GL default expects
    // mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, permutationSide, permutationSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return permutationName;
}

bool gpuFractalNoiseMask(SxImageAlphaByte& mask, float scale, float roughness, float seed)
{
    if (mask.isEmpty())
        return false;
    // The noise is drawn into a separate colour image, so the mask is written only after the whole
    // drawing has succeeded.
    SxHeldImage<SxImageRgbaBytes> rendered(new SxImageRgbaBytes(mask.width, mask.height));
    // The mask has no strength of its own, so 0 is sent.
    if (! runNoise(*rendered, "GPUImageNoiseMask", noiseMaskFragmentShaderSource(), scale, 0.0f, roughness, seed))
        return false;
    // The noise is grey: its red byte is the mask value.
    for (int y = 0; y < mask.height; ++y)
    {
        const uint8_t* from = rendered->getLinePointer(y);
        uint8_t* to = mask.getLinePointer(y);
        for (int x = 0; x < mask.width; ++x)
            to[x] = from[(size_t) x * 4 + 1];
    }
    return true;
}

bool gpuNoiseImageA(SxImageRgbaBytes& image, float scale, float strength, float roughness, float seed)
{
    return runNoise(image, "GPUImageNoiseA", noiseImageAFragmentShaderSource(), scale, strength, roughness, seed);
}

bool gpuNoiseImageB(SxImageRgbaBytes& image, float scale, float strength, float roughness, float seed)
{
    return runNoise(image, "GPUImageNoiseB", noiseImageBFragmentShaderSource(), scale, strength, roughness, seed);
}
