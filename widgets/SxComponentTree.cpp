#include "SxComponentTree.h"

namespace
{
    const juce::Identifier boundsExpressionKey("sxBoundsExpression");

    void appendDescendants(const juce::Component& root, juce::Array<juce::Component*>& out)
    {
        const int first = out.size();

        for (int i = root.getNumChildComponents(); --i >= 0;)
            out.add(root.getChildComponent(i));

        const int last = out.size();

        for (int i = first; i < last; ++i)
            appendDescendants(*out.getUnchecked(i), out);
    }
}

void setBoundsExpression(juce::Component& component, const juce::String& expression)
{
    component.getProperties().set(boundsExpressionKey, expression);
    juce::RelativeRectangle(expression).applyToComponent(component);
}

juce::String getBoundsExpression(const juce::Component& component)
{
    return component.getProperties()[boundsExpressionKey].toString();
}

void removeBoundsExpression(juce::Component& component)
{
    component.getProperties().remove(boundsExpressionKey);
    component.setPositioner(nullptr);
}

juce::Array<juce::Component*> collectDescendants(const juce::Component& root)
{
    juce::Array<juce::Component*> out;
    appendDescendants(root, out);
    return out;
}

juce::Component* findDescendantByName(const juce::Component& root, const juce::String& name)
{
    for (int i = root.getNumChildComponents(); --i >= 0;)
        if (root.getChildComponent(i)->getName() == name)
            return root.getChildComponent(i);

    for (int i = root.getNumChildComponents(); --i >= 0;)
        if (auto* found = findDescendantByName(*root.getChildComponent(i), name))
            return found;

    return nullptr;
}
