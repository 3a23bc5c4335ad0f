/*
 * Implements the move-only holder of a compiled equation and two readers of its flat node array:
 * one appends the addresses of the variables it reads, the other turns each node of kind
 * ArtAlterWert into a TVerzoegerung holding its history list and its first child, a number or a
 * variable.
 */
#include "equations/Code.h"

#include "equations/CodeIntern.h"
#include "equations/Verzoegerung.h"

namespace vorlenz {

TCode::TCode() noexcept = default;
TCode::~TCode() = default;
TCode::TCode(TCode&& Anderer) noexcept = default;
TCode& TCode::operator=(TCode&& Anderer) noexcept = default;
TCode::TCode(std::unique_ptr<detail::TProgramm> P) noexcept : Programm(std::move(P)) {}

void TCode::Loesche() noexcept { Programm.reset(); }

void GeleseneWerte(const TCode& C, std::vector<const double*>& Ziel)
{
    if (C.Leer())
        return;
    for (const detail::TKnoten& K : C.Programm->Knoten)
        if (K.Art == ArtVariable)
            Ziel.push_back(K.Adresse);
}

void Verzoegerungen(const TCode& C, std::vector<TVerzoegerung>& Ziel)
{
    // An empty code leaves Ziel unchanged.
    if (C.Leer())
        return;
    const std::vector<detail::TKnoten>& Knoten = C.Programm->Knoten;
    for (const detail::TKnoten& K : Knoten) {
        if (K.Art != ArtAlterWert)
            continue;
        TVerzoegerung V;
        V.Historie = K.Historie;
        // Children are stored as indices into the same flat array.
        const detail::TKnoten& D = Knoten[static_cast<std::size_t>(K.Kind[0])];
        if (D.Art == ArtZahl) {
            V.Art = TVerzoegerung::TArt::Zahl;
            V.Zahl = D.Zahl;
        } else if (D.Art == ArtVariable) {
            V.Art = TVerzoegerung::TArt::Wert;
            V.Adresse = D.Adresse;
        }
        Ziel.push_back(V);
    }
}

} // namespace vorlenz
