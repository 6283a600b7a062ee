#pragma once
#include <GLES2/gl2.h>

// A new texture that samples bilinearly and clamps at its edges, the setting every pass of
// the filter graph uses. The caller holds the shared context and owns the texture.
inline GLuint createLinearClampTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Fills the bound texture with width × height RGBA bytes, first row first. False when GL
// refused them (a side beyond its limit, no memory for them): a pass sampling the texture
// would read black, so it must not claim to have drawn. Errors left by earlier calls are
// cleared first, so only this upload's count.
inline bool uploadRgbaToBoundTexture(const void* pixels, int width, int height)
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return glGetError() == GL_NO_ERROR;
}
