#pragma once
#include "SxEllipseTool.h"

#include "app/AddonCallback.h"
#include "foundation/SxGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SxImageAlphaByte;

// Gives a layer up to four "detail" ellipses: the ellipse tool and its option panel among the
// layer's tools, the ellipses saved with the layer's settings in a 1000 × 1000 frame, kept in
// step with full-size renders, and turned before each render into a soft grey mask (255 inside
// the ellipses) that the layer may use.
//
// Threads: the ellipses are edited on the GUI thread, in place by the tool; renders read a copy
// that the GUI thread hands over under the lock whenever the ellipses change.
class EllipseAddon : public SxEllipseToolCallback, public AddonCallback
{
public:
    // Saved ellipses live in this frame, whatever the picture's size.
    static constexpr float savedFrameSide = 1000.0f;
    // The mask reaches this much beyond each ellipse's radii.
    static constexpr float maskRadiusScale = 1.2f;

    explicit EllipseAddon(Layer& owner);
    ~EllipseAddon() override;

    void ellipsesChanged() override;
    std::vector<EllipseShape>& getEllipses() override { return ellipses; }
    // No caller asks it.
    virtual bool ellipseAddonReserved() const { return true; }
    virtual void deselectAll();
    // Asked by addTools before it builds anything.
    virtual bool canBuildTools() const { return true; }
    // The ellipses handed to renders, as a soft mask into the caller's mask of the picture's size.
    virtual void renderEllipsesInto(SxImageAlphaByte& mask);

    bool controlChanged(juce::Component* control) override;
    void addTools(Layer* target) override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void deactivate() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void prepareRender(const RenderRequest& renderRequest) override;

    bool toggleInvert();
    void setInvert(bool invert);
    bool isInverted() const noexcept { return invertEllipses.load(); }
    // A selected ellipse in the middle of the work image, a fifth of its size, slightly turned
    // unless the host wants it upright; none while no picture is open.
    std::optional<EllipseShape> makeDefaultEllipse() const;

    // The mask the last render built (read on the thread that rendered); null before.
    const SxImageAlphaByte* getEllipseMask() const noexcept { return ellipseMask.get(); }
    SxEllipseTool* getEllipseTool() const noexcept { return ellipseTool.getComponent(); }
    juce::Button* getAddButton() const noexcept { return addButton.getComponent(); }
    juce::Button* getRemoveButton() const noexcept { return removeButton.getComponent(); }

    // The mask of a set of ellipses: each reaches maskRadiusScale beyond its radii, several are
    // merged, and the whole is inverted on request.
    static void renderEllipses(const std::vector<EllipseShape>& shapes, bool invert, SxImageAlphaByte& mask);

    std::atomic<bool> maskEnabled { true };

private:
    void buildOptionPanel(juce::Component& panel, Layer& listener);
    void updateButtons();
    void showToolAfterListChange();
    // Hands the ellipses over to the renders.
    void publishEllipses();
    std::vector<EllipseShape> publishedEllipses() const;
    // The work image's size, or the frame's own when no picture is open.
    PathPoint workSize() const;
    void rescaleAll(const PathPoint& to, const PathPoint& from);

    std::vector<EllipseShape> ellipses;
    // Owned by the layer's tool list and the tool's panel; forgotten when they go.
    juce::Component::SafePointer<SxEllipseTool> ellipseTool;
    juce::Component::SafePointer<juce::Button> addButton, removeButton;
    std::atomic<bool> invertEllipses { false };
    std::unique_ptr<SxImageAlphaByte> ellipseMask;

    mutable std::mutex renderLock;
    std::vector<EllipseShape> renderEllipseCopy;
};
