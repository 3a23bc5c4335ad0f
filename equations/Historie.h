#pragma once
// History of a model variable for the delay function ALTERWERT: one entry per simulation step.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vorlenz {

// One remembered value of a variable.
struct tRR {
    double Wert = 0.0;
    void SetzeWert(double W) { Wert = W; }
};

// The entries of one or more histories appended together, one row per step with one value of
// every history (column). The rows form a ring of a power of two: entry k of a column lies in row
// k mod Zeilen(), so appending never moves anything, and the ring grows only when the entries
// still needed would not fit. The histories of a run that let go of old entries share one ring,
// so that one step's reads of all of them lie side by side.
class THistorienRing {
public:
    explicit THistorienRing(std::size_t Spalten)
        : Spalten_(Spalten == 0 ? 1 : Spalten), Basen_(Spalten_, 0), BasenDaten_(Basen_.data())
    {
    }
    THistorienRing(const THistorienRing&) = delete;
    THistorienRing& operator=(const THistorienRing&) = delete;

    std::size_t Spalten() const { return Spalten_; }
    // Rows appended since the last clear.
    std::size_t Anzahl() const { return Anzahl_; }
    // Rows in storage.
    std::size_t Zeilen() const { return Maske_ + 1; }
    // Entry k of a column: one of the last Zeilen() appended.
    const tRR& Wert(std::size_t k, std::size_t Spalte) const { return Daten_[(k & Maske_) * Spalten_ + Spalte]; }

    // The row of the next entry, its columns to be filled by the caller; the entries from
    // Aeltester on stay readable.
    tRR* NeueZeile(std::size_t Aeltester)
    {
        if (Anzahl_ - std::min(Aeltester, Anzahl_) >= Zeilen() || Werte_.empty())
            Wachse(Aeltester, 0);
        return &Daten_[(Anzahl_++ & Maske_) * Spalten_];
    }
    // Room for n rows without growing, the first entry still readable from now on being Aeltester.
    void Reserviere(std::size_t Aeltester, std::size_t n)
    {
        if (n > Zeilen() || Werte_.empty())
            Wachse(Aeltester, n);
    }
    // No rows, every column keeping all from the next one on.
    void Leere()
    {
        Anzahl_ = 0;
        std::fill(Basen_.begin(), Basen_.end(), 0);
    }

    // The first entry still kept by the columns that follow mark b (each column its own, or
    // columns let go together, see tRRListe::Teile); entries before k are no longer needed (the
    // last entry is always kept). The marks lie here side by side, so that a step lets go in all
    // columns without touching anything else.
    std::size_t Basis(std::size_t b) const { return BasenDaten_[b]; }
    void Verwirf(std::size_t b, std::size_t k)
    {
        const std::size_t Behalten = std::min(k, Anzahl_ - (Anzahl_ == 0 ? 0 : 1));
        if (Behalten > BasenDaten_[b])
            BasenDaten_[b] = Behalten;
    }
    void SetzeBasis(std::size_t b, std::size_t k) { BasenDaten_[b] = k; }

    // Where the fields lie, for machine code that reads entries as Wert does.
    static constexpr std::size_t VersatzDaten() { return offsetof(THistorienRing, Daten_); }
    static constexpr std::size_t VersatzSpalten() { return offsetof(THistorienRing, Spalten_); }
    static constexpr std::size_t VersatzMaske() { return offsetof(THistorienRing, Maske_); }
    static constexpr std::size_t VersatzAnzahl() { return offsetof(THistorienRing, Anzahl_); }
    static constexpr std::size_t VersatzBasen() { return offsetof(THistorienRing, BasenDaten_); }

private:
    void Wachse(std::size_t Aeltester, std::size_t Mindestens);

    std::size_t Spalten_;
    std::size_t Maske_ = 0;
    std::size_t Anzahl_ = 0;
    tRR* Daten_ = nullptr; // Werte_.data()
    std::vector<tRR> Werte_;
    std::vector<std::size_t> Basen_; // by mark (at most one per column): the first entry kept
    std::size_t* BasenDaten_;        // Basen_.data()
};

// The caller (a model object) owns the list; the simulator appends one entry per step while the
// object's history flag is set, and clears the list after a run. Entry k holds the value at
// start time + k * DT.
//
// Entries are numbered from the first ever appended, whether or not they are still kept: when
// every delay reading a history is known, the simulator lets go of the entries no delay can reach
// any more (Verwirf), so a long run keeps only a window of the steps and not all of them. Such a
// list is a column of a ring the simulator shares among them (Teile) and fills row by row; any
// other list keeps its entries in a ring of its own.
class tRRListe {
public:
    tRRListe() = default;
    tRRListe(std::initializer_list<tRR> Werte);
    tRRListe(tRRListe&&) noexcept = default;
    tRRListe& operator=(tRRListe&&) noexcept = default;
    tRRListe(const tRRListe&) = delete;
    tRRListe& operator=(const tRRListe&) = delete;

    // Entries appended since the last clear, kept or not.
    std::size_t size() const { return Ring_ ? Ring_->Anzahl() : 0; }
    bool empty() const { return size() == 0; }
    // Entry k, which must still be kept.
    const tRR& operator[](std::size_t k) const { return Ring_->Wert(k, Spalte_); }
    // The first entry kept.
    const tRR& front() const { return (*this)[Erster()]; }
    const tRR& back() const { return (*this)[size() - 1]; }
    // The first entry kept, by number.
    std::size_t Erster() const { return Ring_ ? Ring_->Basis(Marke_) : 0; }

    // Appending, reserving, clearing and letting go of the storage: for a list with a ring of its
    // own. A shared list is filled and cleared through its ring.
    void push_back(const tRR& W)
    {
        THistorienRing& R = EigenerRing();
        *R.NeueZeile(R.Basis(0)) = W;
    }
    void reserve(std::size_t n)
    {
        THistorienRing& R = EigenerRing();
        R.Reserviere(R.Basis(0), n);
    }
    void clear()
    {
        if (Eigen_)
            Eigen_->Leere();
        else if (Ring_)
            Ring_->SetzeBasis(Marke_, 0);
    }
    void shrink_to_fit();

    // Entries before k are no longer needed; the last entry is always kept.
    void Verwirf(std::size_t k)
    {
        if (Ring_)
            Ring_->Verwirf(Marke_, k);
    }
    // Entries the storage holds, kept or let go but not yet overwritten.
    std::size_t Gehalten() const { return Ring_ ? std::min(Ring_->Anzahl(), Ring_->Zeilen()) : 0; }

    // The list is column Spalte of Ring from now on, with no entry kept before Ring's next one.
    // Lists given the same Marke (a column of theirs) keep and let go of their entries together:
    // a list's Verwirf and clear then act on all of them. Trenne gives it back an empty storage
    // of its own.
    void Teile(THistorienRing& Ring, std::size_t Spalte) { Teile(Ring, Spalte, Spalte); }
    void Teile(THistorienRing& Ring, std::size_t Spalte, std::size_t Marke);
    void Trenne();
    bool Teilt(const THistorienRing& Ring) const { return Ring_ == &Ring && !Eigen_; }
    // The ring a shared list is a column of (null for a list with a storage of its own or none
    // yet), its column and the mark it follows: they stay as they are from Teile to Trenne.
    const THistorienRing* GeteilterRing() const { return Eigen_ ? nullptr : Ring_; }
    std::size_t Spalte() const { return Spalte_; }
    std::size_t Marke() const { return Marke_; }

    // Where the fields lie, for machine code that reads entries as operator[] does.
    static constexpr std::size_t VersatzRing() { return offsetof(tRRListe, Ring_); }
    static constexpr std::size_t VersatzSpalte() { return offsetof(tRRListe, Spalte_); }
    static constexpr std::size_t VersatzMarke() { return offsetof(tRRListe, Marke_); }

private:
    THistorienRing& EigenerRing();

    std::unique_ptr<THistorienRing> Eigen_;
    THistorienRing* Ring_ = nullptr;
    std::size_t Spalte_ = 0;
    std::size_t Marke_ = 0; // the ring's mark of the first entry kept that the list follows
};

} // namespace vorlenz
