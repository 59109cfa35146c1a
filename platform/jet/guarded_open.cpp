#include "platform/jet/guarded_open.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zevaro::jet {
namespace {

using OpenCall = int (*)(const char*, int, int);

OpenCall& libraryOpen() {
  static OpenCall call = nullptr;
  return call;
}

std::function<void(const char*)>& openHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

bool mayOpen(const char* path, const struct stat& info) {
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return true;
  // The devices the library opens by name: the placeholder of a standard
  // descriptor and its source of random bytes.
  return S_ISCHR(info.st_mode) && path &&
         (std::strcmp(path, "/dev/null") == 0 || std::strcmp(path, "/dev/urandom") == 0);
}

// The library's open as it calls it (path, flags, mode), made without waiting
// and refused for what it must not read.
int guardedOpen(const char* path, int flags, int mode) {
  if (openHook()) openHook()(path);
  const int descriptor = libraryOpen()(path, flags | O_NONBLOCK, mode);
  if (descriptor < 0) return descriptor;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !mayOpen(path, info)) {
    ::close(descriptor);
    // What the library reports as a file that cannot be opened; not EISDIR,
    // which would have it try again in another mode.
    errno = ENXIO;
    return -1;
  }
  if ((flags & O_NONBLOCK) == 0) {
    const int status = ::fcntl(descriptor, F_GETFL);
    if (status < 0 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0) {
      ::close(descriptor);
      errno = EIO;
      return -1;
    }
  }
  return descriptor;
}

}  // namespace

void guardEngineOpens() {
  static const bool guarded = [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
    libraryOpen() = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
    if (!libraryOpen()) return false;
    return vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&guardedOpen)) == SQLITE_OK;
  }();
  (void)guarded;
}

void setEngineOpenHook(std::function<void(const char* path)> hook) {
  openHook() = std::move(hook);
}

}  // namespace zevaro::jet
