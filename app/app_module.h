#pragma once

#include <QtGlobal>

#if defined(MEZALO_APP_BUILD)
#define MEZALO_APP_EXPORT Q_DECL_EXPORT
#else
#define MEZALO_APP_EXPORT Q_DECL_IMPORT
#endif

// The application module's entry point: the host hands it the command line
// (UTF-8) and it runs the application until the main window closes.
extern "C" MEZALO_APP_EXPORT int mezalo_app_run(int argc, char** argv);
