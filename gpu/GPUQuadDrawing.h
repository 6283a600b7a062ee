#pragma once
#include <GLES2/gl2.h>

// Draws the full-screen strip with the bound program, sampling the texture on the given unit:
// the steps every extra pass of the multi-pass and two-pass filters repeats. The caller has
// bound the target framebuffer and set the program's uniforms.
inline void drawTexturedQuad(GLint positionAttribute, GLint coordinateAttribute, const GLfloat* vertices,
                             const GLfloat* textureCoordinates, GLuint texture, int textureUnit, GLint samplerUniform)
{
    glActiveTexture((GLenum) (GL_TEXTURE0 + textureUnit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(samplerUniform, textureUnit);
    glEnableVertexAttribArray((GLuint) positionAttribute);
    glEnableVertexAttribArray((GLuint) coordinateAttribute);
    glVertexAttribPointer((GLuint) positionAttribute, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer((GLuint) coordinateAttribute, 2, GL_FLOAT, GL_FALSE, 0, textureCoordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

inline void clearBoundFramebuffer(const GLfloat (&colour)[4])
{
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}
