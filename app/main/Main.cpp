#include "ProgramParts.h"
#include "Unihost.h"

#include "foundation/SxLargeBuffers.h"
#include "platform/SxProcesses.h"
#include "platform/SxWindowSystem.h"

#include <iostream>

namespace
{
    // A host's plug-in that gives up on a hosted run ends the program with SIGTERM and expects
    // this code.
    constexpr int endedByHostExitCode = 175;

    juce::JUCEApplicationBase* createUnihost()
    {
        return new Unihost();
    }
}

int main(int argc, char* argv[])
{
    sx::returnLargeBuffersToTheSystem();
    SxPlatform::exitWithCodeOnTermination(endedByHostExitCode);

    // Every start, the batch form too, builds the main window; the toolkit cannot run without
    // a display and would crash.
    if (! SxPlatform::ensureWindowManagerAtoms())
    {
        std::cerr << "Corvella needs an X display: DISPLAY is not set or its server cannot be reached." << std::endl;
        return 1;
    }

    installProgramParts();
    juce::JUCEApplicationBase::createInstance = &createUnihost;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
