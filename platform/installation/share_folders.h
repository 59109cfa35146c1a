#pragma once

#include <QStringList>

namespace zevaro::installation {

// The folders that may hold the installed share files (language packs, the
// installation settings), in the order they are searched: the share folder of
// the prefix the library itself lies in, found from the library's own file so
// that a prefix moved elsewhere or a package installed below /usr finds its
// files, then the share folder of the prefix the library was configured for.
// A folder appears once; none of them needs to exist.
QStringList shareFolders();

}  // namespace zevaro::installation
