/*
 * Keeps growable stacks of 4 × 4 matrices and, on top of them, three shared ones with a selected
 * current stack. The functions taking a MatrixStack do no locking and work on whatever the caller
 * owns. The mode functions take the lock, let initialisedStacks build the state if needed, then
 * act on the current stack's top. Transform calls build their matrix first and multiply it into
 * that top from the right.
 */
#include "MatrixMath.h"
#include <algorithm>
#include <mutex>

// The matrix stacks. The three process-wide ones are shared by every thread, so one lock
// guards them and their selection.

void initMatrixStack(MatrixStack* stack)
{
    // A new stack has storage but no top, so one push must come before anything reads top.
    stack->capacity = matrixStackInitialCapacity;
    stack->count = 0;
    stack->storage = new Matrix4[matrixStackInitialCapacity];
    stack->top = nullptr;
}

void pushMatrixStack(MatrixStack* stack, const Matrix4* m)
{
    const Matrix4 copy = *m; // m may point into the storage about to move
    stack->storage[stack->count] = copy;
    ++stack->count;
    // Growing as soon as the storage is full leaves a free slot for the next push, which writes
    // before it checks. The 30th push fills 30 of 30 and raises the capacity to 80; the 80th
    // raises it to 130.
    if (stack->count >= stack->capacity)
    {
        auto* grown = new Matrix4[(size_t) (stack->capacity + matrixStackGrowth)];
        std::copy(stack->storage, stack->storage + stack->count, grown);
        delete[] stack->storage;
        stack->storage = grown;
        stack->capacity += matrixStackGrowth;
    }
    // Set after the possible move, since the old top would point into deleted storage. Pointers to
    // top held across a push are equally unreliable.
    stack->top = stack->storage + stack->count - 1;
}

void popMatrixStack(MatrixStack* stack)
{
    if (stack->count <= 1)
        return;
    --stack->count;
    stack->top = stack->storage + stack->count - 1;
}

void releaseMatrixStack(MatrixStack* stack)
{
    delete[] stack->storage;
    *stack = MatrixStack {};
}

namespace
{
    struct ModeStacks
    {
        MatrixStack stacks[3];
        MatrixStack* current = nullptr;
        bool initialised = false;
    };

    std::mutex stacksLock;
    ModeStacks modeStacks;

    MatrixStack* stackOfMode(unsigned mode)
    {
        if (mode < matrixModeModelView || mode > matrixModeTexture)
            return nullptr;
        // The three mode values are consecutive, so the offset is the index: 0x1701 gives stack 1.
        return &modeStacks.stacks[mode - matrixModeModelView];
    }

    // Every entry point starts here, with the lock held.
    ModeStacks& initialisedStacks()
    {
        if (! modeStacks.initialised)
        {
            Matrix4 identity;
            identityMatrix4(&identity);
            for (auto& stack : modeStacks.stacks)
            {
                initMatrixStack(&stack);
                pushMatrixStack(&stack, &identity);
            }
            modeStacks.current = &modeStacks.stacks[0];
            modeStacks.initialised = true;
        }
        return modeStacks;
    }

    // The lock is held while change runs and is not recursive, so change must not call any of the
    // public mode functions.
    template <typename Change>
    void changeTop(Change&& change)
    {
        const std::lock_guard<std::mutex> guard(stacksLock);
        change(*initialisedStacks().current->top);
    }

    void multiplyTopBy(const Matrix4& m)
    {
        // With column vectors, the transform multiplied in last acts first: translate then rotate
        // turns a point before moving it.
        changeTop([&m](Matrix4& top) { multiplyMatrix4(&top, &top, &m); });
    }
}

void matrixMode(unsigned mode)
{
    const std::lock_guard<std::mutex> guard(stacksLock);
    auto& stacks = initialisedStacks();
    if (auto* stack = stackOfMode(mode))
        stacks.current = stack;
}

void pushMatrix()
{
    const std::lock_guard<std::mutex> guard(stacksLock);
    auto* stack = initialisedStacks().current;
    pushMatrixStack(stack, stack->top);
}

void popMatrix()
{
    const std::lock_guard<std::mutex> guard(stacksLock);
    popMatrixStack(initialisedStacks().current);
}

void loadIdentityMatrix()
{
    changeTop([](Matrix4& top) { identityMatrix4(&top); });
}

void loadMatrix(const Matrix4* m)
{
    changeTop([m](Matrix4& top) { top = *m; });
}

void multiplyMatrix(const Matrix4* m)
{
    multiplyTopBy(*m);
}

void translateMatrix(float x, float y, float z)
{
    Matrix4 t;
    multiplyTopBy(*translationMatrix4(&t, x, y, z));
}

void rotateMatrix(float degrees, float x, float y, float z)
{
    Matrix4 r;
    const Vec3 axis { x, y, z };
    multiplyTopBy(*rotationAxisAngleMatrix4(&r, &axis, degreesToRadians(degrees)));
}

void scaleMatrix(float x, float y, float z)
{
    Matrix4 s;
    multiplyTopBy(*scalingMatrix4(&s, x, y, z));
}

void getMatrix(unsigned mode, Matrix4* out)
{
    const std::lock_guard<std::mutex> guard(stacksLock);
    // Called for its effect: before the first use top is null and could not be copied.
    initialisedStacks();
    if (auto* stack = stackOfMode(mode))
        *out = *stack->top;
}

void freeAllMatrixStacks()
{
    const std::lock_guard<std::mutex> guard(stacksLock);
    // Returning here avoids building stacks merely to delete them. After a release the flag is
    // false again, so the next use starts afresh with identities.
    if (! modeStacks.initialised)
        return;
    for (auto& stack : modeStacks.stacks)
        releaseMatrixStack(&stack);
    modeStacks = ModeStacks {};
}

int32_t currentMatrixStackCapacity()
{
    const std::lock_guard<std::mutex> guard(stacksLock);
    return initialisedStacks().current->capacity;
}

int32_t currentMatrixStackCount()
{
    const std::lock_guard<std::mutex> guard(stacksLock);
    return initialisedStacks().current->count;
}
