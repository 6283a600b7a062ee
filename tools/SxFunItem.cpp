#include "SxFunItem.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxStoredNumber.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxWidgetRoutines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
    // Opens an item's edit call-out once the message loop gets to it. The item may be deleted
    // meanwhile (the tool deletes it, the effect drops its list): the message then does nothing.
    class OpenEditMenuMessage : public juce::CallbackMessage
    {
    public:
        explicit OpenEditMenuMessage(SxFunItem& itemToOpen) : item(&itemToOpen) {}

        void messageCallback() override
        {
            if (auto* target = item.get())
                target->showEditCallOut();
        }

    private:
        juce::WeakReference<SxFunItem> item;
    };

    // The frame the items are laid out on: the owner's, else the main component's work image.
    // A tool that builds presets has no main component; its owner still knows the frame.
    PathPoint itemFrame(FunStuffDelegate* owner)
    {
        if (owner != nullptr)
        {
            const PathPoint frame = owner->getItemFrame();
            if (frame.x > 0.0f && frame.y > 0.0f)
                return frame;
        }
        auto* main = getGenericAppComponent();
        const SxImageRgbaBytes* work = main != nullptr ? main->getWorkImage() : nullptr;
        return work != nullptr ? PathPoint((float) work->width, (float) work->height) : PathPoint(0.0f, 0.0f);
    }

    // How a stored picture of size (a, b) fits into the current one of size (w, h): the
    // factor and the offset that centres it.
    struct StoredFit
    {
        double scale = 1.0, offsetX = 0.0, offsetY = 0.0;
    };

    StoredFit fitStoredImage(double a, double b, double w, double h)
    {
        // Without both sizes there is nothing to fit: 1 / 0 would give endless centres and
        // sizes, and the owners would walk boxes of that size.
        const auto usable = [](double v) { return std::isfinite(v) && v > 0.0; };
        if (! usable(a) || ! usable(b) || ! usable(w) || ! usable(h))
            return {};
        const double k = std::min(w / a, h / b);
        return { k, (w - a * k) / 2.0, (h - b * k) / 2.0 };
    }

    // Places and sizes are pixels of the frame; far beyond any picture they only overflow the
    // owners' pixel boxes. A number that the factor takes past the float range reads 0, as a
    // stored one there does.
    constexpr double largestPlacement = 1.0e6;
    float placementValue(double value)
    {
        if (! std::isfinite(value) || std::abs(value) > (double) FLT_MAX)
            return 0.0f;
        return (float) std::clamp(value, -largestPlacement, largestPlacement);
    }
}

//==============================================================================
SxFunItem::SxFunItem()
{
    center = { 0.0f, 0.0f, 1.0f };
    scale = { 1.0f, 1.0f, 1.0f };
    orientation = 0.0;
    updateCorners();
}

SxFunItem::~SxFunItem()
{
    discardEditPanel();
    releaseImage();
    masterReference.clear();
}

void SxFunItem::setImage(SxImageRgbaBytes* newImage, bool owned)
{
    releaseImage();
    image = newImage;
    ownsImage = owned;
}

void SxFunItem::releaseImage()
{
    if (image != nullptr && ownsImage)
        image->release();
    image = nullptr;
}

SxFunItem* SxFunItem::createInstance() const { return new SxFunItem(); }

void SxFunItem::copyFrom(const SxFunItem& other)
{
    static_cast<SxPlacement&>(*this) = other;
    delegate = other.delegate;
    document = other.document;
    placementImageFileName = other.placementImageFileName;
    showsEditHandle = other.showsEditHandle;
    showsLockHandle = other.showsLockHandle;
    showsDeleteHandle = other.showsDeleteHandle;
    showsCloneHandle = other.showsCloneHandle;
    showsResetHandle = other.showsResetHandle;
    isCurrentlyLocked = other.isCurrentlyLocked;
    editPanelHasTitle = other.editPanelHasTitle;
    isFreeFormAspect = other.isFreeFormAspect;

    releaseImage();
    ownsImage = other.ownsImage;
    if (other.image != nullptr)
        image = other.ownsImage ? other.image->clone() : other.image;

    createEditPanel();
}

//==============================================================================
void SxFunItem::saveProperties(SxPropertySet& set) const
{
    if (placementImageFileName.isNotEmpty())
        set.setStringValue("placementImageFileName", placementImageFileName);
    const PathPoint work = itemFrame(delegate);
    set.setFloatValue("imageSize.x", work.x);
    set.setFloatValue("imageSize.y", work.y);
    set.setFloatValue("scaleX", scale.x);
    set.setFloatValue("scaleY", scale.y);
    set.setFloatValue("centerX", center.x);
    set.setFloatValue("centerY", center.y);
    set.setFloatValue("orientation", (float) orientation);
    // An undo snapshot gives the angle back exactly; files keep it as a float.
    if (SxPropertySet::MemorySnapshot::active())
        set.setDoubleValue("orientationExact", orientation);
    set.setBoolValue("isCurrentlyLocked", isCurrentlyLocked);
    set.setIntValue("isFreeFormAspect", isFreeFormAspect ? 1 : 0);
}

void SxFunItem::loadProperties(const SxPropertySet& set, int /*data*/)
{
    placementImageFileName = set.getValue("placementImageFileName", {});

    const PathPoint work = itemFrame(delegate);
    const StoredFit fit = fitStoredImage(readStoredFloat(set, "imageSize.x"), readStoredFloat(set, "imageSize.y"),
                                         work.x, work.y);
    scale.x = placementValue(readStoredFloat(set, "scaleX") * fit.scale);
    scale.y = placementValue(readStoredFloat(set, "scaleY") * fit.scale);
    center.x = placementValue(readStoredFloat(set, "centerX") * fit.scale + fit.offsetX);
    center.y = placementValue(readStoredFloat(set, "centerY") * fit.scale + fit.offsetY);
    orientation = readStoredFloat(set, "orientation");
    if (const double exact = set.getDoubleValue("orientationExact", orientation); std::isfinite(exact))
        orientation = exact;
    isCurrentlyLocked = set.getBoolValue("isCurrentlyLocked", false);
    // A set from before the flag was stored holds free-form items, while a new item is not.
    isFreeFormAspect = set.getIntValue("isFreeFormAspect", 1) != 0;
}

//==============================================================================
void SxFunItem::createEditPanel()
{
    discardEditPanel();
    updateCorners();

    const PathPoint size = getEditPanelSize();
    editPanel = std::make_unique<SxPanelComponent>(false, false);
    editPanel->setSize((int) size.x, (int) size.y);
    if (editPanelHasTitle)
    {
        editPanel->setTitle({});
        editPanel->buildPanel();
    }

    // The panel owns the content as its child.
    auto* content = new SxComponent(juce::String());
    editPanel->addAndMakeVisible(content);
    setBoundsExpression(*content, editPanelHasTitle ? "10, 30, left + parent.width - 20, top + parent.height - top - 14"
                                                    : "0, 0, left + parent.width, top + parent.height");
    buildEditControls(*content);
    hasEditPanel = true;
    notifyChanged();
}

void SxFunItem::discardEditPanel()
{
    discardEditCallOut();
    if (editPanel != nullptr)
        if (auto* parent = editPanel->getParentComponent())
            parent->removeChildComponent(editPanel.get());
    editPanel.reset();
    editControls.clear();
    hasEditPanel = false;
}

SxCallOutBox* SxFunItem::getEditCallOut() const noexcept { return editCallOut.getComponent(); }

void SxFunItem::discardEditCallOut()
{
    auto* box = editCallOut.getComponent();
    editCallOut = nullptr;
    if (box == nullptr)
        return;

    box->closeListener = nullptr;
    if (editPanel != nullptr && editPanel->getParentComponent() == box)
        box->removeChildComponent(editPanel.get());
    if (auto* services = getMainComponentServices(); services != nullptr && box->isCurrentlyModal(false))
        services->hideModalPanel(box);
    delete box;
}

PathPoint SxFunItem::getDefaultItemSize() const { return sizeAtDocumentScale(defaultItemHeight); }

PathPoint SxFunItem::sizeAtDocumentScale(float height) const
{
    const float scaled = height * getDocumentScale();
    const float width = image != nullptr && image->height > 0 ? scaled * (float) image->width / (float) image->height : scaled;
    return { width, scaled, 1.0f };
}

GenericAppDocument* SxFunItem::findDocument() const
{
    if (document != nullptr)
        return document;
    auto* main = getGenericAppComponent();
    return main != nullptr ? main->getDocument() : nullptr;
}

float SxFunItem::getDocumentScale() const
{
    const GenericAppDocument* canvas = findDocument();
    return canvas != nullptr ? canvas->getScaleFactor() : 1.0f;
}

//==============================================================================
void SxFunItem::openEditMenu() { (new OpenEditMenuMessage(*this))->post(); }

void SxFunItem::showEditCallOut()
{
    if (! hasEditPanel)
        return;
    notifyChanged();
    openEditCallOut();
}

void SxFunItem::openEditCallOut()
{
    GenericAppDocument* canvas = findDocument();
    // One box at a time: the panel can sit in only one.
    if (canvas == nullptr || editPanel == nullptr || editCallOut != nullptr)
        return;

    const SxRectF box = getBoundingBox();
    const PathPoint topLeft = canvas->imageToComponent({ box.left, box.top });
    const PathPoint bottomRight = canvas->imageToComponent({ box.right, box.bottom });
    const juce::Rectangle<int> target((int) topLeft.x, (int) topLeft.y, (int) (bottomRight.x - topLeft.x + 1.0f),
                                      (int) (bottomRight.y - topLeft.y + 1.0f));

    auto* callOut = new SxCallOutBox(*editPanel, target, canvas, false);
    callOut->closeListener = this;
    editCallOut = callOut;
    if (auto* main = getGenericAppComponent())
        main->showModalPanel(callOut, false);
    editCallOutOpened();
}

void SxFunItem::controlChanged(juce::Component* control)
{
    auto* box = editCallOut.getComponent();
    if (control == nullptr || control != box)
        return;

    // Told from inside the box's own event handling: it goes once that has returned.
    editCallOut = nullptr;
    if (editPanel != nullptr && editPanel->getParentComponent() == box)
        box->removeChildComponent(editPanel.get());
    deleteAsynchronously(box);
    editCallOutClosed();
}

bool SxFunItem::toggleLocked()
{
    isCurrentlyLocked = ! isCurrentlyLocked;
    return isCurrentlyLocked;
}

bool SxFunItem::hasRoomForEditPanel() const
{
    const auto* main = getGenericAppComponent();
    return main != nullptr && main->getHeight() >= (int) getEditPanelSize().y + editPanelMargin;
}

void SxFunItem::notifyChanged()
{
    for (SxUpdateComponent* control : editControls)
        control->update();
    if (document == nullptr)
        if (auto* main = getGenericAppComponent())
            document = main->getDocument();
}
