#pragma once
// The main component's news controller and notification banner, made by the installed online
// services as its invisible children and reporting back to it.
#include "app/SxOnlineServices.h"

#include <juce_core/juce_core.h>

#include <memory>

std::unique_ptr<SxMainComponentFeeds> makeMainComponentFeeds(GenericAppComponent& owner, const juce::File& newsFolder,
                                                             const juce::File& notificationFolder);
