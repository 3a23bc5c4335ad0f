// The plain twin as a process of its own:
//   bench_zwilling FAMILY N ENDE euler|rk4
// computes the family's model of N stocks (kette, funktionen, gemischt) or N / 2 pairs
// (raeuberbeute, verkettet) from time 0 to ENDE with DT 0,1 and prints the stocks' values as
// `vorlenz-cli run --quiet` prints them in its last row (after the first column, the time). That
// row shows the values after round(ENDE / DT) steps.
//
// It links nothing but libstdc++ and libm, so its time is that of the loops alone.

#include "Zwillinge.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace vorlenz::zwilling;

namespace {

// A number as the command-line tool writes it: 17 significant digits, the shorter of fixed and
// exponent notation.
void Zahl(std::string& Zeile, double Wert)
{
    char Puffer[64];
    const auto r = std::to_chars(Puffer, Puffer + sizeof Puffer, Wert, std::chars_format::general, 17);
    Zeile.append(Puffer, r.ptr);
}

int Aufruf()
{
    std::fputs("usage: bench_zwilling kette|raeuberbeute|verkettet|funktionen|gemischt N ENDE euler|rk4\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Aufruf();
    const char* Familie = argv[1];
    const int n = std::atoi(argv[2]);
    const std::int64_t s = Schritte(std::atof(argv[3]));
    const bool Euler = std::strcmp(argv[4], "euler") == 0;
    if (n < 1 || (!Euler && std::strcmp(argv[4], "rk4") != 0))
        return Aufruf();
    const TVerfahren Verfahren = Euler ? TVerfahren::Euler : TVerfahren::RungeKutta;
    std::vector<double> Werte;
    if (std::strcmp(Familie, "kette") == 0)
        Werte = Kette(n, s, Verfahren);
    else if (std::strcmp(Familie, "raeuberbeute") == 0)
        Werte = Paare(TPaare::RaeuberBeute, n, s, Verfahren);
    else if (std::strcmp(Familie, "verkettet") == 0)
        Werte = Paare(TPaare::Verkettet, n, s, Verfahren);
    else if (std::strcmp(Familie, "funktionen") == 0)
        Werte = Funktionen(n, s, Verfahren);
    else if (std::strcmp(Familie, "gemischt") == 0)
        Werte = Gemischt(n, s, Verfahren);
    else
        return Aufruf();
    std::string Zeile;
    for (std::size_t i = 0; i < Werte.size(); ++i) {
        if (i > 0)
            Zeile += ',';
        Zahl(Zeile, Werte[i]);
    }
    Zeile += '\n';
    std::fwrite(Zeile.data(), 1, Zeile.size(), stdout);
    return 0;
}
