#pragma once
// A preview copy is one from its first line: while a scope lives on a thread, every layer
// constructed on that thread is marked before any constructor of its class runs, so no
// constructor of a copy (nor of the template the thumbnail renderer copies from) resets the
// brushing, items or brush values the layers of its class share.
class PreviewCopyScope
{
public:
    PreviewCopyScope() noexcept;
    ~PreviewCopyScope();
    PreviewCopyScope(const PreviewCopyScope&) = delete;
    PreviewCopyScope& operator=(const PreviewCopyScope&) = delete;

    // Whether a scope lives on the calling thread.
    static bool active() noexcept;

private:
    bool outer;
};
