#pragma once
// The undo history of the model: a line of whole states, each the model's bytes after one change,
// with the name of the action that led to it. Undo and redo move along the line; a new change
// after an undo cuts off the states ahead. Whole states keep undo exact for every kind of change
// (objects, settings, information) without each command knowing how to reverse itself; a model
// of thousands of objects is a few hundred kilobytes and is written and read in milliseconds.
//
// The history holds no more than its memory bound: when a new state would pass it, the oldest
// states are forgotten (the current one always stays).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vorlenz {

using TModellStand = std::vector<std::uint8_t>;

class TVerlauf {
public:
    static constexpr std::size_t StandardGrenze = std::size_t{256} * 1024 * 1024;

    explicit TVerlauf(std::size_t speicherGrenze = StandardGrenze);

    // Starts over with `stand` as the only state and the one that the model's file holds.
    void Beginne(TModellStand stand);
    // Records the state after `aktion`. A state equal to the current one records nothing (the
    // action changed nothing that is kept) and returns false.
    bool Notiere(std::string aktion, TModellStand stand);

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

    const TModellStand& Aktuell() const { return staende_[aktuell_].Stand; }
    std::size_t Anzahl() const { return staende_.size(); }
    std::size_t Speicher() const { return speicher_; }

private:
    struct TEintrag {
        std::string Aktion; // what led to this state; empty for the first
        TModellStand Stand;
    };
    void VergissAeltesten();

    std::size_t grenze_;
    std::size_t speicher_ = 0;
    std::deque<TEintrag> staende_;
    std::size_t aktuell_ = 0;
    // Index of the saved state; none once it was cut off or forgotten.
    std::optional<std::size_t> gespeichert_;
};

} // namespace vorlenz
