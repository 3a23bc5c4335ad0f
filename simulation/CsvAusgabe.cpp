#include "simulation/CsvAusgabe.h"

#include "model/ObjektListe.h"
#include "platform/Win1252.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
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

// ---- "%.17g", the quick way where it is sure and the library's way otherwise --------------------
// A row of an output of thousands of columns is mostly formatting, and the library writes 17
// digits the exact way, about four times as long as a product does. The quick way multiplies by
// a power of ten in 64-bit extended precision: for |x| from 1e-11 to below 1e43 the power is
// exact and the 17-digit integer part comes out within 2^-8 of the true one (half a unit of its
// last bit), so its rounding is certain unless the fraction lies near one half, which goes the
// library's way (about 1 number in 20). The test compares both on millions of numbers and on the
// hard cases.
namespace {

// How many columns ahead a row asks for an object's value (see TCsvAusgabe::Zeile).
constexpr std::size_t Vorlauf = 16;

constexpr bool ErweitertGenau = std::numeric_limits<long double>::digits >= 64;

// 10^k for k = 0..27, each exact in a 64-bit mantissa (5^27 < 2^64).
constexpr std::array<long double, 28> Zehnerpotenzen = [] {
    std::array<long double, 28> P{};
    long double p = 1;
    for (long double& x : P) {
        x = p;
        p *= 10;
    }
    return P;
}();

constexpr char ZweiZiffern[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The 17 digits of x > 0 rounded, and x's decimal exponent E (x = d.dddd * 10^E); false where
// the quick way is not sure.
bool SiebzehnZiffern(double x, std::uint64_t& Ziffern, int& E)
{
    if constexpr (!ErweitertGenau) {
        return false;
    } else {
        // The x87 unit rounds to 64 bits unless someone told it otherwise.
        volatile long double Eins = 1;
        if (!(x > 1e-11 && x < 1e43) || Eins + 0x1p-63L == Eins)
            return false;
        // The binary exponent times log10(2) (78913 / 2^18, low by at most one here).
        const int e2 = static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52) - 1023;
        E = (e2 * 78913) >> 18;
        for (int Versuch = 0; Versuch < 2; ++Versuch) {
            const int k = 16 - E;
            if (k > 27 || k < -27)
                return false;
            const long double N = k >= 0 ? static_cast<long double>(x) * Zehnerpotenzen[static_cast<std::size_t>(k)]
                                         : static_cast<long double>(x) / Zehnerpotenzen[static_cast<std::size_t>(-k)];
            if (N < 1e16L) {
                --E;
                continue;
            }
            if (N >= 1e17L) {
                ++E;
                continue;
            }
            // The nearest integer (one instruction, in the rounding mode in force, which is to
            // nearest); what is left lies near a half where that mode could matter.
            const long long Naechste = std::llrint(N);
            if (std::fabs(N - static_cast<long double>(Naechste)) > 0.48L)
                return false;
            Ziffern = static_cast<std::uint64_t>(Naechste);
            if (Ziffern == 100000000000000000ULL) {
                Ziffern = 10000000000000000ULL;
                ++E;
            }
            return true;
        }
        return false;
    }
}

} // namespace

bool HaengeSiebzehnStellenSchnellAn(std::string& Ziel, double Wert)
{
    std::uint64_t Ziffern = 0;
    int E = 0;
    if (!SiebzehnZiffern(std::fabs(Wert), Ziffern, E))
        return false;
    char d[17];
    for (int i = 16; i > 0; i -= 2) {
        const std::size_t z = 2 * (Ziffern % 100);
        Ziffern /= 100;
        d[i] = ZweiZiffern[z + 1];
        d[i - 1] = ZweiZiffern[z];
    }
    d[0] = static_cast<char>('0' + Ziffern);
    int n = 17; // the digits after trailing zeros went
    while (n > 1 && d[n - 1] == '0')
        --n;
    char Puffer[32];
    char* p = Puffer;
    if (std::signbit(Wert))
        *p++ = '-';
    if (E >= -4 && E < 17) {
        // Fixed: E + 1 digits before the point (or "0." and -E - 1 zeros), the rest after it.
        if (E >= 0) {
            for (int i = 0; i <= E; ++i)
                *p++ = i < n ? d[i] : '0';
            if (n > E + 1) {
                *p++ = '.';
                for (int i = E + 1; i < n; ++i)
                    *p++ = d[i];
            }
        } else {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -E - 1; ++i)
                *p++ = '0';
            for (int i = 0; i < n; ++i)
                *p++ = d[i];
        }
    } else {
        *p++ = d[0];
        if (n > 1) {
            *p++ = '.';
            for (int i = 1; i < n; ++i)
                *p++ = d[i];
        }
        *p++ = 'e';
        *p++ = E < 0 ? '-' : '+';
        const int a = E < 0 ? -E : E;
        *p++ = static_cast<char>('0' + a / 10);
        *p++ = static_cast<char>('0' + a % 10);
    }
    Ziel.append(Puffer, p);
    return true;
}

void HaengeCsvZahlAn(std::string& Ziel, double Wert)
{
    if (HaengeSiebzehnStellenSchnellAn(Ziel, Wert))
        return;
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
    const std::size_t n = Spalten_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // As in Zeile: the names lie apart in memory.
        if (i + Vorlauf < n)
            __builtin_prefetch(&Spalten_[i + Vorlauf]->Name);
        Kopf += ',';
        Kopf += CsvFeld(Anzeige(Spalten_[i]->Name));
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
    const std::size_t n = Spalten_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The objects lie apart in memory: each value a few columns ahead is asked for early.
        if (!Werte && i + Vorlauf < n)
            __builtin_prefetch(&Spalten_[i + Vorlauf]->Wert);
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
