/*
 * Draws pass 0 from the source texture, then lets each later pass read the texture the pass before
 * it wrote, swapping between two textures of the same size. lastPassDrawn records where the newest
 * result lies, and read-backs and targets are directed by it. Because that place shifts with the
 * pass count, targets are given the texture again each time they are informed.
 */
#include "GPUImageMultiPassTextureSamplingFilter.h"
#include "GLTexture.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUQuadDrawing.h"

namespace
{
    constexpr GLfloat transparent[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    constexpr int sourceUnit = 2;
}

void GPUImageMultiPassTextureSamplingFilter::initWithShaders(const juce::String& vertexSource,
                                                             const juce::String& fragmentSource, int count)
{
    initWithShaders(vertexSource, fragmentSource);
    passCount = count;
}

void GPUImageMultiPassTextureSamplingFilter::initWithShaders(const juce::String& vertexSource,
                                                             const juce::String& fragmentSource)
{
    GPUImageTextureSamplingFilter::initWithShaders(vertexSource, fragmentSource);
    passIndex = 0;
    // Without a program the location is -1, which glUniform1i silently ignores.
    filterPassUniform = program != nullptr ? program->uniformIndex("filterPass") : -1;
}

void GPUImageMultiPassTextureSamplingFilter::initializeOutputTexture()
{
    const ContextHold context;
    if (! context)
        return;
    glActiveTexture(GL_TEXTURE1);
    outputTexture = createLinearClampTexture();
    secondTexture = createLinearClampTexture();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GPUImageMultiPassTextureSamplingFilter::createFilterFramebuffer(GPUSize size)
{
    framebuffer = createFramebufferForTexture(outputTexture, size, framebufferIsComplete);
    secondFramebuffer = createFramebufferForTexture(secondTexture, size, secondFramebufferIsComplete);
}

void GPUImageMultiPassTextureSamplingFilter::destroyFilterFramebuffer()
{
    GPUImageTextureSamplingFilter::destroyFilterFramebuffer();
    deleteFramebuffer(secondFramebuffer, secondFramebufferIsComplete);
}

void GPUImageMultiPassTextureSamplingFilter::deleteOutputTexture()
{
    GPUImageTextureSamplingFilter::deleteOutputTexture();
    deleteTexture(secondTexture);
}

void GPUImageMultiPassTextureSamplingFilter::bindSecondFramebuffer()
{
    if (inputTextureSize.width == 0.0f || inputTextureSize.height == 0.0f)
        return;
    // If either framebuffer is missing both are rebuilt, so that the pair has one size;
    // size-dependent uniforms are then set again.
    if (framebuffer == 0 || secondFramebuffer == 0)
    {
        destroyFilterFramebuffer();
        createFilterFramebuffer(outputFrameSize());
        setupFilterForSize(outputFrameSize());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, secondFramebuffer);
    glViewport(0, 0, (GLsizei) inputTextureSize.width, (GLsizei) inputTextureSize.height);
}

// The framebuffer the last pass drew into, not the parity of the index one past it.
void GPUImageMultiPassTextureSamplingFilter::bindOutputFramebuffer()
{
    if (lastPassIsInSecondFramebuffer())
        bindSecondFramebuffer();
    else
        bindFilterFramebuffer();
}

bool GPUImageMultiPassTextureSamplingFilter::lastPassIsInSecondFramebuffer() const noexcept
{
    // Before the first render the pass count stands in for the last pass. Three passes end at
    // index 2, in the first framebuffer; two end at index 1, in the second. Changing the count
    // after a render does not move the result until the next one.
    const int lastPass = lastPassDrawn >= 0 ? lastPassDrawn : passCount - 1;
    return lastPass % 2 == 1;
}

GLuint GPUImageMultiPassTextureSamplingFilter::resultTexture() const noexcept
{
    return lastPassIsInSecondFramebuffer() ? secondTexture : outputTexture;
}

void GPUImageMultiPassTextureSamplingFilter::setInputTextureForTarget(GPUImageInput* target, int textureIndex)
{
    target->setInputTexture(resultTexture(), textureIndex);
}

// The result texture depends on the pass count, which may have changed since the targets
// were added.
void GPUImageMultiPassTextureSamplingFilter::informTargets()
{
    for (const auto& target : targets)
        setInputTextureForTarget(target.input, target.textureIndex);
    GPUImageTextureSamplingFilter::informTargets();
}

void GPUImageMultiPassTextureSamplingFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                             GLuint sourceTexture)
{
    if (preventRendering)
        return;
    // Stays false through each early return below, and becomes true only once the last pass is
    // drawn.
    outputIsValid = false;
    const ContextHold context;
    if (! context || ! hasUsableProgram())
        return;
    bindFilterFramebuffer();
    // Both framebuffers must be complete even when a single pass would use just the first.
    if (! framebufferIsComplete || ! secondFramebufferIsComplete)
        return;

    // Drawn whatever passCount is, so a count of 0 still gives one pass.
    drawPass(0, vertices, textureCoordinates, sourceTexture);
    // Later passes read this filter's own upright result: the input's rotation is applied once.
    const GLfloat* upright = textureCoordinatesForRotation(GPURotation::none);
    for (passIndex = 1; passIndex < passCount; ++passIndex)
    {
        const bool odd = passIndex % 2 == 1;
        if (odd)
            bindSecondFramebuffer();
        else
            bindFilterFramebuffer();
        // Pass 1 reads outputTexture and writes secondTexture, pass 2 the other way round. A pass
        // must not sample the texture it draws into, as GL leaves the result of that undefined.
        drawPass(passIndex, vertices, upright, odd ? outputTexture : secondTexture);
        // Waits until GL has finished this pass before the next one reads its texture.
        glFinish();
    }
    outputIsValid = true;
}

void GPUImageMultiPassTextureSamplingFilter::drawPass(int index, const GLfloat* vertices,
                                                      const GLfloat* textureCoordinates, GLuint source)
{
    passIndex = index;
    // Must come before the uniforms, which GL sets on the program in use.
    program->use();
    uploadUniforms();
    glUniform1i(filterPassUniform, index);
    // The background colour belongs to the first pass alone; later passes start from transparent,
    // so it is not laid down again.
    clearBoundFramebuffer(index == 0 ? backgroundColor : transparent);
    drawTexturedQuad(positionAttribute, textureCoordinateAttribute, vertices, textureCoordinates, source, sourceUnit,
                     inputTextureUniform);
    // Updated as each pass is drawn, so a render refused earlier leaves the previous result's
    // place intact.
    lastPassDrawn = index;
}
