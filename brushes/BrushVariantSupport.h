#pragma once
#include <GLES2/gl2.h>
#include <cstdint>
#include "GPUSpriteRenderLock.h"
#include "GPUTiledPassRunner.h"

class GLProgram;
class SpriteSheet;

// GL steps the brush variants share. All need the shared context current.
namespace brushgl
{
    // Fixed texture units of the family (the brush atlas is on unit 4).
    enum Unit : int
    {
        colourCopyUnit = 0,
        normalTargetUnit = 1,
        canvasUnit = 2,
        fadeUnit = 3,
        spillUnit = 5,
        normalAtlasUnit = 6,
        wetCanvasUnit = 7,
    };

    void deleteTexture(GLuint& texture);
    // A new bilinear, edge-clamped texture of the RGBA bytes, bound on the unit.
    GLuint uploadTexture(int unit, const void* bytes, int width, int height);
    void bindTexture(int unit, GLuint texture);
    // Uploads the sheet's atlas on the unit when reset (or when there is no texture yet), else
    // binds the texture it has. 0, nothing bound, for a sheet without atlas.
    GLuint prepareSheetTexture(int unit, const SpriteSheet* sheet, GLuint& texture, bool reset);

    void setInt(const GLProgram& program, const char* name, int value);
    void setFloat(const GLProgram& program, const char* name, float value);
    void setVec2(const GLProgram& program, const char* name, float x, float y);
    void setVec3(const GLProgram& program, const char* name, const float* xyz);
    void setVec4(const GLProgram& program, const char* name, const float* xyzw);
}

// The sprite render lock and the shared context for a destructor that frees GL objects; the
// objects cannot be freed without the context.
class VariantCleanup
{
public:
    VariantCleanup() = default;
    explicit operator bool() const noexcept { return (bool) context; }

private:
    ScopedSpriteRenderLock lock { spriteRenderLock() };
    ContextHold context;
};
