#pragma once
// Installs the online services with the main component's interface; the program calls it once
// before the application starts.
void registerOnlineServices();
