#include "editor/ObjektPruefung.h"

#include "editor/Namensregeln.h"
#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"

#include <algorithm>

namespace vorlenz {

namespace {

using platform::TMsgDlgType;

void ZeigeFehler(platform::MessageService& messages, const std::string& text)
{
    messages.MessageDlg(text, TMsgDlgType::mtError, platform::mbOK);
}

// The object an input arrow comes from; nullptr for an entry that is no arrow with a source.
TSimuObjekt* QuelleDesEingangs(const TSimuObjekt& objekt, int k)
{
    auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(objekt.Eingaenge[static_cast<std::size_t>(k)].Objekt);
    return pfeil ? pfeil->Quelle : nullptr;
}

int AnzahlEingaenge(const TSimuObjekt& objekt)
{
    return std::clamp(objekt.AnzahlEingaenge, 0, MaxEinAusgaenge);
}

int AnzahlAusgaenge(const TSimuObjekt& objekt)
{
    return std::clamp(objekt.AnzahlAusgaenge, 0, MaxEinAusgaenge);
}

bool IstVariable(const TSimuObjekt& objekt)
{
    return objekt.Art == ArtZustand || objekt.Art == ArtWert || objekt.Art == ArtVentil;
}

} // namespace

std::string TextGleichungZuLang(std::size_t laenge)
{
    return "Die Eingabe ist zu lang: Es können höchstens " + std::to_string(MaxGleichungLaenge) +
           " Zeichen gespeichert werden, die Eingabe hat " + std::to_string(laenge) +
           ".\n\rDer Teil, der nicht mehr passt, ist markiert.";
}

int FreieZeichen(std::string_view gleichungUtf8)
{
    // Every character a model text can hold is one byte there; a UTF-8 character begins with any
    // byte but a continuation byte.
    const auto zeichen = std::count_if(gleichungUtf8.begin(), gleichungUtf8.end(),
                                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return static_cast<int>(MaxGleichungLaenge) - static_cast<int>(zeichen);
}

std::string TextFreieZeichen(int frei)
{
    if (frei >= 0)
        return "Noch " + std::to_string(frei) + " Zeichen frei";
    return std::to_string(-frei) + " Zeichen zu viel";
}

std::string TextZeichenImNamen(const std::string& zeichen)
{
    return "Das Zeichen \"" + zeichen +
           "\" im Namen kann nicht gespeichert werden.\n\r"
           "Modelle speichern Namen und Gleichungen im westeuropäischen Zeichensatz (Windows-1252).";
}

std::string TextZeichenInGleichung(const std::string& zeichen)
{
    return "Das Zeichen \"" + zeichen +
           "\" in der Eingabe kann nicht gespeichert werden.\n\r"
           "Modelle speichern Namen und Gleichungen im westeuropäischen Zeichensatz (Windows-1252).";
}

std::string ObjektDialogTitel(const TSimuObjekt& objekt)
{
    switch (objekt.Art) {
    case ArtWert: return objekt.AnzahlEingaenge > 0 ? "Zwischenwert" : "Parameter";
    case ArtVentil: return "Zustandsänderung";
    case ArtZustand: return "Zustand";
    case ArtWirkpfeil: return "Wirkung";
    default: return {};
    }
}

std::vector<TSimuObjekt*> ObjektEingaenge(const TSimuObjekt& objekt, const tObjektListe& liste)
{
    std::vector<TSimuObjekt*> namen;
    if (objekt.Art == ArtZustand) {
        for (std::int32_t i = 0; i < liste.Count(); ++i) {
            TSimuObjekt* o = liste.HoleObjekt(i);
            if (o->Art == ArtWert && o->AnzahlEingaenge == 0)
                namen.push_back(o);
        }
        return namen;
    }
    if (objekt.Art != ArtWert && objekt.Art != ArtVentil)
        return namen;
    for (bool zustaende : {true, false})
        for (int k = 0; k < AnzahlEingaenge(objekt); ++k)
            if (TSimuObjekt* q = QuelleDesEingangs(objekt, k); q && (q->Art == ArtZustand) == zustaende)
                namen.push_back(q);
    return namen;
}

bool TabellenKnopfSichtbar(const TSimuObjekt& objekt)
{
    return objekt.Art == ArtWert && objekt.AnzahlEingaenge <= 1;
}

bool PruefeNamen(const TSimuObjekt& objekt, const std::string& name, const tObjektListe& liste,
                 platform::MessageService& messages)
{
    const TNamensBefund befund = PruefeNeuenNamen(objekt, name, liste);
    if (befund == TNamensBefund::Gueltig)
        return true;
    ZeigeFehler(messages, TextNamensBefund(befund, name));
    return false;
}

std::string AsciiGross(std::string_view text)
{
    std::string gross(text);
    for (char& c : gross)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return gross;
}

void UebertrageNamen(TSimuObjekt& objekt, const std::string& alt, const std::string& neu)
{
    std::vector<TSimuObjekt*> erledigt;
    for (int k = 0; k < AnzahlAusgaenge(objekt); ++k) {
        auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(objekt.Ausgaenge[static_cast<std::size_t>(k)].Objekt);
        TSimuObjekt* ziel = pfeil ? pfeil->Ziel : nullptr;
        // A second arrow to the same target would find the name already replaced and wrongly
        // mark the target as incomplete.
        if (!ziel || std::find(erledigt.begin(), erledigt.end(), ziel) != erledigt.end())
            continue;
        erledigt.push_back(ziel);
        if (!ErsetzeNamen(*ziel, alt, neu))
            ziel->Definiert = false;
    }
}

TZeichenFund FindeFremdesZeichen(std::string_view utf8)
{
    std::size_t pos = 0;
    std::size_t utf16 = 0;
    std::string einzeln;
    while (pos < utf8.size()) {
        const std::size_t anfang = pos;
        char32_t cp = 0;
        if (!platform::DecodeUtf8(utf8, pos, cp))
            return {utf16, "?"};
        const std::string zeichen(utf8.substr(anfang, pos - anfang));
        if (!platform::Utf8ToWin1252(zeichen, einzeln))
            return {utf16, zeichen};
        utf16 += cp >= 0x10000 ? 2 : 1;
    }
    return {};
}

// ---- TObjektPruefung ----------------------------------------------------------------------------

TObjektPruefung::TObjektPruefung(tObjektListe& objekte, TParser& parser, platform::MessageService& messages)
    : Objekte_(objekte), Parser_(parser), Messages_(messages)
{
}

void TObjektPruefung::SetzeObjekt(TSimuObjekt* objekt)
{
    Objekt_ = objekt;
    DefiniertVorher_ = objekt && objekt->Definiert;
    GleichungVorher_ = objekt ? objekt->Gleichung : std::string{};
}

void TObjektPruefung::Abbrechen()
{
    if (Objekt_ && Objekte_.IndexOf(Objekt_) >= 0)
        Objekt_->Definiert = DefiniertVorher_;
}

std::vector<TSimuObjekt*> TObjektPruefung::Aktiviere()
{
    Parser_.LoescheVariablen();
    if (!Objekt_)
        return {};
    std::vector<TSimuObjekt*> eingaenge = ObjektEingaenge(*Objekt_, Objekte_);
    // Only the compile test needs the names: no marker cell and no history, so checking an
    // equation leaves the objects' run state alone.
    for (TSimuObjekt* e : eingaenge)
        Parser_.DeklariereVariable(e->Name, &e->Wert, nullptr, nullptr);
    return eingaenge;
}

TPruefErgebnis TObjektPruefung::Ablehnen(const std::string& text, int auswahl, int anfang)
{
    ZeigeFehler(Messages_, text);
    return TPruefErgebnis{false, auswahl, anfang};
}

TPruefErgebnis TObjektPruefung::PruefeOk(const std::string& nameUtf8, const std::string& gleichungUtf8)
{
    if (!Objekt_)
        return TPruefErgebnis{true, -1};
    TSimuObjekt& o = *Objekt_;
    o.Definiert = false;

    if (const TZeichenFund f = FindeFremdesZeichen(nameUtf8); f.Utf16Position != std::string::npos)
        return Ablehnen(TextZeichenImNamen(f.Zeichen));
    platform::Utf8ToWin1252(nameUtf8, EingabeName);
    if (EingabeName.size() > MaxNamenLaenge)
        EingabeName.resize(MaxNamenLaenge);
    if (!PruefeNamen(o, EingabeName, Objekte_, Messages_))
        return TPruefErgebnis{false, -1};

    if (const TZeichenFund f = FindeFremdesZeichen(gleichungUtf8); f.Utf16Position != std::string::npos) {
        const int bis = static_cast<int>(f.Utf16Position) + (f.Zeichen.size() == 4 ? 2 : 1);
        return Ablehnen(TextZeichenInGleichung(f.Zeichen), bis);
    }
    platform::Utf8ToWin1252(gleichungUtf8, EingabeText);
    // Refused here rather than cut when stored: a cut equation is not the one that passed the test.
    if (EingabeText.size() > MaxGleichungLaenge)
        return Ablehnen(TextGleichungZuLang(EingabeText.size()), static_cast<int>(EingabeText.size()),
                        static_cast<int>(MaxGleichungLaenge));

    if (!IstVariable(o)) {
        // An arrow has neither a name of its own to check nor an equation.
        o.Definiert = true;
        return TPruefErgebnis{true, -1};
    }
    if (o.Art != ArtZustand && !UnveraendertBestaetigt() && !AlleEingaengeVerwendet())
        return Ablehnen(TextEingaengeVerwenden);
    return Uebersetze();
}

bool TObjektPruefung::AlleEingaengeVerwendet() const
{
    const std::string text = AsciiGross(EingabeText);
    for (int k = 0; k < AnzahlEingaenge(*Objekt_); ++k) {
        TSimuObjekt* q = QuelleDesEingangs(*Objekt_, k);
        if (q && text.find(AsciiGross(q->Name)) == std::string::npos)
            return false;
    }
    return true;
}

// An equation that was complete when the dialog opened and comes back as it was: a model may hold
// an input its equation does not use (an arrow drawn after the equation was accepted, or a shipped
// example), and OK must not turn such a working object into one that stops the run.
bool TObjektPruefung::UnveraendertBestaetigt() const
{
    return DefiniertVorher_ && EingabeText == GleichungVorher_;
}

// The test compile and what follows it. The names are declared again first: a refusal before
// must not leave the second try without them.
TPruefErgebnis TObjektPruefung::Uebersetze()
{
    TSimuObjekt& o = *Objekt_;
    Aktiviere();
    auto* zustand = dynamic_cast<TZustandObjekt*>(&o);
    auto* wert = dynamic_cast<TWertObjekt*>(&o);
    Parser_.LoescheBaum(o.Code);
    TCode* code = &o.Code;
    if (zustand) {
        Parser_.LoescheBaum(zustand->StartCode);
        code = &zustand->StartCode;
        *code = Parser_.Uebersetze(EingabeText);
    } else if (wert && wert->IstTabelle && EingabeText == wert->Gleichung) {
        // The table editor made the equation; it compiles only with the points.
        *code = Parser_.Uebersetze(wert->Gleichung, &wert->Tabelle);
    } else {
        *code = Parser_.Uebersetze(EingabeText);
    }

    TPruefErgebnis ergebnis{true, -1};
    if (Parser_.Fehler) {
        ZeigeFehler(Messages_, Parser_.FehlerText());
        ergebnis = TPruefErgebnis{false, zustand ? -1 : std::max(0, static_cast<int>(Parser_.Tokenanfang))};
    } else {
        Speichere();
    }
    Parser_.LoescheBaum(*code);
    Parser_.LoescheVariablen();
    return ergebnis;
}

void TObjektPruefung::Speichere()
{
    TSimuObjekt& o = *Objekt_;
    if (EingabeName != o.Name)
        UebertrageNamen(o, o.Name, EingabeName);
    o.Name = EingabeName;
    // Another text for a table function is a formula of its own: the value is no table any more,
    // so neither the table editor nor the "~" claims it. The bounds stay for a later table.
    if (auto* wert = dynamic_cast<TWertObjekt*>(&o); wert && wert->IstTabelle && EingabeText != wert->Gleichung) {
        wert->IstTabelle = false;
        wert->Tabelle.clear();
    }
    o.Gleichung = EingabeText;
    o.Definiert = true;
}

} // namespace vorlenz
