#ifndef QUORVANTIS_COMMON_REMOVE_TREE_H
#define QUORVANTIS_COMMON_REMOVE_TREE_H

#include "unique_fd.h"

namespace quorvantis {

// Removes what lies below the directory open as top, which itself stays.
// The walk goes by descriptor: a link met is removed itself and never
// followed, so nothing outside the tree is removed, even when a directory is
// swapped for a link meanwhile. It holds a few descriptors whatever the
// depth, climbing back through ".." and stopping when that no longer leads to
// the directory it came from (the tree was moved). What cannot be removed is
// left in place; the caller tells by whether the top can be removed after.
// Returns the errno of the first removal that failed, in walk order (for a
// directory that could not be opened, why it could not), or 0.
int RemoveTreeBelow(UniqueFd top);

} // namespace quorvantis

#endif
