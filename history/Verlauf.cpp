#include "history/Verlauf.h"

#include <utility>

namespace vorlenz {

TVerlauf::TVerlauf(std::size_t speicherGrenze) : grenze_(speicherGrenze)
{
    Beginne({});
}

void TVerlauf::Beginne(TModellStand stand)
{
    staende_.clear();
    speicher_ = stand.size();
    staende_.push_back(TEintrag{{}, std::move(stand)});
    aktuell_ = 0;
    gespeichert_ = 0;
}

bool TVerlauf::Notiere(std::string aktion, TModellStand stand)
{
    if (stand == Aktuell())
        return false;
    while (staende_.size() > aktuell_ + 1) {
        speicher_ -= staende_.back().Stand.size();
        staende_.pop_back();
    }
    if (gespeichert_ && *gespeichert_ > aktuell_)
        gespeichert_.reset();
    speicher_ += stand.size();
    staende_.push_back(TEintrag{std::move(aktion), std::move(stand)});
    ++aktuell_;
    while (speicher_ > grenze_ && aktuell_ > 0)
        VergissAeltesten();
    return true;
}

void TVerlauf::ErsetzeAktuellen(TModellStand stand)
{
    TModellStand& aktuell = staende_[aktuell_].Stand;
    speicher_ = speicher_ - aktuell.size() + stand.size();
    aktuell = std::move(stand);
}

void TVerlauf::VergissAeltesten()
{
    speicher_ -= staende_.front().Stand.size();
    staende_.pop_front();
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
    return &staende_[aktuell_].Stand;
}

const TModellStand* TVerlauf::Wiederholen()
{
    if (!KannWiederholen())
        return nullptr;
    ++aktuell_;
    return &staende_[aktuell_].Stand;
}

} // namespace vorlenz
