#pragma once
// CSV as vorlenz-cli run prints it, and the one comparator for results against expected rows.
//
// Tolerance: two numbers agree when |actual - expected| <= 1e-12 * max(|actual|, |expected|),
// that is to a relative 1e-12 (equal numbers always agree, 0 agrees only with 0). Columns are
// matched by name; every expected column must be there, extra columns are ignored; the rows must
// be as many as expected and agree in every compared column, time included.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace vorlenz::testing {

struct TCsv {
    std::vector<std::string> Namen; // after "time"
    std::vector<std::vector<double>> Zeilen; // time first

    static TCsv Lies(const std::string& Text, std::string* Fehler = nullptr)
    {
        TCsv c;
        std::istringstream in(Text);
        std::string Zeile;
        bool Kopf = true;
        while (std::getline(in, Zeile)) {
            if (!Zeile.empty() && Zeile.back() == '\r')
                Zeile.pop_back();
            if (Zeile.empty())
                continue;
            std::vector<std::string> Felder;
            std::stringstream z(Zeile);
            std::string f;
            while (std::getline(z, f, ','))
                Felder.push_back(f);
            if (Kopf) {
                Kopf = false;
                if (Felder.empty() || Felder[0] != "time") {
                    if (Fehler)
                        *Fehler = "header does not start with time";
                    return c;
                }
                c.Namen.assign(Felder.begin() + 1, Felder.end());
                continue;
            }
            std::vector<double> Werte;
            for (const auto& w : Felder) {
                std::size_t Gelesen = 0;
                try {
                    Werte.push_back(std::stod(w, &Gelesen));
                } catch (...) {
                    Gelesen = 0;
                }
                if (Gelesen != w.size() && Fehler)
                    *Fehler = "not a number: " + w;
            }
            c.Zeilen.push_back(Werte);
        }
        return c;
    }
};

inline bool Gleich(double Ist, double Soll)
{
    if (Ist == Soll)
        return true;
    return std::fabs(Ist - Soll) <= 1e-12 * std::fmax(std::fabs(Ist), std::fabs(Soll));
}

// Empty when the actual CSV agrees with the expected one, otherwise the first difference.
inline std::string VergleicheCsv(const std::string& IstText, const std::string& SollText)
{
    std::string Fehler;
    const TCsv Ist = TCsv::Lies(IstText, &Fehler);
    if (!Fehler.empty())
        return "actual: " + Fehler;
    const TCsv Soll = TCsv::Lies(SollText, &Fehler);
    if (!Fehler.empty())
        return "expected: " + Fehler;
    if (Ist.Zeilen.size() != Soll.Zeilen.size())
        return "rows: " + std::to_string(Ist.Zeilen.size()) + " instead of " + std::to_string(Soll.Zeilen.size());
    std::vector<std::size_t> Spalte(1, 0); // column of the actual CSV for every expected column
    for (const std::string& Name : Soll.Namen) {
        std::size_t k = 0;
        while (k < Ist.Namen.size() && Ist.Namen[k] != Name)
            ++k;
        if (k == Ist.Namen.size())
            return "missing column " + Name;
        Spalte.push_back(k + 1);
    }
    for (std::size_t i = 0; i < Soll.Zeilen.size(); ++i) {
        const auto& s = Soll.Zeilen[i];
        const auto& a = Ist.Zeilen[i];
        if (s.size() != Spalte.size() || a.size() != Ist.Namen.size() + 1)
            return "row " + std::to_string(i + 1) + ": wrong number of fields";
        for (std::size_t k = 0; k < Spalte.size(); ++k)
            if (!Gleich(a[Spalte[k]], s[k])) {
                std::ostringstream m;
                m.precision(17);
                m << "row " << i + 1 << " column " << (k == 0 ? std::string("time") : Soll.Namen[k - 1]) << ": "
                  << a[Spalte[k]] << " instead of " << s[k];
                return m.str();
            }
    }
    return {};
}

} // namespace vorlenz::testing
