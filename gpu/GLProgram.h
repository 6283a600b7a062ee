#pragma once
#include <GLES2/gl2.h>
#include <juce_core/juce_core.h>

// One GLSL ES program built from a vertex and a fragment source. Attributes are bound to the
// index of their name in the order they are added, before `link`. All calls need the shared
// GL context current on the calling thread, the destructor included.
//
// A failed compile or link is written to the log once, with the GL info logs; the program
// then stays unlinked (later `link` calls fail at once) and draws nothing.
class GLProgram
{
public:
    GLProgram(juce::String vertexSource, juce::String fragmentSource);
    virtual ~GLProgram();

    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Appends the name and binds it to its index, unless it is already there.
    void addAttribute(const juce::String& name);
    // Position of the name among the added attributes; -1 when absent.
    GLint attributeIndex(const juce::String& name) const;
    // Location of the uniform in the linked program; -1 when it has no such active uniform.
    GLint uniformIndex(const juce::String& name) const;

    bool link();
    bool isLinked() const noexcept { return initialized; }
    void use();

    juce::String programLog() const;
    juce::String vertexShaderLog() const;
    juce::String fragmentShaderLog() const;

private:
    static GLuint compileShader(GLenum type, const juce::String& source);
    void logLinkFailure() const;

    juce::StringArray attributes;
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    bool initialized = false;
    bool linkFailed = false;
};
