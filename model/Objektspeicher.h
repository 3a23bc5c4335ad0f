#pragma once
// The memory of the model objects. A model file of some thousand objects is loaded by creating
// every object one after another, and where fresh memory is expensive to touch page by page (a
// virtual machine), most of the load went into the page faults of those allocations. The objects
// are therefore cut from large blocks that the system may back with huge pages; a freed object's
// place is taken by the next object of its size. Blocks are kept for the process's lifetime, so
// the memory held is that of the most objects that ever lived at once.
//
// Safe from several threads. Under the address sanitizer every object is an allocation of its
// own, so that a use after free is still found.

#include <cstddef>

namespace vorlenz::objektspeicher {

// Memory for one object of `groesse` bytes, aligned for any model object; throws std::bad_alloc.
void* Hole(std::size_t groesse);
// Gives back what Hole handed out for the same `groesse`.
void Gib(void* p, std::size_t groesse) noexcept;

// Before a model file of `dateigroesse` bytes is read. The allocations beside the objects
// (names, equations, compiled code, the run's arrays) come from the C library's heap, page by
// page as well; for a file of more than a few dozen objects the heap is grown once by about what
// it will need (at least two huge pages), that part is marked for huge pages, and the heap keeps
// it (and keeps large arrays in it rather than in mappings of their own) for the rest of the
// process. Tiny files change nothing: a huge page costs more to clear than they touch.
//
// This sets the C library's allocation thresholds for the whole process, so it acts only in a
// program that allows it (ErlaubeGrosseHalde, called by the program's own main), never inside
// another program that loads the library (the Python module).
void FuerGrossesModell(std::size_t dateigroesse) noexcept;
void ErlaubeGrosseHalde() noexcept;

} // namespace vorlenz::objektspeicher
