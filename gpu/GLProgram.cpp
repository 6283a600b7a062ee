/*
 * Builds a GL program in steps whose order matters: the constructor compiles and attaches both
 * shaders, addAttribute fixes the attribute locations, and link joins everything. The two state
 * flags make the outcome of the first real link final. The shader ids stay valid until a link
 * succeeds, so a failure can still read their logs.
 */
#include "GLProgram.h"

namespace
{
    template <typename GetLength, typename GetText>
    juce::String readInfoLog(GLuint object, GetLength getLength, GetText getText)
    {
        // Shader ids are 0 after a successful link, so asking for their logs then yields an empty
        // string.
        if (object == 0)
            return {};
        GLint length = 0;
        getLength(object, GL_INFO_LOG_LENGTH, &length);
        if (length <= 0)
            return {};
        // The extra zeroed byte keeps the text terminated even if GL writes nothing, and the clamp
        // below keeps the length inside the buffer.
        juce::HeapBlock<char> text((size_t) length + 1, true);
        GLsizei written = 0;
        getText(object, length, &written, text.get());
        return juce::String::fromUTF8(text.get(), juce::jlimit(0, (int) length, (int) written)).trimEnd();
    }

    juce::String shaderInfoLog(GLuint shader) { return readInfoLog(shader, glGetShaderiv, glGetShaderInfoLog); }
}

GLProgram::GLProgram(juce::String vertexSource, juce::String fragmentSource)
{
    program = glCreateProgram();
    // A shader that fails to compile is still attached: the failure is reported with the link.
    vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource);
    fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
}

GLProgram::~GLProgram()
{
    // The ids are still set here only when no link has succeeded, since link clears them.
    if (vertexShader != 0)
        glDeleteShader(vertexShader);
    if (fragmentShader != 0)
        glDeleteShader(fragmentShader);
    // GL merely marks a program for deletion while it is in use, so it is unbound first.
    glUseProgram(0);
    if (program != 0)
        glDeleteProgram(program);
}

GLuint GLProgram::compileShader(GLenum type, const juce::String& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.toRawUTF8();
    // GL copies the source during this call, so the pointer into the string need not outlive it.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void GLProgram::addAttribute(const juce::String& name)
{
    if (attributes.contains(name))
        return;
    attributes.add(name);
    // The first name gets location 0, the second 1. A binding takes effect at the next link, so a
    // name added after linking would have an index here but no matching location in the program.
    glBindAttribLocation(program, (GLuint) (attributes.size() - 1), name.toRawUTF8());
}

GLint GLProgram::attributeIndex(const juce::String& name) const
{
    return attributes.indexOf(name);
}

GLint GLProgram::uniformIndex(const juce::String& name) const
{
    return glGetUniformLocation(program, name.toRawUTF8());
}

bool GLProgram::link()
{
    if (initialized)
        return true;
    // A failed link is not tried again, which also keeps its message from being logged on every
    // draw.
    if (linkFailed || program == 0)
        return false;

    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_FALSE)
    {
        linkFailed = true;
        logLinkFailure();
        return false;
    }

    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    // The shaders live on while attached to the program. Clearing the ids keeps the destructor
    // from deleting them twice.
    vertexShader = 0;
    fragmentShader = 0;
    initialized = true;
    return true;
}

void GLProgram::use()
{
    glUseProgram(program);
}

juce::String GLProgram::programLog() const
{
    return readInfoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

juce::String GLProgram::vertexShaderLog() const
{
    return shaderInfoLog(vertexShader);
}

juce::String GLProgram::fragmentShaderLog() const
{
    return shaderInfoLog(fragmentShader);
}

void GLProgram::logLinkFailure() const
{
    juce::String message("GPU: a shader program failed to build; its filter leaves its output unchanged.");
    const auto append = [&message](const char* title, const juce::String& log) {
        if (log.isNotEmpty())
            message << "\n" << title << ": " << log;
    };
    append("vertex shader", vertexShaderLog());
    append("fragment shader", fragmentShaderLog());
    append("link", programLog());
    juce::Logger::writeToLog(message);
}
