#pragma once
#include <juce_core/juce_core.h>
#include "MatrixMath.h"
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class GLProgram;
class LocationMap;
class SpriteRenderer;
class SpriteSheet;
class SpriteSheetList;
class SxImageRgbaBytes;

// One brush dab: a cell of a brush-tip atlas drawn as a textured quad, placed, sized, turned,
// tinted and faded. Callers make dabs on the heap, hand a vector of pointers to a renderer in
// drawing order and delete them afterwards; the renderer keeps none.
//
// The quad's local corners are quadOrigin + (0, 0), (width, 0), (width, height), (0, height);
// it turns by rotation (clockwise as the image is seen, rows growing downwards) about the
// pivot (width / 2, height / 2) + pivotOffset and is moved by position.
class Sprite
{
public:
    // The stream form written by the dab store.
    static constexpr int currentStreamVersion = 258;
    // Rotations this small are drawn unturned.
    static constexpr float smallestRotation = 0.00001f;

    Sprite() = default;
    virtual ~Sprite() = default;

    // The type tag of the stream form.
    virtual juce::String getTypeName() const { return "Sprite"; }
    // Position and size times the factor; the pivot offset and quad origin stay.
    virtual void scale(float factor);
    virtual void setValue(float v) { value = v; }
    virtual float getValue() const { return value; }
    virtual void setExtra(const PathPoint& point) { extra = point; }
    virtual void setOptions(float a, float b, float c);
    // Always all 26 values of the current form, whatever the version.
    virtual void writeToStream(juce::OutputStream& stream, int version) const;
    // The values the version holds (colour2 from 256, sheetIndex from 257, cellIndex from
    // 258); the others and the texture coordinates stay. A value that is not a finite number
    // leaves its field as it was. False, and the dab unchanged, when the stream ends early.
    virtual bool readFromStream(juce::InputStream& stream, int version);

    void setSize(float w, float h) { width = w; height = h; }
    void setRotation(float angle) { rotation = angle; }
    void setOpacity(float o) { opacity = o; }
    void setPosition(float x, float y) { position = { x, y }; }
    // Stores the index and copies the cell's corner texture coordinates; leaves sheetIndex and
    // the size alone (callers size the dab with SpriteSheet::getDabSize).
    void setCell(const SpriteSheet& sheet, int index);
    // Nothing in the program calls these two.
    void setPivotOffset(float x, float y) { pivotOffset = { x, y }; }
    void setQuadOrigin(float x, float y) { quadOrigin = { x, y }; }

    // Whether position, size, rotation, origin and pivot are finite and small enough to place
    // on an image of 16-bit sides (larger ones would only overflow its pixel bounds).
    bool hasPlaceableNumbers() const noexcept;
    // The four local corners, x and y each, corner 0 first.
    void getCorners(float* out8) const noexcept;
    // translation(position + offset + pivot) × rotation × translation(−pivot).
    void getModelMatrix(Matrix4* out, const PathPoint& offset) const noexcept;

    // Draws the dab with the pass's program current: binds its sheet's texture (none when
    // sheets is null: the pass has bound the one texture all its dabs use), sets its uniforms,
    // points the attributes at its corners and texture coordinates, runs the renderer's hooks
    // around one six-index draw. Needs the shared context current.
    void draw(GLProgram& program, SpriteRenderer& renderer, SxImageRgbaBytes& target, SpriteSheetList* sheets,
              const LocationMap& map, const PathPoint& offset);

    Vec2 pivotOffset { 0.0f, 0.0f };
    Vec2 position { 0.0f, 0.0f };
    float rotation = 0.0f;
    Vec2 quadOrigin { 0.0f, 0.0f };
    float width = 0.0f, height = 0.0f;
    PackedColor color = packed::make(255, 0, 0, 0);
    PackedColor color2 = packed::make(255, 0, 0, 0);
    PackedColor color3 = packed::make(255, 0, 0, 0);
    float opacity = 1.0f;
    float value = 0.0f;
    PathPoint extra;
    float options[3] = { 0.0f, 0.0f, 0.0f };
    float texCoords[8] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    int32_t sheetIndex = 0; // creators assign it directly
    int32_t cellIndex = 0;
};

// A colour as the shader takes it: (red, green, blue, alpha) / 255.
void colorToShaderVector(PackedColor colour, float* out4) noexcept;
