#pragma once

// Installs every compiled-in resource bundle into the Foundation's lookups and registers the
// category icons and the placed items' pictures in the named-image registry. The application
// calls it once at start-up, before its first window opens; further calls do nothing. Tests
// call it before they look anything up.
void installEmbeddedResources();
