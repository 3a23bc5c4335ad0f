/*
 * Keeps the undo line as a deque of entries, each made of shared pieces of StueckGroesse bytes,
 * with stand_ holding the current state in one block. Zerlege reuses a piece when the entry before
 * has an equal one at the same index, and counts only new bytes as Eigene; speicher_ is the sum of
 * every entry's Eigene. NimmAuf cuts off the states ahead, appends, then forgets the oldest while
 * over the bound. Before an entry goes or is replaced, UebergibGeteilte moves the count of its
 * shared pieces to the entry after it.
 */
#include "history/Verlauf.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorlenz {

TVerlauf::TVerlauf(std::size_t speicherGrenze) : grenze_(speicherGrenze)
{
    // Starting with one empty entry means staende_ is never empty, so staende_.back() in NimmAuf
    // always exists.
    Beginne({});
}

TVerlauf::TEintrag TVerlauf::Zerlege(std::string aktion, const TModellStand& stand, const TEintrag* vorher)
{
    TEintrag e{std::move(aktion), {}, 0};
    // Rounds up: a state of 20000 bytes gives (20000 + 8191) / 8192 = 3 pieces, of 8192, 8192 and
    // 3616 bytes.
    e.Stuecke.reserve((stand.size() + StueckGroesse - 1) / StueckGroesse);
    for (std::size_t anfang = 0, i = 0; anfang < stand.size(); anfang += StueckGroesse, ++i) {
        const std::size_t laenge = std::min(StueckGroesse, stand.size() - anfang);
        const std::uint8_t* bytes = stand.data() + anfang;
        if (vorher && i < vorher->Stuecke.size()) {
            const TStueck& alt = vorher->Stuecke[i];
            // A reused piece adds nothing to Eigene, since an earlier entry already counts its
            // bytes.
            if (alt->size() == laenge && std::memcmp(alt->data(), bytes, laenge) == 0) {
                e.Stuecke.push_back(alt);
                continue;
            }
        }
        e.Stuecke.push_back(std::make_shared<const TModellStand>(bytes, bytes + laenge));
        e.Eigene += laenge;
    }
    return e;
}

void TVerlauf::UebergibGeteilte(const TEintrag& von, TEintrag& nach, const TEintrag* vorVon)
{
    const std::size_t n = std::min(von.Stuecke.size(), nach.Stuecke.size());
    for (std::size_t i = 0; i < n; ++i) {
        const TStueck& stueck = von.Stuecke[i];
        // A piece belongs to `von` unless vorVon holds the same pointer at that index; the callers
        // here pass nullptr, so every piece `nach` shares is moved.
        const bool eigenesVon = !vorVon || i >= vorVon->Stuecke.size() || vorVon->Stuecke[i] != stueck;
        if (eigenesVon && nach.Stuecke[i] == stueck) {
            nach.Eigene += stueck->size();
            speicher_ += stueck->size();
        }
    }
}

void TVerlauf::SetzeZusammen()
{
    stand_.clear();
    for (const TStueck& stueck : staende_[aktuell_].Stuecke)
        stand_.insert(stand_.end(), stueck->begin(), stueck->end());
}

void TVerlauf::Beginne(TModellStand stand)
{
    staende_.clear();
    staende_.push_back(Zerlege({}, stand, nullptr));
    speicher_ = staende_.back().Eigene;
    stand_ = std::move(stand);
    aktuell_ = 0;
    // The first state is taken as the one the file holds.
    gespeichert_ = 0;
}

bool TVerlauf::Notiere(std::string aktion, TModellStand stand)
{
    if (stand == Aktuell())
        return false;
    NimmAuf(std::move(aktion), stand);
    return true;
}

bool TVerlauf::NotierePuffer(std::string aktion)
{
    if (puffer_ == Aktuell())
        return false;
    NimmAuf(std::move(aktion), puffer_);
    return true;
}

void TVerlauf::NimmAuf(std::string aktion, TModellStand& stand)
{
    // The entries ahead share pieces only with what comes before them, so they go with their own.
    while (staende_.size() > aktuell_ + 1) {
        speicher_ -= staende_.back().Eigene;
        staende_.pop_back();
    }
    // The saved state was among those just cut off.
    if (gespeichert_ && *gespeichert_ > aktuell_)
        gespeichert_.reset();
    // After the trim, staende_.back() is the current entry, the one the new state is compared
    // against.
    staende_.push_back(Zerlege(std::move(aktion), stand, &staende_.back()));
    speicher_ += staende_.back().Eigene;
    // Swapping hands the caller the old bytes, so puffer_ keeps its capacity for the next change.
    stand_.swap(stand);
    ++aktuell_;
    // Stops at aktuell_ 0, so the current state stays even when it alone passes the bound.
    while (speicher_ > grenze_ && aktuell_ > 0)
        VergissAeltesten();
}

void TVerlauf::ErsetzeAktuellen(TModellStand stand)
{
    TEintrag& alt = staende_[aktuell_];
    const TEintrag* davor = aktuell_ > 0 ? &staende_[aktuell_ - 1] : nullptr;
    // The entry after keeps what it shares with the old state; counting a piece it also shares
    // with the entry before twice errs on the side of the memory bound.
    if (aktuell_ + 1 < staende_.size())
        UebergibGeteilte(alt, staende_[aktuell_ + 1], nullptr);
    TEintrag neu = Zerlege(std::move(alt.Aktion), stand, davor);
    speicher_ = speicher_ - alt.Eigene + neu.Eigene;
    alt = std::move(neu);
    stand_ = std::move(stand);
}

void TVerlauf::VergissAeltesten()
{
    if (staende_.size() > 1)
        UebergibGeteilte(staende_[0], staende_[1], nullptr);
    speicher_ -= staende_.front().Eigene;
    staende_.pop_front();
    // The loop in NimmAuf calls this only while aktuell_ > 0.
    --aktuell_;
    if (gespeichert_) {
        if (*gespeichert_ == 0)
            gespeichert_.reset();
        else
            --*gespeichert_;
    }
}

std::string TVerlauf::RueckgaengigAktion() const
{
    return KannRueckgaengig() ? staende_[aktuell_].Aktion : std::string{};
}

std::string TVerlauf::WiederholenAktion() const
{
    return KannWiederholen() ? staende_[aktuell_ + 1].Aktion : std::string{};
}

const TModellStand* TVerlauf::Rueckgaengig()
{
    if (!KannRueckgaengig())
        return nullptr;
    --aktuell_;
    // The returned pointer is to stand_, whose bytes change with the next recorded or replaced
    // state.
    SetzeZusammen();
    return &stand_;
}

const TModellStand* TVerlauf::Wiederholen()
{
    if (!KannWiederholen())
        return nullptr;
    ++aktuell_;
    SetzeZusammen();
    return &stand_;
}

} // namespace vorlenz
