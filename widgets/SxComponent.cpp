#include "SxComponent.h"

#include "SxComponentTree.h"
#include "SxMainComponentServices.h"

SxComponent::SxComponent(const juce::String& name) : juce::Component(name) {}

SxComponent::~SxComponent()
{
    deleteAllChildren();
}

void SxComponent::modalPressedOutside()
{
    if (modalInputCallback != nullptr)
        modalInputCallback->modalInputAttempted(this);
}

SxUIComponent::SxUIComponent(const juce::String& name) : SxComponent(name) {}

void SxUIComponent::update()
{
    // Collected first: an update may rebuild a row's children.
    juce::Array<juce::Component::SafePointer<juce::Component>> targets;

    for (auto* component : collectDescendants(*this))
        targets.add(component);

    for (auto& target : targets)
        if (auto* bound = dynamic_cast<SxUpdateComponent*>(target.getComponent()))
            bound->update();
}

SxPaintComponent::SxPaintComponent(const juce::String& name, SxPaintComponentCallback* callback)
    : SxComponent(name), paintCallback(callback)
{
}

void SxPaintComponent::paint(juce::Graphics& g)
{
    if (paintCallback != nullptr)
        paintCallback->paintComponent(this, g);
}

SxInputCloseComponent::SxInputCloseComponent(const juce::String& name) : SxComponent(name)
{
    if (auto* services = getMainComponentServices())
        services->showModalPanel(this, false);
}

void SxInputCloseComponent::modalPressedOutside()
{
    if (auto* services = getMainComponentServices())
        services->hideModalPanel(this);

    if (modalInputCallback != nullptr)
        modalInputCallback->modalInputAttempted(this);

    delete this;
}
