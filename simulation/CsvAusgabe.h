#pragma once
// An output window that writes what it receives as CSV rows: "time,<name>,...", one row per time
// point, numbers with 17 significant digits and "." as decimal separator, names as UTF-8.

#include "model/Originalnamen.h"
#include "simulation/Ausgabe.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;

// Every stock, then every flow and value, each in list order.
std::vector<const TSimuObjekt*> StandardSpalten(const tObjektListe& Liste);

// Appends a number as "%.17g" would write it in the "C" locale.
void HaengeCsvZahlAn(std::string& Ziel, double Wert);
// The same where a quick way is sure of every digit; false (nothing appended) otherwise.
bool HaengeSiebzehnStellenSchnellAn(std::string& Ziel, double Wert);

class TCsvAusgabe : public TAusgabeFenster {
public:
    // Jede: write every Jede-th row (the first, the (Jede+1)-th, ...), which is all a run passes it
    // (see Abstand); NurLetzte: write only the last row received, when Abschluss is called.
    TCsvAusgabe(std::ostream& Aus, std::vector<const TSimuObjekt*> Spalten, long long Jede = 1, bool NurLetzte = false);

    // The header; an object with an original name (an imported model's) is headed by that name.
    void SchreibeKopf(const TOriginalnamen& Namen = {});
    void InitWerte(std::int32_t) override {}
    void HoleWerte(double Zeit) override;
    void ExitWerte(double, double) override {}
    bool NurLetzterSchritt() const override { return NurLetzte_; }
    std::int64_t Abstand() const override { return NurLetzte_ ? 1 : Jede_; }
    // Writes the kept last row when only the last one is wanted.
    void Abschluss();

    long long Zeilen() const { return Empfangen_; }

private:
    // The row of the time and the given values, or the columns' current values for nullptr.
    std::string Zeile(double Zeit, const double* Werte) const;

    std::ostream& Aus_;
    std::vector<const TSimuObjekt*> Spalten_;
    long long Jede_;
    bool NurLetzte_;
    long long Empfangen_ = 0;
    double LetzteZeit_ = 0;
    std::vector<double> LetzteWerte_;
};

} // namespace vorlenz
