#pragma once
// History of a model variable for the delay function ALTERWERT: one entry per simulation step.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace vorlenz {

// One remembered value of a variable.
struct tRR {
    double Wert = 0.0;
    void SetzeWert(double W) { Wert = W; }
};

// The caller (a model object) owns the list; the simulator appends one entry per step while the
// object's history flag is set, and clears the list after a run. Entry k holds the value at
// start time + k * DT.
//
// Entries are numbered from the first ever appended, whether or not they are still kept: when
// every delay reading a history is known, the simulator lets go of the entries no delay can reach
// any more (Verwirf), so a long run keeps only a window of the steps and not all of them.
class tRRListe {
public:
    tRRListe() = default;
    tRRListe(std::initializer_list<tRR> Werte) : Werte_(Werte) {}

    // Entries appended since the last clear, kept or not.
    std::size_t size() const { return Basis_ + Werte_.size() - Kopf_; }
    bool empty() const { return size() == 0; }
    // Entry k, which must still be kept.
    const tRR& operator[](std::size_t k) const { return Werte_[Kopf_ + (k - Basis_)]; }
    // The first entry kept.
    const tRR& front() const { return Werte_[Kopf_]; }
    const tRR& back() const { return Werte_.back(); }

    void push_back(const tRR& W) { Werte_.push_back(W); }
    void reserve(std::size_t n) { Werte_.reserve(n); }
    void clear()
    {
        Werte_.clear();
        Kopf_ = 0;
        Basis_ = 0;
    }
    void shrink_to_fit() { Werte_.shrink_to_fit(); }

    // Entries before k are no longer needed; the last entry is always kept.
    void Verwirf(std::size_t k)
    {
        const std::size_t Behalten = std::min(k, size() - (empty() ? 0 : 1));
        if (Behalten <= Basis_)
            return;
        Kopf_ += Behalten - Basis_;
        Basis_ = Behalten;
        // Moving the kept entries to the front once they fill less than half the storage costs
        // each entry one move on average; doing it early keeps a short delay's history small,
        // so that many of them stay in the cache together.
        if (Kopf_ >= MindestVerschiebung && Kopf_ * 2 >= Werte_.size()) {
            Werte_.erase(Werte_.begin(), Werte_.begin() + static_cast<std::ptrdiff_t>(Kopf_));
            Kopf_ = 0;
        }
    }
    // Entries in storage: those kept and those let go but not yet moved out.
    std::size_t Gehalten() const { return Werte_.size(); }

private:
    static constexpr std::size_t MindestVerschiebung = 64;
    std::vector<tRR> Werte_;
    std::size_t Kopf_ = 0;  // where entry Basis_ lies in Werte_
    std::size_t Basis_ = 0; // the first entry kept
};

} // namespace vorlenz
