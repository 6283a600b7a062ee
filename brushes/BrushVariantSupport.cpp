/*
 * Small OpenGL helpers that create, bind and free textures and set uniforms by name. Texture names
 * are held by the caller, with 0 meaning none, and prepareSheetTexture builds on that to choose
 * between uploading and rebinding.
 */
#include "BrushVariantSupport.h"
#include "GLProgram.h"
#include "GLTexture.h"
#include "SpriteSheet.h"
#include "SxImageRgbaBytes.h"

namespace brushgl
{
    void deleteTexture(GLuint& texture)
    {
        if (texture != 0)
            glDeleteTextures(1, &texture);
        // Zeroing the caller's name makes a second call harmless and tells prepareSheetTexture to
        // upload again.
        texture = 0;
    }

    GLuint uploadTexture(int unit, const void* bytes, int width, int height)
    {
        // The unit is selected first because texture binding acts on the active unit.
        glActiveTexture(GL_TEXTURE0 + (GLenum) unit);
        const GLuint texture = createLinearClampTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
        return texture;
    }

    void bindTexture(int unit, GLuint texture)
    {
        glActiveTexture(GL_TEXTURE0 + (GLenum) unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    }

    GLuint prepareSheetTexture(int unit, const SpriteSheet* sheet, GLuint& texture, bool reset)
    {
        // Leaves the caller's texture as it is, so one from an earlier sheet still has to be
        // deleted.
        if (sheet == nullptr || sheet->atlas == nullptr || sheet->atlas->isEmpty())
            return 0;
        if (reset || texture == 0)
        {
            deleteTexture(texture);
            texture = uploadTexture(unit, sheet->atlas->data, sheet->atlas->width, sheet->atlas->height);
        }
        else
            bindTexture(unit, texture);
        return texture;
    }

    // As in the other setters, the program must already be in use, since glUniform calls act on
    // the current one; a location of -1 is ignored.
    void setInt(const GLProgram& program, const char* name, int value)
    {
        glUniform1i(program.uniformIndex(name), value);
    }

    void setFloat(const GLProgram& program, const char* name, float value)
    {
        glUniform1f(program.uniformIndex(name), value);
    }

    void setVec2(const GLProgram& program, const char* name, float x, float y)
    {
        glUniform2f(program.uniformIndex(name), x, y);
    }

    void setVec3(const GLProgram& program, const char* name, const float* xyz)
    {
        glUniform3fv(program.uniformIndex(name), 1, xyz);
    }

    void setVec4(const GLProgram& program, const char* name, const float* xyzw)
    {
        glUniform4fv(program.uniformIndex(name), 1, xyzw);
    }
}
