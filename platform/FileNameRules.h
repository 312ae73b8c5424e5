// How the file system reads a name it is given, where Windows and POSIX differ.
#pragma once
#include <string>

// A path component that the file system takes for the parent folder: ".." on POSIX; on
// Windows also any other run of dots and blanks holding "..", since it drops trailing dots and
// blanks of a component.
bool IsParentFolderComponent(const std::string& Component);

// A relative name whose ":" reaches another place: on Windows a drive-relative path or an
// alternate data stream; never on POSIX, where ":" is an ordinary character.
bool ColonReachesElsewhere(const std::string& Name);

// A name that carries its own location, so no base folder applies: on Windows one with a ":"
// or two consecutive "\"; on POSIX an absolute one or one with "//".
bool IsFullPath(const std::string& Name);

// The form of one path component under which the file system takes two names for one, to
// compare names by. Windows drops trailing dots and blanks and upper-cases with the system's own
// table. POSIX compares bytes itself but mounts file systems that fold (vfat, exFAT, casefolded
// ext4), so it drops the same characters and lower-cases all of Unicode: names that merge
// anywhere get one form.
std::string FileNameFoldKey(const std::string& Component);
