#include "simulation/CsvAusgabe.h"

#include "model/ObjektListe.h"
#include "platform/Win1252.h"

#include <charconv>
#include <ostream>

namespace vorlenz {
namespace {

std::string CsvFeld(const std::string& Text)
{
    if (Text.find_first_of(",\"\r\n") == std::string::npos)
        return Text;
    std::string r = "\"";
    for (char c : Text) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + '"';
}

} // namespace

std::vector<const TSimuObjekt*> StandardSpalten(const tObjektListe& Liste)
{
    std::vector<const TSimuObjekt*> Spalten;
    for (std::int32_t i = 0; i < Liste.Count(); ++i)
        if (Liste.HoleObjekt(i)->Art == ArtZustand)
            Spalten.push_back(Liste.HoleObjekt(i));
    for (std::int32_t i = 0; i < Liste.Count(); ++i) {
        const TSimuObjekt* O = Liste.HoleObjekt(i);
        if (O->Art == ArtVentil || O->Art == ArtWert)
            Spalten.push_back(O);
    }
    return Spalten;
}

void HaengeCsvZahlAn(std::string& Ziel, double Wert)
{
    char Puffer[64];
    const auto r = std::to_chars(Puffer, Puffer + sizeof Puffer, Wert, std::chars_format::general, 17);
    Ziel.append(Puffer, r.ptr);
}

TCsvAusgabe::TCsvAusgabe(std::ostream& Aus, std::vector<const TSimuObjekt*> Spalten, long long Jede, bool NurLetzte)
    : Aus_(Aus), Spalten_(std::move(Spalten)), Jede_(Jede < 1 ? 1 : Jede), NurLetzte_(NurLetzte)
{
}

void TCsvAusgabe::SchreibeKopf(const TOriginalnamen& Namen)
{
    const TAnzeigeNamen Anzeige(Namen);
    std::string Kopf = "time";
    for (const TSimuObjekt* O : Spalten_) {
        Kopf += ',';
        Kopf += CsvFeld(Anzeige(O->Name));
    }
    Aus_ << Kopf << '\n';
}

std::string TCsvAusgabe::Zeile(double Zeit, const double* Werte) const
{
    // A number takes at most 24 characters and a comma; a row of thousands of columns is then
    // one allocation.
    std::string z;
    z.reserve(25 * (Spalten_.size() + 1) + 1);
    HaengeCsvZahlAn(z, Zeit);
    for (std::size_t i = 0; i < Spalten_.size(); ++i) {
        z += ',';
        HaengeCsvZahlAn(z, Werte ? Werte[i] : Spalten_[i]->Wert);
    }
    z += '\n';
    return z;
}

void TCsvAusgabe::HoleWerte(double Zeit)
{
    ++Empfangen_;
    if (NurLetzte_) {
        // Only the numbers are kept; formatting them every step would cost more than the step.
        LetzteZeit_ = Zeit;
        LetzteWerte_.resize(Spalten_.size());
        for (std::size_t i = 0; i < Spalten_.size(); ++i)
            LetzteWerte_[i] = Spalten_[i]->Wert;
    } else {
        Aus_ << Zeile(Zeit, nullptr);
    }
}

void TCsvAusgabe::Abschluss()
{
    if (NurLetzte_ && Empfangen_ > 0)
        Aus_ << Zeile(LetzteZeit_, LetzteWerte_.data());
    Aus_.flush();
}

} // namespace vorlenz
