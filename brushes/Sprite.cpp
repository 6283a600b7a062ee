/*
 * Stores, places and draws one textured quad. A record is written as a fixed run of 32-bit values
 * and read back through RecordReader, which accepts older, shorter layouts by version. For
 * drawing, getCorners gives the quad in local coordinates and getModelMatrix places and turns it;
 * draw hands both to GL with the colours and options, and lets the renderer add its own uniforms
 * before the draw call and react after it.
 */
#include "Sprite.h"
#include <cmath>
#include <cstring>
#include "GLProgram.h"
#include "LocationMap.h"
#include "SpriteRenderer.h"
#include "SpriteSheet.h"

namespace
{
    // One little-endian 32-bit value; false at the end of the stream.
    bool readWord(juce::InputStream& stream, uint32_t& word)
    {
        uint8_t bytes[4];
        if (stream.read(bytes, 4) != 4)
            return false;
        // Shifts make the result independent of the host's byte order: 00 00 80 3F becomes
        // 0x3F800000, the float 1.
        word = (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
        return true;
    }

    // Reads the values of one record in order; after the stream ended, nothing more is read.
    class RecordReader
    {
    public:
        explicit RecordReader(juce::InputStream& s) : stream(s) {}

        void number(float& field)
        {
            uint32_t word = 0;
            if (! next(word))
                return;
            float f;
            std::memcpy(&f, &word, sizeof f);
            // An infinity or NaN is consumed but dropped, so the field keeps its earlier value and
            // the following values stay aligned.
            if (std::isfinite(f))
                field = f;
        }

        void integer(int32_t& field)
        {
            uint32_t word = 0;
            if (next(word))
                field = (int32_t) word;
        }

        // Four int32 channels, each cut to its low byte.
        void colour(PackedColor& field)
        {
            uint32_t r = 0, g = 0, b = 0, a = 0;
            // The stream order is red, green, blue, alpha, while packed::make takes alpha first. A
            // colour cut short leaves the field unchanged.
            if (next(r) && next(g) && next(b) && next(a))
                field = packed::make((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b);
        }

        bool whole() const noexcept { return ! ended; }

    private:
        bool next(uint32_t& word)
        {
            // Once set, ended stays set, so a caller can read a whole record and check whole()
            // once at the end.
            ended = ended || ! readWord(stream, word);
            return ! ended;
        }

        juce::InputStream& stream;
        bool ended = false;
    };

    void writeColour(juce::OutputStream& stream, PackedColor c)
    {
        stream.writeInt(packed::red(c));
        stream.writeInt(packed::green(c));
        stream.writeInt(packed::blue(c));
        stream.writeInt(packed::alpha(c));
    }

    // Two triangles sharing the diagonal from corner 2 to corner 0; the indices rely on the corner
    // order of getCorners.
    const GLubyte quadIndices[6] = { 0, 1, 2, 2, 3, 0 };
}

void colorToShaderVector(PackedColor colour, float* out4) noexcept
{
    out4[0] = (float) packed::red(colour) / 255.0f;
    out4[1] = (float) packed::green(colour) / 255.0f;
    out4[2] = (float) packed::blue(colour) / 255.0f;
    out4[3] = (float) packed::alpha(colour) / 255.0f;
}

// Scales about the coordinate origin, not the sprite's centre: by 2, a 4 × 6 sprite at (10, 20)
// becomes 8 × 12 at (20, 40).
void Sprite::scale(float factor)
{
    position.x *= factor;
    position.y *= factor;
    width *= factor;
    height *= factor;
}

void Sprite::setOptions(float a, float b, float c)
{
    options[0] = a;
    options[1] = b;
    options[2] = c;
}

// Keeps cellIndex and texCoords in step. Reading a record restores just the index, so the
// coordinates need this call afterwards.
void Sprite::setCell(const SpriteSheet& sheet, int index)
{
    cellIndex = index;
    sheet.getCellTexCoords(index, texCoords);
}

// The layout is the same for every version: 26 values, 104 bytes, which matches what
// readFromStream expects from version 258 on. Order and count must change in both together.
void Sprite::writeToStream(juce::OutputStream& stream, int /*version*/) const
{
    for (float f : { pivotOffset.x, pivotOffset.y, position.x, position.y, rotation, quadOrigin.x, quadOrigin.y, width, height })
        stream.writeFloat(f);
    writeColour(stream, color);
    writeColour(stream, color2);
    for (float f : { opacity, value, extra.x, extra.y, options[0], options[1], options[2] })
        stream.writeFloat(f);
    stream.writeInt(sheetIndex);
    stream.writeInt(cellIndex);
}

bool Sprite::readFromStream(juce::InputStream& stream, int version)
{
    // Reading into a copy leaves the sprite untouched when the stream ends early, and lets fields
    // an older version lacks keep their present values. Records take 80 bytes before version 256,
    // then 96, 100 and 104.
    Sprite read(*this);
    RecordReader reader(stream);
    for (float* f : { &read.pivotOffset.x, &read.pivotOffset.y, &read.position.x, &read.position.y, &read.rotation,
                      &read.quadOrigin.x, &read.quadOrigin.y, &read.width, &read.height })
        reader.number(*f);
    reader.colour(read.color);
    if (version >= 256)
        reader.colour(read.color2);
    for (float* f : { &read.opacity, &read.value, &read.extra.x, &read.extra.y, &read.options[0], &read.options[1],
                      &read.options[2] })
        reader.number(*f);
    if (version >= 257)
        reader.integer(read.sheetIndex);
    if (version >= 258)
        reader.integer(read.cellIndex);
    if (! reader.whole())
        return false;
    *this = read;
    return true;
}

bool Sprite::hasPlaceableNumbers() const noexcept
{
    constexpr float largestPlacement = 1.0e6f;
    for (float v : { position.x, position.y, width, height, rotation, quadOrigin.x, quadOrigin.y, pivotOffset.x,
                     pivotOffset.y })
        if (! std::isfinite(v) || std::abs(v) > largestPlacement)
            return false;
    return true;
}

// Writes eight floats, x before y, going round the quad from its origin. Position is left out, as
// the model matrix adds it.
void Sprite::getCorners(float* out) const noexcept
{
    const float x0 = quadOrigin.x, y0 = quadOrigin.y, x1 = x0 + width, y1 = y0 + height;
    const float corners[8] = { x0, y0, x1, y0, x1, y1, x0, y1 };
    std::memcpy(out, corners, sizeof corners);
}

void Sprite::getModelMatrix(Matrix4* out, const PathPoint& offset) const noexcept
{
    // The pivot is half the size plus pivotOffset, in local coordinates. A 20 × 10 sprite at (100,
    // 50) with no offsets has pivot (10, 5), which lands on (110, 55) at any angle; a quarter turn
    // takes local (0, 0) to (115, 45). Without rotation the two pivot shifts cancel.
    const float px = width / 2.0f + pivotOffset.x, py = height / 2.0f + pivotOffset.y;
    translationMatrix4(out, position.x + offset.x + px, position.y + offset.y + py, 0.0f);
    if (std::abs(rotation) > smallestRotation)
    {
        Matrix4 turn;
        multiplyMatrix4(out, out, rotationZMatrix4(&turn, rotation));
    }
    Matrix4 back;
    multiplyMatrix4(out, out, translationMatrix4(&back, -px, -py, 0.0f));
}

void Sprite::draw(GLProgram& /*program*/, SpriteRenderer& renderer, SxImageRgbaBytes& /*target*/, SpriteSheetList* sheets,
                  const LocationMap& map, const PathPoint& offset)
{
    // A sheet that cannot be bound skips the sprite entirely, including the renderer's calls;
    // without a sheet list, whatever texture is bound stays in use.
    if (sheets != nullptr && ! sheets->bindTexture(sheetIndex))
        return;
    float corners[8];
    getCorners(corners);
    Matrix4 model;
    getModelMatrix(&model, offset);

    float c[4];
    glUniform1f(map[LocationMap::uOpacity], opacity);
    colorToShaderVector(color, c);
    glUniform4fv(map[LocationMap::uColor], 1, c);
    colorToShaderVector(color2, c);
    glUniform4fv(map[LocationMap::uColor2], 1, c);
    colorToShaderVector(color3, c);
    glUniform4fv(map[LocationMap::uColor3], 1, c);
    glUniform3fv(map[LocationMap::uOptions], 1, options);
    glUniformMatrix4fv(map[LocationMap::uModelMatrix], 1, GL_FALSE, model.m);
    glUniform2f(map[LocationMap::uPos], position.x, position.y);

    // These pointers refer to client memory that GL reads during glDrawElements, so corners must
    // live until then and no array buffer may be bound. The indices likewise need no element
    // buffer bound.
    glVertexAttribPointer((GLuint) map[LocationMap::aPos], 2, GL_FLOAT, GL_FALSE, 0, corners);
    glVertexAttribPointer((GLuint) map[LocationMap::aTc], 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    // Runs after the common uniforms, so a renderer can replace any of them for this sprite.
    renderer.setSpriteUniforms(*this, map);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, quadIndices);
    renderer.afterSpriteDrawn(*this, map);
}
