#pragma once
#include "GLTexture.h"
#include <cstdint>

// A texture made from CPU bytes for one draw on a texture unit of its own, deleted after it,
// for filters that read a second image beside their input. Needs the shared context current.
class GPUUploadedTexture
{
public:
    GPUUploadedTexture() = default;
    ~GPUUploadedTexture() = default; // the owner deletes it with the context current: release
    GPUUploadedTexture(const GPUUploadedTexture&) = delete;
    GPUUploadedTexture& operator=(const GPUUploadedTexture&) = delete;

    // Makes the texture on the unit (left active and bound) and fills it with width × height
    // RGBA bytes; nearest: NEAREST instead of LINEAR sampling. False when GL refused the bytes.
    bool upload(int unit, const uint8_t* pixels, int width, int height, bool nearest)
    {
        glActiveTexture((GLenum) (GL_TEXTURE0 + unit));
        name = createLinearClampTexture();
        if (nearest)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return uploadRgbaToBoundTexture(pixels, width, height);
    }

    void release(int unit)
    {
        if (name == 0)
            return;
        glActiveTexture((GLenum) (GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &name);
        name = 0;
    }

    GLuint getName() const noexcept { return name; }

private:
    GLuint name = 0;
};
