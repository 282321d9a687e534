#pragma once

#include <cstddef>

// Mapping memory in bulk. A page touched for the first time costs a fault each; a large buffer
// that is about to be filled completely is cheaper to map in one call. Both calls are hints:
// where the kernel lacks them, the pages fault in one by one as before.
namespace MemoryPages {

// Maps the whole pages inside [p, p + bytes) writable before they are written.
void prepareForWrite(void *p, std::size_t bytes);
// Asks for huge pages for the whole huge pages inside [p, p + bytes) (memory that will be used
// in full).
void preferHugePages(void *p, std::size_t bytes);
// Maps the pages of read-only data (the tables compiled into the program) before they are read.
void prepareForRead(const void *p, std::size_t bytes);

// Lets go of the pages of read-only data from the program file once they have been read (a
// table decoded into text of its own). They stay in the file: a later read maps them again.
void releaseReadPages(const void *p, std::size_t bytes);

// Hands the free pages of the heap back to the system. After a burst of large temporary
// buffers (the first activation's tables, rows and index sorts) they would otherwise stay
// resident for the whole session.
void releaseFreeHeap();

} // namespace MemoryPages
