#include "ApplicationProcess.h"

namespace
{
    // How long an application asked to end may take before it is killed.
    constexpr int endGraceMs = 5000;
}

bool SpawnedApplicationProcess::start(const juce::File& program, const juce::StringArray& arguments)
{
    forget();
    error.clear();
    auto process = std::make_unique<SxPlatform::SxChildProcess>();
    if (! process->start({ program, arguments, {}, {} }))
    {
        error = process->getStartError();
        return false;
    }
    child = std::move(process);
    return true;
}

bool SpawnedApplicationProcess::hasShownUp()
{
    // posix_spawn returns once the program runs, so a started process has shown up.
    return child != nullptr;
}

bool SpawnedApplicationProcess::isRunning()
{
    return child != nullptr && child->isRunning();
}

void SpawnedApplicationProcess::end()
{
    if (! isRunning())
        return;
    child->terminate();
    if (child->waitForExit(endGraceMs).kind == SxPlatform::ProcessExit::Kind::stillRunning)
    {
        child->kill();
        child->waitForExit(-1);
    }
}

void SpawnedApplicationProcess::forget()
{
    // Finish ends a running application first; an ended one was collected by isRunning.
    child.reset();
}
