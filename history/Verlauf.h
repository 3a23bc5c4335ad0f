#pragma once
// The undo history of the model: a line of whole states, each the model's bytes after one change,
// with the name of the action that led to it. Undo and redo move along the line; a new change
// after an undo cuts off the states ahead. Whole states keep undo exact for every kind of change
// (objects, settings, information) without each command knowing how to reverse itself; a model
// of thousands of objects is a few megabytes and is written and read in milliseconds.
//
// The history holds no more than its memory bound: when a new state would pass it, the oldest
// states are forgotten (the current one always stays).
//
// A state is kept in pieces of StueckGroesse bytes, and a piece equal to the one at the same place
// of the state before is shared with it: moving one object of a large model changes a few bytes,
// and the history then grows by a piece or two, not by the whole model again. Speicher counts
// every piece once.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlenz {

using TModellStand = std::vector<std::uint8_t>;

class TVerlauf {
public:
    static constexpr std::size_t StandardGrenze = std::size_t{256} * 1024 * 1024;
    static constexpr std::size_t StueckGroesse = 8192;

    explicit TVerlauf(std::size_t speicherGrenze = StandardGrenze);

    // Starts over with `stand` as the only state and the one that the model's file holds.
    void Beginne(TModellStand stand);
    // Records the state after `aktion`. A state equal to the current one records nothing (the
    // action changed nothing that is kept) and returns false.
    bool Notiere(std::string aktion, TModellStand stand);
    // The same for a state written into Puffer(), which afterwards holds no particular bytes but
    // keeps its memory for the next change: a change of a large model then costs no fresh memory
    // beyond the pieces it records.
    bool NotierePuffer(std::string aktion);
    TModellStand& Puffer() { return puffer_; }

    // The current state becomes `stand` without a step of its own, for what no one would undo
    // alone (the simulator's reordering of the objects, found when the model is saved).
    void ErsetzeAktuellen(TModellStand stand);

    bool KannRueckgaengig() const { return aktuell_ > 0; }
    bool KannWiederholen() const { return aktuell_ + 1 < staende_.size(); }
    // The action that undo would take back, or redo would do again; empty when there is none.
    std::string RueckgaengigAktion() const;
    std::string WiederholenAktion() const;
    // Steps back or forward and returns the state to restore; nullptr when there is none.
    const TModellStand* Rueckgaengig();
    const TModellStand* Wiederholen();

    // The current state is what the model's file now holds.
    void MarkiereGespeichert() { gespeichert_ = aktuell_; }
    // Whether the current state is the one the file holds.
    bool AmGespeichertenStand() const { return gespeichert_ && *gespeichert_ == aktuell_; }

    const TModellStand& Aktuell() const { return stand_; }
    std::size_t Anzahl() const { return staende_.size(); }
    std::size_t Speicher() const { return speicher_; }

private:
    using TStueck = std::shared_ptr<const TModellStand>;
    struct TEintrag {
        std::string Aktion; // what led to this state; empty for the first
        std::vector<TStueck> Stuecke;
        // Bytes of the pieces this entry holds first; pieces it shares with the entry before are
        // counted there.
        std::size_t Eigene = 0;
    };
    // `stand` in pieces, sharing those equal to the pieces of `vorher`.
    static TEintrag Zerlege(std::string aktion, const TModellStand& stand, const TEintrag* vorher);
    // The pieces of entry `von` that entry `nach` shares are counted at `nach` from now on (`von`
    // is about to go or to change).
    void UebergibGeteilte(const TEintrag& von, TEintrag& nach, const TEintrag* vorVon);
    // The current state in one piece, from its entry.
    void SetzeZusammen();
    // Records `stand` as the state after `aktion` (it differs from the current one); `stand`
    // receives the old current state's bytes.
    void NimmAuf(std::string aktion, TModellStand& stand);
    void VergissAeltesten();

    std::size_t grenze_;
    std::size_t speicher_ = 0;
    std::deque<TEintrag> staende_;
    std::size_t aktuell_ = 0;
    // Index of the saved state; none once it was cut off or forgotten.
    std::optional<std::size_t> gespeichert_;
    TModellStand stand_;  // the current state in one piece
    TModellStand puffer_;
};

} // namespace vorlenz
