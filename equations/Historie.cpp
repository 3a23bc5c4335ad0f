/*
 * Grows the storage of a history ring, and switches a tRRListe between a ring of its own and a
 * column of a shared ring.
 */
#include "equations/Historie.h"

#include <bit>

namespace vorlenz {

void THistorienRing::Wachse(std::size_t Aeltester, std::size_t Mindestens)
{
    const std::size_t Erster = std::min(Aeltester, Anzahl_);
    // Example: Anzahl_ 10, Aeltester 7, Mindestens 0 gives max(0, 4, 4) = 4 rows, with the +1
    // leaving room for the row about to be appended.
    const std::size_t Zeilen = std::bit_ceil(std::max<std::size_t>({Mindestens, Anzahl_ - Erster + 1, 4}));
    std::vector<tRR> Neu(Zeilen * Spalten_);
    // Zeilen is a power of two, so k & Maske equals k mod Zeilen.
    const std::size_t Maske = Zeilen - 1;
    // The entries still readable keep their numbers.
    if (!Werte_.empty())
        for (std::size_t k = Erster; k < Anzahl_; ++k)
            std::copy_n(&Werte_[(k & Maske_) * Spalten_], Spalten_, &Neu[(k & Maske) * Spalten_]);
    Werte_ = std::move(Neu);
    // Wert and generated code read through Daten_, so it must follow the new buffer.
    Daten_ = Werte_.data();
    Maske_ = Maske;
}

tRRListe::tRRListe(std::initializer_list<tRR> Werte)
{
    reserve(Werte.size());
    for (const tRR& W : Werte)
        push_back(W);
}

THistorienRing& tRRListe::EigenerRing()
{
    if (!Eigen_) {
        Eigen_ = std::make_unique<THistorienRing>(1);
        Ring_ = Eigen_.get();
        Spalte_ = 0;
        Marke_ = 0;
    }
    return *Eigen_;
}

void tRRListe::shrink_to_fit()
{
    if (Eigen_ && Eigen_->Anzahl() == 0)
        Trenne();
}

void tRRListe::Teile(THistorienRing& Ring, std::size_t Spalte, std::size_t Marke)
{
    Eigen_.reset();
    Ring_ = &Ring;
    Spalte_ = Spalte;
    Marke_ = Marke;
    // Appended entries from before the share are not kept for this list.
    Ring.SetzeBasis(Marke, Ring.Anzahl());
}

void tRRListe::Trenne()
{
    Eigen_.reset();
    Ring_ = nullptr;
    Spalte_ = 0;
    Marke_ = 0;
}

} // namespace vorlenz
