#pragma once

// The application module's entry point. The host includes this header alone
// (it is built without Qt on the Windows side too), so the export macro is
// spelt out here.
#if defined(_WIN32)
#if defined(MEZALO_APP_BUILD)
#define MEZALO_APP_EXPORT __declspec(dllexport)
#else
#define MEZALO_APP_EXPORT __declspec(dllimport)
#endif
#else
#define MEZALO_APP_EXPORT __attribute__((visibility("default")))
#endif

// The host hands the module the command line (UTF-8) and the module runs the
// application until the main window closes.
extern "C" MEZALO_APP_EXPORT int mezalo_app_run(int argc, char** argv);
