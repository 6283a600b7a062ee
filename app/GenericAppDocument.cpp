#include "GenericAppDocument.h"

GenericAppDocument::GenericAppDocument(bool isMain)
    : isMainDocument(isMain)
{
    setName("document");
    setComponentID("document");
    setWantsKeyboardFocus(true);
    if (isMainDocument)
        mainDocument = this;
}

GenericAppDocument::~GenericAppDocument()
{
    if (mainDocument == this)
        mainDocument = nullptr;
}

void GenericAppDocument::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(38, 38, 38));
}
