#include "shaders/ShaderSourceText.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
    std::string asText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    juce::String toBase64(const std::vector<uint8_t>& bytes)
    {
        return juce::Base64::toBase64(bytes.data(), bytes.size());
    }
}

TEST(DecodeBase64, ReadsUpToTheFirstEqualsSignOrForeignCharacter)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        { "TWFu", "Man" },
        { "TWFuTWFu", "ManMan" },
        { "TWE", "Ma" },         // last group of three characters: two bytes
        { "TQ", "M" },           // last group of two characters: one byte
        { "TWFuT", "Man" },      // a single leftover character gives nothing
        { "TWE=", "Ma" },
        { "TWFu=TWFu", "Man" },  // nothing after the first "="
        { "TWFu*TWFu", "Man" },  // nor after a character outside the alphabet
        { "TW\nFu", "M" },       // a line break is outside the alphabet too
        { "", "" },
        { "=TWFu", "" },
        { "+/+/", "\xfb\xff\xbf" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(asText(decodeBase64(c.text)), std::string(c.expected)) << "text: " << c.text;
}

TEST(DecodeBase64, RecoversWhatTheToolkitsEncoderWrote)
{
    juce::Random random(7);
    for (size_t length = 0; length < 70; ++length)
    {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes)
            b = (uint8_t) random.nextInt(256);
        EXPECT_EQ(decodeBase64(toBase64(bytes)), bytes) << "length " << length;
    }
}

TEST(DecipherShaderSource, XorsEachByteWithTheKeyCharacterAtItsPositionModuloTheKeyLength)
{
    const std::string key = "ABCDEFGHIJ";
    // 25 bytes scrambled with key characters 0-9, 0-9, 0-4: only the right positions give "x".
    std::vector<uint8_t> scrambled;
    for (size_t i = 0; i < 25; ++i)
        scrambled.push_back((uint8_t) (key[i % key.size()] ^ 'x'));

    EXPECT_EQ(decipherShaderSource(key, toBase64(scrambled)), juce::String(std::string(25, 'x')));
}

TEST(DecipherShaderSource, GivesShaderTextBackAndNothingForBytesThatAreNotText)
{
    const std::string key = shaderSourceKey;
    ASSERT_EQ(key.size(), 10u);
    const std::string glsl = "void main() { gl_FragColor = vec4(1.0); }";
    std::vector<uint8_t> scrambled;
    for (size_t i = 0; i < glsl.size(); ++i)
        scrambled.push_back((uint8_t) (glsl[i] ^ key[i % key.size()]));
    EXPECT_EQ(decipherShaderSource(key, toBase64(scrambled)), juce::String(glsl));

    const std::vector<uint8_t> notUtf8 = { (uint8_t) ('a' ^ key[0]), (uint8_t) (0xff ^ key[1]) };
    EXPECT_TRUE(decipherShaderSource(key, toBase64(notUtf8)).isEmpty());
    EXPECT_TRUE(decipherShaderSource(key, "").isEmpty());
}
