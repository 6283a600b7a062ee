// The program's start-up registration: the main component's share command reaches the dialog.
#include "WidgetTestSupport.h"

#include "SxEmailSignupDialog.h"
#include "SxServiceRegistration.h"

#include "app/SxOnlineServices.h"
#include "widgets/SxComponentTree.h"

#include <gtest/gtest.h>

TEST(ServiceRegistration, TheInstalledServicesOpenTheSignupDialogInTheOwner)
{
    // Clearing the global first means that the assertion below can pass only if
    // registerOnlineServices() did the installing.
    setOnlineServices(nullptr);
    registerOnlineServices();
    ASSERT_NE(getOnlineServices(), nullptr);

    widgettest::installGalleryPictures();
    widgettest::FakeMainComponent main;
    main.setSize(800, 600);
    getOnlineServices()->openEmailSignup(main);

    // A missing component and one of another type both come out as null here, so one assertion
    // covers them.
    auto* dialog = dynamic_cast<SxEmailSignupDialog*>(findDescendantByName(main, "EmailSignup"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(main.shownPanels, std::vector<juce::Component*> { dialog });
    // The dialog goes while `main` still exists.
    delete dialog;
    widgettest::forgetPictures();
    setOnlineServices(nullptr);
}
