#include "GPUImageRawDataInput.h"
#include "GPUImageOpenGLESContext.h"

void GPUImageRawDataInput::cleanup()
{
    removeAllTargets();
    deleteOutputTexture();
}

void GPUImageRawDataInput::uploadBytes(const uint8_t* bytes, GPUSize size)
{
    if (outputTexture == 0)
        initializeOutputTexture();
    upload(bytes, size);
}

void GPUImageRawDataInput::updateDataFromBytes(const uint8_t* bytes, GPUSize size)
{
    upload(bytes, size);
}

void GPUImageRawDataInput::upload(const uint8_t* bytes, GPUSize size)
{
    uploadedSize = size;
    outputIsValid = false;
    if (outputTexture == 0 || ! GPUImageOpenGLESContext::acquire())
        return;
    glBindTexture(GL_TEXTURE_2D, outputTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei) size.width, (GLsizei) size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    outputIsValid = true;
}

void GPUImageRawDataInput::processData()
{
    // A copy: a target may change this source's list while the chain renders.
    const auto receivers = targets;
    for (const auto& target : receivers)
        passFrameTo(target, uploadedSize);
}
