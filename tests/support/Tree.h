#pragma once
// Where the unit tests find the sources' fixtures and the build's programs. One file knows the
// two folders, so that the other tests compile alike in every checkout and share a compiler cache.
#include <string>

namespace test {

// The top of the source tree, without a final "/".
std::string SourceDir();
// The top of the build folder, without a final "/".
std::string BinaryDir();

}  // namespace test
