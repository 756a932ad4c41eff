/*
 * Runs the application between preparing and finalising its thread, and returns its exit code.
 */
#include "app_module.h"
#include "host_platform.h"

int main(int argc, char** argv) {
  host::attachParentConsole();
  host::initialiseThread();
  const int code = mezalo_app_run(argc, argv);
  host::finaliseThread();
  return code;
}
