/*
 * Returns the top source and build folders, both fixed when this file compiles.
 */
#include "support/Tree.h"

namespace test {

std::string SourceDir() { return VELANTO_SOURCE_DIR; }
std::string BinaryDir() { return VELANTO_BINARY_DIR; }

}  // namespace test
