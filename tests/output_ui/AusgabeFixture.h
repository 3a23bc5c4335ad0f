#pragma once
// A small model with a simulator for the output window tests, and dialog answers that choose
// names the way a user would with the move buttons.

#include "output/ui/AuswahlDlg.h"
#include "output/ui/AusgabeUmgebung.h"
#include "tests/simulation/TestModell.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

namespace vorlenz::testing {

// Stock B (start 100) with outflow Ab = B * 0,1, and the parameter A = 1234,567.
struct TAusgabeModell : TTestModell {
    TZustandObjekt* B = Bestand("B", "100");
    TVentilObjekt* Ab = Ventil("Ab", "B * 0,1", B, nullptr);
    TWertObjekt* A = Wert("A", "1234,567");
    std::string Datei;

    // How the next selection dialog is answered.
    std::function<int(QDialog&)> Antwort;

    TAusgabeModell()
    {
        Pfeil(B, Ab);
        Zeiten(0, 10, 1, true);
    }

    TAusgabeUmgebung Umgebung()
    {
        return TAusgabeUmgebung{Liste, Numerik, Meldungen, Ausgabe, [this] { return Datei; },
                                [this](QDialog& d) { return Antwort ? Antwort(d) : int(QDialog::Rejected); }};
    }

    // Answers with OK after moving the names one by one with ">", so they arrive in this order.
    static std::function<int(QDialog&)> Waehle(std::vector<std::string> namen)
    {
        return [namen](QDialog& d) {
            auto& dlg = dynamic_cast<TAuswahlDlg&>(d);
            dlg.Fuelle();
            for (const std::string& n : namen) {
                dlg.MarkiereQuelle({n});
                dlg.IncludeBtnClick();
            }
            dlg.accept();
            return dlg.result();
        };
    }
};

} // namespace vorlenz::testing
