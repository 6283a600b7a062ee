#pragma once
#include "GLProgram.h"
#include "GPUImageOutput.h"
#include "GPUUniformList.h"
#include <memory>
#include <juce_graphics/juce_graphics.h>

// The working unit of the graph: one program that draws a full-screen quad, sampling the input
// texture, into a framebuffer whose colour attachment is the output texture. It sends its named
// uniforms before every draw, renders as soon as its source reports a frame and hands its
// texture and size on to its targets. Every texture and framebuffer is 8-bit RGBA, LINEAR and
// CLAMP_TO_EDGE.
//
// A filter without a usable program (no GL context, or a shader that failed to build) draws
// nothing and reports no valid frame, so its read-backs leave their images unchanged.
//
// The filter owns its framebuffer and output texture; call cleanup (with the context current)
// before deleting it.
class GPUImageFilter : public GPUImageOutput
{
public:
    // The program's key in the program cache; the plain class name unless set before the
    // program is built.
    juce::String programName;
    bool useProgramCache = false;
    // With the cache: drop the key's programs built from other sources when building this one.
    bool checkCachedSource = false;

    GPUImageFilter() = default;
    ~GPUImageFilter() override = default;

    void newFrameReady() override;
    void newFrameUnavailable() override;
    void setInputTexture(GLuint texture, int textureIndex) override;
    int nextAvailableTextureIndex() override { return 0; }
    // Ignored while a read-back is outstanding; a new size rebuilds the framebuffer.
    void setInputSize(GPUSize size, int textureIndex) override;
    void setInputRotation(int rotationMode, int textureIndex) override;
    GPUSize maximumOutputSize() override { return {}; }
    void endProcessing() override;
    void cleanup() override;
    void forceProcessingAtSize(GPUSize size) override;
    void forceProcessingAtSizeRespectingAspect(GPUSize size) override;
    // Rendering is suspended until freeReadPixels.
    uint8_t* readPixels(int& rowStride) override;
    void freeReadPixels() override;
    bool readIntoImage(SxImageRgbaBytes& image) override;

    virtual void initWithFragmentShader(const juce::String& fragmentSource);
    virtual void initWithShaders(const juce::String& vertexSource, const juce::String& fragmentSource);
    virtual std::shared_ptr<GLProgram> programFromCache(const juce::String& vertexSource, const juce::String& fragmentSource);
    virtual bool linkProgramIfNeeded();
    virtual void releaseProgram();
    virtual void initializeAttributes();
    // Called when the framebuffer is made for a size; the sampling filters set texel sizes here.
    virtual void setupFilterForSize(GPUSize /*size*/) {}
    virtual GPUSize rotatedSize(GPUSize size, int /*textureIndex*/) { return size; }
    virtual juce::Point<float> rotatedPoint(juce::Point<float> point, int rotationMode);
    virtual void recreateFilterFramebuffer();
    virtual GPUSize outputFrameSize() { return inputTextureSize; }
    virtual void createFilterFramebuffer(GPUSize size);
    virtual void destroyFilterFramebuffer();
    virtual void bindFilterFramebuffer();
    virtual void bindOutputFramebuffer();
    // Renders into the caller's framebuffer and texture from now on (the filter then owns them).
    virtual int useExternalOutput(GLuint externalFramebuffer, GLuint externalTexture, GPUSize size);
    virtual void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture);
    virtual void informTargets();
    virtual GPUSize sizeOfFramebuffer() { return inputTextureSize; }
    virtual void setBackgroundColor(float red, float green, float blue, float alpha);
    virtual void setInteger(int value, const juce::String& name);
    virtual void setFloat(float value, const juce::String& name);
    virtual void setFloatVector(juce::Point<float> value, const juce::String& name);
    virtual void uploadUniforms();

    // The quad's corners (x, y) in triangle-strip order, and the texture coordinates of each
    // corner for a rotation mode (any unknown mode reads like mode 5).
    static const GLfloat* quadVertices() noexcept;
    static const GLfloat* textureCoordinatesForRotation(int rotationMode) noexcept;

    const std::shared_ptr<GLProgram>& getProgram() const noexcept { return program; }
    GLuint getFramebuffer() const noexcept { return framebuffer; }

protected:
    // Called by renderToTexture just before its draw, with the program in use: filters with
    // further inputs bind them here.
    virtual void bindExtraInputs() {}
    bool hasUsableProgram() const noexcept { return program != nullptr && program->isLinked(); }
    // A new framebuffer, left bound, with the texture given storage of the size as its colour
    // attachment; complete says whether GL can draw into it.
    static GLuint createFramebufferForTexture(GLuint texture, GPUSize size, bool& complete);
    // Deletes a framebuffer made above (taking the context) and clears its name and flag.
    static void deleteFramebuffer(GLuint& framebuffer, bool& complete);
    // Deletes a texture if there is one and clears its name.
    static void deleteTexture(GLuint& texture);
    // Reads the output framebuffer into the destination; false (nothing read) without a
    // valid frame or context.
    bool readOutputInto(uint8_t* destination, GPUSize expectedSize);
    void sendUniforms(const GLProgram& target, const GPUUniformList<int>& integers, const GPUUniformList<float>& floats,
                      const GPUUniformList<juce::Point<float>>& vectors) const;

    GLuint inputTexture = 0;
    GLuint framebuffer = 0;
    bool framebufferIsComplete = false;
    std::shared_ptr<GLProgram> program;
    GLint positionAttribute = -1;
    GLint textureCoordinateAttribute = -1;
    GLint inputTextureUniform = -1;
    GLfloat backgroundColor[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    int inputRotation = GPURotation::none;
    bool preventRendering = false;
    GPUUniformList<int> integerUniforms;
    GPUUniformList<float> floatUniforms;
    GPUUniformList<juce::Point<float>> vectorUniforms;
    // This filter's own read-back: one outstanding at a time, freed by freeReadPixels.
    juce::HeapBlock<uint8_t> readBackBuffer;
};
