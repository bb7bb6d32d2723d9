/*
 * Passes O_WRONLY to the Knode base; nothing is opened until IsOpen runs.
 */
#include <fcntl.h>

#include "knode/knode.h"

KnodeWriter::KnodeWriter(const std::string path) : Knode(path, O_WRONLY) {}
