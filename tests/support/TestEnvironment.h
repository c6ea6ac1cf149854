#pragma once

#include <QString>

namespace testsupport {

// Points XDG_DATA_HOME, XDG_CONFIG_HOME and HOME at a fresh temporary
// directory and fixes the time zone and platform, before any Qt object
// exists. Returns the temporary root; it is removed at exit.
QString preparePrivateEnvironment();

// The application data directory the program uses inside that environment.
QString dataDirectory();

}  // namespace testsupport
