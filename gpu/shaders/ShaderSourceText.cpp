/*
 * Holds the GLSL pieces that filters put around their own shader bodies, and turns numbers and
 * scrambled sources into GLSL text. Deciphering collects 6-bit values into bytes, XORs the key
 * over them and returns the result only if it is valid UTF-8. An empty key, empty input or invalid
 * text gives an empty string, not an exception.
 */
#include "ShaderSourceText.h"
#include <array>
#include <iomanip>
#include <locale>
#include <sstream>

// With the bytes A, R, G, B sampled as r, g, b, a, .gbar yields R, G, B, A and .argb puts alpha
// first again, so swizzleOut(swizzleIn(c)) is c. The precision must precede float declarations, as
// GLSL ES fragment shaders have no default for float.
const char* const swizzlePrelude = R"glsl(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
vec4 swizzleOut(vec4 c) { return c.argb; }
vec4 swizzleIn(vec4 c) { return c.gbar; }
)glsl";

const char* const alphaPrelude = R"glsl(
vec4 deMultiplyAlpha(vec4 co) { return vec4(co.rgb / co.a, co.a); }
vec4 preMultiplyAlpha(vec4 co) { return vec4(co.rgb * co.a, co.a); }
)glsl";

const char* const defaultVertexShaderSource = R"glsl(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main()
{
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)glsl";

juce::String passThroughFragmentShaderSource()
{
    return juce::String(swizzlePrelude) + R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main()
{
    gl_FragColor = swizzleOut(swizzleIn(texture2D(inputImageTexture, textureCoordinate)));
}
)glsl";
}

juce::String glslFixedNumber(double value, int digitsAfterPoint)
{
    std::ostringstream text;
    // A locale with a decimal comma would write 0,5, which GLSL reads as two numbers.
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(digitsAfterPoint) << value;
    return text.str();
}

const char* const base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char* const shaderSourceKey = "Kv7rQm2xTz";

namespace
{
    constexpr int notInAlphabet = -1;

    std::array<int, 128> makeDecodeTable()
    {
        std::array<int, 128> table {};
        table.fill(notInAlphabet);
        for (int value = 0; value < 64; ++value)
            table[(size_t) base64Alphabet[value]] = value;
        return table;
    }

    int sixBitValue(juce::juce_wchar c)
    {
        static const auto table = makeDecodeTable();
        // The range check guards the index: a juce_wchar can exceed 127, and the table has 128
        // entries.
        return c >= 0 && c < 128 ? table[(size_t) c] : notInAlphabet;
    }

    // The bytes of a group of up to four 6-bit values; a group of n values gives n − 1 bytes.
    void appendGroup(std::vector<uint8_t>& bytes, const int (&v)[4], int count)
    {
        // Example: T, W, F, u have the values 19, 22, 5, 46 and give the bytes 77, 97, 110.
        const uint8_t decoded[3] = { (uint8_t) ((v[0] << 2) | (v[1] >> 4)),
                                     (uint8_t) (((v[1] & 15) << 4) | (v[2] >> 2)),
                                     (uint8_t) (((v[2] & 3) << 6) | v[3]) };
        bytes.insert(bytes.end(), decoded, decoded + juce::jmax(0, count - 1));
    }
}

std::vector<uint8_t> decodeBase64(const juce::String& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve((size_t) text.length() * 3 / 4);
    int group[4] = {};
    int count = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int value = sixBitValue(*p);
        if (value == notInAlphabet) // "=" ends the text as any other foreign character does
            break;
        group[count++] = value;
        if (count == 4)
        {
            appendGroup(bytes, group, 4);
            count = 0;
        }
    }
    if (count > 0)
    {
        // appendGroup computes three bytes whatever the count; the slots zeroed here feed only
        // bytes it then drops.
        for (int i = count; i < 4; ++i)
            group[i] = 0;
        appendGroup(bytes, group, count);
    }
    return bytes;
}

juce::String decipherShaderSource(const juce::String& key, const juce::String& scrambledText)
{
    const auto keyBytes = key.toStdString();
    auto bytes = decodeBase64(scrambledText);
    // Has to come before the loop, where an empty key would make the modulo divide by zero.
    if (keyBytes.empty() || bytes.empty())
        return {};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= (uint8_t) keyBytes[i % keyBytes.size()];

    const auto* text = reinterpret_cast<const char*>(bytes.data());
    const auto length = (int) bytes.size();
    if (! juce::CharPointer_UTF8::isValidString(text, length))
        return {};
    return juce::String::fromUTF8(text, length);
}
