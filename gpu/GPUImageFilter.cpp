/*
 * Runs one shader program over a full-screen quad and passes the result down the graph. Set-up
 * makes the output texture and program, an input size makes the framebuffer, and a new frame then
 * renders and informs the targets. Uniform setters only record values, which are sent once the
 * program is in use. Two flags steer the flow: outputIsValid tells read-backs whether there is a
 * frame to read, and preventRendering freezes that frame while a caller holds pixels from
 * readPixels.
 */
#include "GPUImageFilter.h"
#include "GPUImageOpenGLESContext.h"
#include "ProgramCache.h"
#include "SxImageRgbaBytes.h"
#include "SxUtilities.h"
#include "shaders/ShaderSourceText.h"
#include <typeinfo>

namespace
{
    // Clip-space corners: bottom left, bottom right, top left, top right. As a strip, the first
    // three and the last three make the two triangles.
    constexpr GLfloat quad[8] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };

    // (s, t) of each quad corner, by rotation mode; the last row also serves unknown modes.
    constexpr GLfloat rotationCoordinates[6][8] = {
        { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f }, // none
        { 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f }, // rotate left
        { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f }, // rotate right
        { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f }, // flip vertically
        { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f }, // flip horizontally
        { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f }, // rotate right and flip vertically
    };

    // Truncates, so an extent of 99.9 gives 99 pixels.
    GLsizei pixels(float extent) { return (GLsizei) extent; }

    void sendUniform(GLint location, int value) { glUniform1i(location, value); }
    void sendUniform(GLint location, float value) { glUniform1f(location, value); }
    void sendUniform(GLint location, juce::Point<float> value)
    {
        const GLfloat pair[2] = { value.x, value.y };
        glUniform2fv(location, 1, pair);
    }

    // The value's type picks the sendUniform overload. glUniform calls act on the program in use,
    // so the caller must have made this one current.
    template <typename Value>
    void sendAll(const GLProgram& program, const GPUUniformList<Value>& list)
    {
        for (const auto& [name, value] : list)
            sendUniform(program.uniformIndex(name), value);
    }
}

const GLfloat* GPUImageFilter::quadVertices() noexcept
{
    return quad;
}

const GLfloat* GPUImageFilter::textureCoordinatesForRotation(int rotationMode) noexcept
{
    // The range check keeps a stray mode from indexing outside the six rows.
    const bool known = rotationMode >= GPURotation::none && rotationMode <= GPURotation::rotateRightFlipVertically;
    return rotationCoordinates[known ? rotationMode : GPURotation::rotateRightFlipVertically];
}

void GPUImageFilter::newFrameReady()
{
    renderToTexture(quadVertices(), textureCoordinatesForRotation(inputRotation), inputTexture);
    // Waits until the GPU has finished drawing, so targets are told of a completed texture. They
    // are told even when nothing was drawn.
    glFinish();
    informTargets();
}

void GPUImageFilter::newFrameUnavailable()
{
    // During a read-back the last frame stays valid, as its pixels are still in use.
    if (! preventRendering)
        outputIsValid = false;
    informTargets();
}

void GPUImageFilter::setInputTexture(GLuint texture, int)
{
    inputTexture = texture;
}

void GPUImageFilter::setInputSize(GPUSize size, int)
{
    // A size that arrives during a read-back is not remembered either; the source has to send it
    // again afterwards. An equal size keeps the framebuffer and its contents.
    if (preventRendering || size == inputTextureSize)
        return;
    inputTextureSize = size;
    recreateFilterFramebuffer();
}

void GPUImageFilter::setInputRotation(int rotationMode, int)
{
    inputRotation = rotationMode;
}

void GPUImageFilter::endProcessing()
{
    for (const auto& target : targets)
        target.input->endProcessing();
}

void GPUImageFilter::informTargets()
{
    const auto size = sizeOfFramebuffer();
    // A copy: a target may change this filter's list while it renders.
    const auto receivers = targets;
    for (const auto& target : receivers)
        if (target.input != targetToIgnoreForUpdates)
            passFrameTo(target, size);
}

void GPUImageFilter::cleanup()
{
    // Targets go first, so this filter passes nothing on while its GL objects are being deleted.
    // Freeing the buffer at the end invalidates any pointer still held from readPixels.
    removeAllTargets();
    deleteOutputTexture();
    destroyFilterFramebuffer();
    releaseProgram();
    readBackBuffer.free();
}

void GPUImageFilter::initWithFragmentShader(const juce::String& fragmentSource)
{
    initWithShaders(defaultVertexShaderSource, fragmentSource);
}

void GPUImageFilter::initWithShaders(const juce::String& vertexSource, const juce::String& fragmentSource)
{
    // The texture is made once and kept when the filter is set up again with other shaders. The
    // recorded uniforms are kept too, while rotation and background colour return to their
    // defaults.
    if (outputTexture == 0)
        initializeOutputTexture();
    preventRendering = false;
    inputRotation = GPURotation::none;
    setBackgroundColor(0.0f, 0.0f, 0.0f, 0.0f);
    const ContextHold context;
    if (! context)
        return; // no program: the filter draws nothing

    program = programFromCache(vertexSource, fragmentSource);
    // GL applies attribute bindings at link time, so the names are added before linking. A program
    // that the cache returns already linked skips this.
    if (! program->isLinked())
        initializeAttributes();
    linkProgramIfNeeded(); // a failure is logged by the program
    positionAttribute = program->attributeIndex("position");
    textureCoordinateAttribute = program->attributeIndex("inputTextureCoordinate");
    inputTextureUniform = program->uniformIndex("inputImageTexture");
    program->use();
}

std::shared_ptr<GLProgram> GPUImageFilter::programFromCache(const juce::String& vertexSource, const juce::String& fragmentSource)
{
    // typeid on a polymorphic object gives the runtime class, so two subclasses get different keys
    // while instances of one class share a key. A name set beforehand wins.
    if (programName.isEmpty())
        programName = stripClassPrefix(typeid(*this).name());
    if (! useProgramCache)
        return std::make_shared<GLProgram>(vertexSource, fragmentSource);
    return ProgramCache::shared().obtain(programName, vertexSource, fragmentSource, checkCachedSource);
}

bool GPUImageFilter::linkProgramIfNeeded()
{
    return program != nullptr && program->link();
}

// A cached program stays alive in the cache; any other is deleted with the last reference.
void GPUImageFilter::releaseProgram()
{
    if (program == nullptr)
        return;
    // Taken before the reset, since dropping the last reference deletes a GL program.
    const ContextHold context;
    program.reset();
}

void GPUImageFilter::initializeAttributes()
{
    program->addAttribute("position");
    program->addAttribute("inputTextureCoordinate");
}

// For the known modes this is the same mapping as the coordinate table: rotateLeft takes (0.25,
// 0.5) to (0.5, 0.25), and corner (0, 0) to (1, 0), the first pair of its row. An unknown mode
// leaves the point unchanged.
juce::Point<float> GPUImageFilter::rotatedPoint(juce::Point<float> p, int rotationMode)
{
    switch (rotationMode)
    {
        case GPURotation::rotateLeft: return { 1.0f - p.y, p.x };
        case GPURotation::rotateRight: return { p.y, 1.0f - p.x };
        case GPURotation::flipVertically: return { p.x, 1.0f - p.y };
        case GPURotation::flipHorizontally: return { 1.0f - p.x, p.y };
        case GPURotation::rotateRightFlipVertically: return { p.y, p.x };
        default: return p;
    }
}

void GPUImageFilter::recreateFilterFramebuffer()
{
    cachedMaximumOutputSize = {};
    // Destroying first also marks the output invalid. If the input size is still zero, no new
    // framebuffer is made until a size arrives.
    destroyFilterFramebuffer();
    bindFilterFramebuffer();
}

GLuint GPUImageFilter::createFramebufferForTexture(GLuint texture, GPUSize size, bool& complete)
{
    GLuint name = 0;
    // Allocation works on unit 1, which leaves the input binding on unit 2 alone.
    glActiveTexture(GL_TEXTURE1);
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null pointer reserves storage with undefined contents; renderToTexture clears it before
    // drawing. The storage must exist before the completeness check, because an attachment without
    // it is incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels(size.width), pixels(size.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

void GPUImageFilter::createFilterFramebuffer(GPUSize size)
{
    framebuffer = createFramebufferForTexture(outputTexture, size, framebufferIsComplete);
}

void GPUImageFilter::deleteFramebuffer(GLuint& name, bool& complete)
{
    if (name == 0)
        return;
    const ContextHold context;
    // Leaves the default framebuffer bound, so later GL calls don't address the deleted one.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &name);
    name = 0;
    complete = false;
}

void GPUImageFilter::deleteTexture(GLuint& texture)
{
    // Takes no context itself, unlike deleteFramebuffer: the caller must have one current.
    if (texture != 0)
        glDeleteTextures(1, &texture);
    texture = 0;
}

void GPUImageFilter::destroyFilterFramebuffer()
{
    if (framebuffer == 0)
        return;
    deleteFramebuffer(framebuffer, framebufferIsComplete);
    // The texture survives, but without its framebuffer there is nothing to read the frame
    // through.
    outputIsValid = false;
}

void GPUImageFilter::bindFilterFramebuffer()
{
    // Returns without binding anything, so callers that draw must check the framebuffer
    // themselves.
    if (inputTextureSize.width == 0.0f || inputTextureSize.height == 0.0f)
        return;
    // Made on first use and then reused, so setupFilterForSize runs once per framebuffer, not once
    // per frame. Storage follows outputFrameSize while the viewport follows the input size; the
    // two agree unless a subclass overrides the former.
    if (framebuffer == 0)
    {
        createFilterFramebuffer(outputFrameSize());
        setupFilterForSize(outputFrameSize());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, pixels(inputTextureSize.width), pixels(inputTextureSize.height));
}

void GPUImageFilter::bindOutputFramebuffer()
{
    bindFilterFramebuffer();
}

int GPUImageFilter::useExternalOutput(GLuint externalFramebuffer, GLuint externalTexture, GPUSize size)
{
    // With a non-zero name here, bindFilterFramebuffer binds it and creates none, so
    // setupFilterForSize is not called. A later setInputSize with a different size deletes this
    // framebuffer and builds a new one around the external texture.
    framebuffer = externalFramebuffer;
    outputTexture = externalTexture;
    inputTextureSize = size;
    const ContextHold context;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebufferIsComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return 0;
}

void GPUImageFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture)
{
    if (preventRendering)
        return;
    // Cleared up front so that each early return below leaves no valid frame. The return above
    // comes first on purpose: during a read-back the old frame stays valid.
    outputIsValid = false;
    const ContextHold context;
    if (! context || ! hasUsableProgram())
        return;
    bindFilterFramebuffer();
    if (framebuffer == 0 || ! framebufferIsComplete)
        return; // drawing now would land in whatever framebuffer happens to be bound

    // Must precede the uniforms, which GL writes to the current program.
    program->use();
    uploadUniforms();
    glClearColor(backgroundColor[0], backgroundColor[1], backgroundColor[2], backgroundColor[3]);
    glClear(GL_COLOR_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(inputTextureUniform, 2);

    glEnableVertexAttribArray((GLuint) positionAttribute);
    glEnableVertexAttribArray((GLuint) textureCoordinateAttribute);
    // Stride 0 means tightly packed pairs. GL reads the arrays at the draw, so the caller's
    // pointers must stay valid until glDrawArrays returns.
    glVertexAttribPointer((GLuint) positionAttribute, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer((GLuint) textureCoordinateAttribute, 2, GL_FLOAT, GL_FALSE, 0, textureCoordinates);
    // Comes after the main input is bound, so a subclass may change the active texture unit
    // without disturbing it.
    bindExtraInputs();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    outputIsValid = true;
}

void GPUImageFilter::setBackgroundColor(float red, float green, float blue, float alpha)
{
    backgroundColor[0] = red;
    backgroundColor[1] = green;
    backgroundColor[2] = blue;
    backgroundColor[3] = alpha;
}

void GPUImageFilter::setInteger(int value, const juce::String& name)
{
    // Makes no GL call, so it needs no context and works before the program exists; the value
    // takes effect at the next upload.
    integerUniforms.set(name, value);
}

void GPUImageFilter::setFloat(float value, const juce::String& name)
{
    floatUniforms.set(name, value);
}

void GPUImageFilter::setFloatVector(juce::Point<float> value, const juce::String& name)
{
    vectorUniforms.set(name, value);
}

void GPUImageFilter::uploadUniforms()
{
    const ContextHold context;
    if (! context || program == nullptr)
        return;
    program->use();
    sendUniforms(*program, integerUniforms, floatUniforms, vectorUniforms);
}

// Locations are looked up by name at every upload: a cached program is shared by filters
// whose uniform sets differ.
void GPUImageFilter::sendUniforms(const GLProgram& target, const GPUUniformList<int>& integers,
                                  const GPUUniformList<float>& floats,
                                  const GPUUniformList<juce::Point<float>>& vectors) const
{
    sendAll(target, integers);
    sendAll(target, floats);
    sendAll(target, vectors);
}

void GPUImageFilter::forceProcessingAtSize(GPUSize size)
{
    overrideInputSize = ! size.isZero();
    // A zero size ends the override but leaves the current input size as it is.
    if (! overrideInputSize)
        return;
    inputTextureSize = size;
    forcedMaximumSize = {};
}

void GPUImageFilter::forceProcessingAtSizeRespectingAspect(GPUSize size)
{
    overrideInputSize = ! size.isZero();
    // Records the limit only; the input size does not change here.
    if (overrideInputSize)
        forcedMaximumSize = size;
}

bool GPUImageFilter::readOutputInto(uint8_t* destination, GPUSize expectedSize)
{
    const ContextHold context;
    if (! context || ! outputIsValid)
        return false;
    // glReadPixels reads from the bound framebuffer. The destination needs width · height · 4
    // bytes: 100 × 50 takes 20,000. RGBA rows are multiples of four bytes, so GL's default pack
    // alignment adds no padding.
    bindOutputFramebuffer();
    glReadPixels(0, 0, pixels(expectedSize.width), pixels(expectedSize.height), GL_RGBA, GL_UNSIGNED_BYTE, destination);
    return true;
}

uint8_t* GPUImageFilter::readPixels(int& rowStride)
{
    rowStride = 0;
    const auto size = outputFrameSize();
    if (! outputIsValid)
        return nullptr;
    // Zero-filled so that nothing stale shows if the read is cut short.
    readBackBuffer.calloc((size_t) pixels(size.width) * (size_t) pixels(size.height) * 4);
    if (! readOutputInto(readBackBuffer.get(), size))
    {
        readBackBuffer.free();
        return nullptr;
    }
    // Set only after a successful read, so a null result needs no freeReadPixels. For a width of
    // 640 the stride is 2560 bytes.
    preventRendering = true;
    rowStride = pixels(size.width) * 4;
    return readBackBuffer.get();
}

void GPUImageFilter::freeReadPixels()
{
    // The pointer from readPixels is invalid from here on, and rendering may resume.
    readBackBuffer.free();
    preventRendering = false;
}

bool GPUImageFilter::readIntoImage(SxImageRgbaBytes& image)
{
    const auto size = outputFrameSize();
    // The bytes land in the image without scaling, so the size must match exactly. Unlike
    // readPixels, this does not suspend rendering.
    if (image.data == nullptr || image.width != pixels(size.width) || image.height != pixels(size.height))
        return false;
    return readOutputInto(image.data, size);
}
