#pragma once
#include "GPUImageFilter.h"

// A filter with a second input image: "inputImageTexture2", sampled at the varying
// `textureCoordinate2` of the two-input vertex shader. The first output added with
// addTarget(target) feeds input 0 and the next feeds input 1; a zero size on input 0 frees it
// for the next output again. The filter renders when its first input reports a frame.
class GPUImageTwoInputFilter : public GPUImageFilter
{
public:
    void initWithFragmentShader(const juce::String& fragmentSource) override;
    void initWithShaders(const juce::String& vertexSource, const juce::String& fragmentSource) override;
    void initializeAttributes() override;
    void setInputTexture(GLuint texture, int textureIndex) override;
    int nextAvailableTextureIndex() override { return hasReceivedFirstTexture ? 1 : 0; }
    void setInputSize(GPUSize size, int textureIndex) override;
    void setInputRotation(int rotationMode, int textureIndex) override;
    GPUSize rotatedSize(GPUSize size, int textureIndex) override;

    GLuint getSecondInputTexture() const noexcept { return secondInputTexture; }

protected:
    void bindExtraInputs() override;

    GLint secondCoordinateAttribute = -1;
    GLint secondTextureUniform = -1;
    int secondInputRotation = GPURotation::none;
    GLuint secondInputTexture = 0;
    bool hasReceivedFirstTexture = false;
};
