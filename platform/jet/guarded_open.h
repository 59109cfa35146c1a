#pragma once

// Inside of the engine: the opens of files by the database library.

#include <functional>

namespace zevaro::jet {

// Makes every file the database library opens (a database, its journal, the
// folder it syncs) be opened without waiting and checked through the opened
// descriptor: a path that names a named pipe, a socket or a device when the
// library opens it (put in the place of a checked file in between) is
// refused as a file that cannot be opened, instead of an open or a read that
// waits for a writer of the pipe for good. Folders and the library's own
// devices (/dev/null, /dev/urandom) open as before. Called before the first
// open; the later calls do nothing.
void guardEngineOpens();

// A test's hook, called with the path of each file the database library is
// about to open (nullptr: none).
void setEngineOpenHook(std::function<void(const char* path)> hook);

}  // namespace zevaro::jet
