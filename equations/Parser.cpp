#include "equations/Parser.h"

#include "equations/Standardfunktionen.h"
#include "platform/Messages.h"

#include <cassert>

namespace vorlenz {

std::string GrossSchreiben(std::string_view Text)
{
    std::string Ergebnis(Text);
    for (char& Zeichen : Ergebnis) {
        const auto c = static_cast<unsigned char>(Zeichen);
        if (c == 228) // ä
            Zeichen = static_cast<char>(196);
        else if (c == 246) // ö
            Zeichen = static_cast<char>(214);
        else if (c == 252) // ü
            Zeichen = static_cast<char>(220);
        else if (c >= 'a' && c <= 'z')
            Zeichen = static_cast<char>(c - 'a' + 'A');
    }
    return Ergebnis;
}

TParser::TParser(platform::MessageService& Meldungen, platform::RandomSource& Zufall,
                 bool MitStandardfunktionen)
    : Meldungen_(Meldungen), Zufall_(Zufall)
{
    RegistriereKonstante("ZEIT", 0.0);
    Zeit = Bezeichnerliste_.back().get();
    RegistriereKonstante("DT", 1.0);
    Dt = Bezeichnerliste_.back().get();
    if (MitStandardfunktionen)
        RegistriereStandardfunktionen(*this);
}

TParser::~TParser() = default;

void TParser::InternerFehler(const std::string& Text)
{
    Meldungen_.MessageDlg(Text, platform::TMsgDlgType::mtError, platform::mbOK);
    throw TInternerFehler(Text);
}

Bezeichner* TParser::SucheBezeichner(std::string_view Name)
{
    if (const auto it = Eingebaut_.find(Name); it != Eingebaut_.end())
        return it->second;
    if (const auto it = Variablenindex_.find(Name); it != Variablenindex_.end())
        return it->second;
    return nullptr;
}

void TParser::Registriere(std::string_view Name, std::uint8_t Art, const char* Meldung,
                          std::unique_ptr<Bezeichner> B)
{
    if (SucheBezeichner(Name) != nullptr)
        InternerFehler(Meldung);
    B->Art = Art;
    if (B->Name.empty())
        B->Name = std::string(Name);
    Bezeichner* Neu = B.get();
    Bezeichnerliste_.push_back(std::move(B));
    try {
        Eingebaut_.try_emplace(Neu->Name, Neu);
    } catch (...) {
        Bezeichnerliste_.pop_back();
        throw;
    }
}

void TParser::RegistriereFunktion1(std::string_view Name, TFunktion1 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion1 = F;
    Registriere(Name, ArtFunktion1, "Innterner Fehler 10!", std::move(B));
}

void TParser::RegistriereFunktion2(std::string_view Name, TFunktion2 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion2 = F;
    Registriere(Name, ArtFunktion2, "Interner Fehler  11!", std::move(B));
}

void TParser::RegistriereFunktion3(std::string_view Name, TFunktion3 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion3 = F;
    Registriere(Name, ArtFunktion3, "Interner Fehler 13!", std::move(B));
}

void TParser::RegistriereFunktion4(std::string_view Name, TFunktion4 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion4 = F;
    Registriere(Name, ArtFunktion4, "Interner Fehler 14!", std::move(B));
}

void TParser::RegistriereWenn(std::string_view Name)
{
    Registriere(Name, ArtWenn, "Interner Fehler 15!", std::make_unique<Bezeichner>());
}

void TParser::RegistriereTabelle(std::string_view Name, TTabellenFunktion F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Tabelle = F;
    Registriere(Name, ArtTabelle, "Interner Fehler 15!", std::move(B));
}

void TParser::RegistriereAlterWert(std::string_view Name, TAlterWertFunktion F)
{
    auto B = std::make_unique<Bezeichner>();
    B->AlterWert = F;
    Registriere(Name, ArtAlterWert, "Interner Fehler 15!", std::move(B));
}

void TParser::RegistriereKonstante(std::string_view Name, double Wert)
{
    auto B = std::make_unique<Bezeichner>();
    B->Name = GrossSchreiben(Name);
    B->Wert = Wert;
    Registriere(Name, ArtKonstante, "Interner Fehler 16!", std::move(B));
}

void TParser::SetzeKonstante(Bezeichner* Konstante, double Wert)
{
    if (Konstante == nullptr)
        InternerFehler("Interner Fehler 17!");
    if (Konstante->Art != ArtKonstante)
        InternerFehler("Interner Fehler 18!");
    Konstante->Wert = Wert;
}

void TParser::DeklariereVariable(std::string_view Name, double* WertAdresse, bool* Merkerzelle,
                                 tRRListe* Historie)
{
    assert(WertAdresse != nullptr);
    if (SucheBezeichner(Name) != nullptr)
        return;
    auto B = std::make_unique<Bezeichner>();
    B->Name = GrossSchreiben(Name);
    B->Art = ArtVariable;
    B->WertAdresse = WertAdresse;
    B->Merkerzelle = Merkerzelle;
    B->Historie = Historie;
    if (Merkerzelle != nullptr)
        *Merkerzelle = false;
    Bezeichner* Neu = B.get();
    Variablen_.push_back(std::move(B));
    try {
        Variablenindex_.try_emplace(Neu->Name, Neu);
    } catch (...) {
        Variablen_.pop_back();
        throw;
    }
}

void TParser::LoescheVariablen()
{
    Variablenindex_.clear();
    Variablen_.clear();
}

} // namespace vorlenz
