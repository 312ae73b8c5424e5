// Blocks of many megabytes taken from the system in whole pages, the largest it gives freely.
#pragma once
#include <cstddef>

// A zeroed, writable block of at least Bytes bytes; throws std::bad_alloc when the system has
// none. POSIX asks for transparent huge pages: filling a block of 4 KiB pages costs a page fault
// every 4 KiB, more than the items written into it.
void* AllocatePages(size_t Bytes);
// Gives back a block of AllocatePages, with the Bytes it was asked for.
void ReleasePages(void* Block, size_t Bytes);
