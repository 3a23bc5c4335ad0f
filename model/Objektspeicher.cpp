#include "model/Objektspeicher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <new>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define VORLENZ_EIGENE_ALLOKATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLENZ_EIGENE_ALLOKATION 1
#endif
#endif

namespace vorlenz::objektspeicher {

#ifndef VORLENZ_EIGENE_ALLOKATION
namespace {

constexpr std::size_t Ausrichtung = 16;
constexpr std::size_t GroessteKlasse = 2048; // larger objects get allocations of their own
constexpr std::size_t Blockgroesse = std::size_t{2} * 1024 * 1024; // one huge page
// The first block is small and of ordinary pages: most models are a few dozen objects.
constexpr std::size_t ErsteBlockgroesse = std::size_t{64} * 1024;

std::size_t Klasse(std::size_t groesse) { return (groesse + Ausrichtung - 1) / Ausrichtung; }

// A freed place, linked to the next free place of its size.
struct TFrei {
    TFrei* Naechster;
};

class TSpeicher {
public:
    void* Hole(std::size_t groesse)
    {
        const std::size_t k = Klasse(groesse);
        const std::lock_guard<std::mutex> sperre(Sperre_);
        if (TFrei* f = Frei_[k]) {
            Frei_[k] = f->Naechster;
            return f;
        }
        const std::size_t bytes = k * Ausrichtung;
        if (static_cast<std::size_t>(Ende_ - Weiter_) < bytes)
            NeuerBlock();
        void* p = Weiter_;
        Weiter_ += bytes;
        return p;
    }

    void Gib(void* p, std::size_t groesse) noexcept
    {
        const std::size_t k = Klasse(groesse);
        const std::lock_guard<std::mutex> sperre(Sperre_);
        Frei_[k] = ::new (p) TFrei{Frei_[k]};
    }

private:
    void NeuerBlock()
    {
        const bool erster = Ende_ == nullptr;
        const std::size_t groesse = erster ? ErsteBlockgroesse : Blockgroesse;
        void* block = erster ? std::aligned_alloc(Ausrichtung, groesse) : GrosserBlock();
        if (!block)
            throw std::bad_alloc();
        Weiter_ = static_cast<std::byte*>(block);
        Ende_ = Weiter_ + groesse;
    }

    // A block of Blockgroesse at a multiple of it, marked for a huge page before anything touches
    // it: the system backs such a range with one huge page at its first touch only while no page
    // of it is backed yet. A block cut from the C library's heap could share a page with the
    // heap's own bookkeeping (the end of the top chunk), so the blocks are mappings of their own.
    static void* GrosserBlock()
    {
        void* p = ::mmap(nullptr, 2 * Blockgroesse, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return std::aligned_alloc(Blockgroesse, Blockgroesse);
        const auto anfang = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t block = (anfang + Blockgroesse - 1) & ~(std::uintptr_t{Blockgroesse} - 1);
        if (block > anfang)
            ::munmap(p, block - anfang);
        if (const std::uintptr_t ende = anfang + 2 * Blockgroesse; ende > block + Blockgroesse)
            ::munmap(reinterpret_cast<void*>(block + Blockgroesse), ende - (block + Blockgroesse));
        // Only a hint: without huge pages the block is backed page by page as any memory.
        ::madvise(reinterpret_cast<void*>(block), Blockgroesse, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(block);
    }

    std::mutex Sperre_;
    std::byte* Weiter_ = nullptr;
    std::byte* Ende_ = nullptr;
    std::array<TFrei*, GroessteKlasse / Ausrichtung + 1> Frei_{};
};

// Never destroyed: objects may still be freed while the program ends.
TSpeicher& Speicher()
{
    static TSpeicher* s = new TSpeicher;
    return *s;
}

} // namespace
#endif

void* Hole(std::size_t groesse)
{
#ifdef VORLENZ_EIGENE_ALLOKATION
    return ::operator new(groesse);
#else
    if (groesse > GroessteKlasse)
        return ::operator new(groesse);
    return Speicher().Hole(groesse);
#endif
}

namespace {
std::atomic<bool> GrosseHaldeErlaubt{false};
} // namespace

void ErlaubeGrosseHalde() noexcept { GrosseHaldeErlaubt = true; }

void FuerGrossesModell(std::size_t dateigroesse) noexcept
{
#if !defined(VORLENZ_EIGENE_ALLOKATION) && defined(__GLIBC__)
    // A file of a few dozen objects touches less of the heap than one huge page costs to clear
    // (measured: a 7 KB model starts as fast either way; from 60 KB, models of some hundred
    // objects, fewer page faults make up for the clearing; 50 chained pairs, 630 KB, start in
    // 7.4 instead of 10.2 ms on this machine, where a page fault costs about 12 microseconds).
    constexpr std::size_t MiB = std::size_t{1024} * 1024;
    constexpr std::size_t Schwelle = 32 * 1024;
    // The C library's largest threshold for a mapping of its own; the pieces the heap is grown
    // by stay below it, so that they come from the heap.
    constexpr std::size_t Abbildung = 32 * MiB;
    constexpr std::size_t Stueck = 30 * MiB;
    constexpr std::size_t Hoechstens = 512 * MiB;
    if (dateigroesse < Schwelle || !GrosseHaldeErlaubt)
        return;
    // Objects, names, equations and compiled code take about 2.5 times the file (measured on
    // models of 5 to 12.5 MB); the part marked starts at the next multiple of a huge page, up to
    // one huge page further on, and the least grown by keeps one whole huge page.
    const std::size_t umfang = std::min(std::max(dateigroesse / 2 * 5, 2 * Blockgroesse) + Blockgroesse, Hoechstens);
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(Abbildung));
        ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * Hoechstens));
    });
    std::array<void*, Hoechstens / Stueck + 1> stuecke{};
    std::size_t n = 0;
    std::uintptr_t von = UINTPTR_MAX, bis = 0;
    for (std::size_t genommen = 0; genommen < umfang && n < stuecke.size(); ++n) {
        const std::size_t groesse = std::min(Stueck, umfang - genommen);
        stuecke[n] = std::malloc(groesse);
        if (!stuecke[n])
            break;
        const auto a = reinterpret_cast<std::uintptr_t>(stuecke[n]);
        von = std::min(von, a);
        bis = std::max(bis, a + groesse);
        genommen += groesse;
    }
    // The pieces lie one after another at the heap's end; only a hint, as for the blocks of
    // objects.
    const std::uintptr_t unten = von;
    von = (von + Blockgroesse - 1) & ~(std::uintptr_t{Blockgroesse} - 1);
    bis &= ~(std::uintptr_t{Blockgroesse} - 1);
    const bool markiert = n > 0 && bis > von && bis - von <= 2 * umfang;
    if (markiert)
        ::madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
    while (n > 0)
        std::free(stuecke[--n]);
    // The next allocations would come from below the first huge page (up to 2 MB, page by page):
    // that stretch is taken once and kept untouched, its last page left for the heap's
    // bookkeeping, so that the heap's end never lies on a page of the marked part before it is
    // used (a range already partly backed gets no huge page).
    constexpr std::uintptr_t Seite = 4096;
    static std::atomic<void*> vorspann{nullptr};
    if (markiert && von - unten >= 16 * Seite && !vorspann.load())
        if (void* v = std::malloc(von - unten - 2 * Seite); v && vorspann.exchange(v))
            std::free(v);
#else
    (void)dateigroesse;
#endif
}

void Gib(void* p, std::size_t groesse) noexcept
{
    if (!p)
        return;
#ifdef VORLENZ_EIGENE_ALLOKATION
    ::operator delete(p, groesse);
#else
    if (groesse > GroessteKlasse) {
        ::operator delete(p, groesse);
        return;
    }
    Speicher().Gib(p, groesse);
#endif
}

} // namespace vorlenz::objektspeicher
