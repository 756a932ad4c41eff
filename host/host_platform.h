#pragma once

// What the host needs of the operating system, with a portable counterpart
// for every Windows-only call.
namespace host {

// Attaches to the parent console so that debug output reaches it (Windows);
// nothing elsewhere.
void attachParentConsole();

// Prepares the UI thread (COM on Windows); nothing elsewhere.
void initialiseThread();
void finaliseThread();

// True when the user prefers dark application windows.
bool prefersDarkTheme();

}  // namespace host
