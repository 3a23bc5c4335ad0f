// vorlenz-cli dump MODEL.vlz: the whole model file as JSON on standard output.

#include "cli/Commands.h"

#include "app/FileCommands.h"
#include "cli/FehlerAusgabe.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"
#include "simulation/Konsole.h"
#include "simulation/NumerikSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace vorlenz::cli {
namespace {

std::string JsonText(const std::string& utf8)
{
    std::string s = "\"";
    // Reading each byte as unsigned char makes bytes of 0x80 and above compare above 0x20.
    // Otherwise they would be negative, and the UTF-8 lead and continuation bytes would be escaped
    // as control characters.
    for (const unsigned char c : utf8) {
        switch (c) {
        case '"': s += "\\\""; break;
        case '\\': s += "\\\\"; break;
        case '\n': s += "\\n"; break;
        case '\r': s += "\\r"; break;
        case '\t': s += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                s += buf;
            } else {
                s += static_cast<char>(c);
            }
        }
    }
    return s + "\"";
}

// Model text (Windows-1252) as a JSON string.
std::string JsonModellText(const std::string& win1252) { return JsonText(platform::Win1252ToUtf8(win1252)); }

// The shortest text that reads back as the same double. JSON has no infinities or NaN: those
// become null.
std::string JsonZahl(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    // Without a format argument, to_chars writes the shortest digits that read back to the same
    // double: 0.1 gives "0.1", not 0.10000000000000001. A failure such as a too-small buffer
    // yields null rather than a cut-off number.
    const auto [ende, fehler] = std::to_chars(buf, buf + sizeof buf, v);
    return fehler == std::errc{} ? std::string(buf, ende) : "null";
}

std::string JsonPunkt(platform::TPoint p) { return "[" + std::to_string(p.X) + ", " + std::to_string(p.Y) + "]"; }

std::string JsonRechteck(const platform::TRect& r)
{
    return "[" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) + ", " +
           std::to_string(r.Bottom) + "]";
}

// Gives the object's position in the list, so that references between objects become numbers. A
// missing object gives JSON null.
std::string Index(const tObjektListe& liste, const TSimuObjekt* o)
{
    return o ? std::to_string(liste.IndexOf(o)) : "null";
}

template <std::size_t N>
std::string JsonVerbindungen(const tObjektListe& liste, const std::array<Verbindung, N>& eintraege, std::int32_t anzahl)
{
    std::string s = "[";
    // The loop stops at whichever is smaller, the stored count or the array size N. A count larger
    // than the array never reads past it, and a zero or negative count gives [].
    for (std::int32_t i = 0; i < anzahl && i < static_cast<std::int32_t>(N); ++i)
        s += (i ? ", " : "") + Index(liste, eintraege[static_cast<std::size_t>(i)].Objekt);
    return s + "]";
}

// Writes the common fields, then the fields of the first class in the dynamic_cast chain that
// matches. Objects of other classes get only the common fields. No separator follows the closing
// brace, because Dump places the commas between objects.
void DumpObjekt(std::ostream& out, const tObjektListe& liste, const TSimuObjekt& o)
{
    const char* const e = "      ";
    out << "    {\n";
    out << e << "\"index\": " << liste.IndexOf(&o) << ",\n";
    out << e << "\"class\": " << JsonText(std::string(o.KlassenName())) << ",\n";
    out << e << "\"art\": " << o.Art << ",\n";
    out << e << "\"name\": " << JsonModellText(o.Name) << ",\n";
    out << e << "\"equation\": " << JsonModellText(o.Gleichung) << ",\n";
    out << e << "\"definiert\": " << (o.Definiert ? "true" : "false") << ",\n";
    out << e << "\"rectangle\": " << JsonRechteck(o.Rahmen) << ",\n";
    out << e << "\"position\": " << JsonPunkt(o.Position) << ",\n";
    out << e << "\"size\": [" << o.Breite << ", " << o.Hoehe << "],\n";
    out << e << "\"inputs\": " << JsonVerbindungen(liste, o.Eingaenge, o.AnzahlEingaenge) << ",\n";
    // Nothing follows "outputs" here. Each class branch below starts with ",\n" itself, so the
    // object stays valid JSON whether or not extra fields are added.
    out << e << "\"outputs\": " << JsonVerbindungen(liste, o.Ausgaenge, o.AnzahlAusgaenge);
    if (auto* z = dynamic_cast<const TZustandObjekt*>(&o)) {
        out << ",\n" << e << "\"inflows\": " << JsonVerbindungen(liste, z->Zufluesse, z->AnzahlZufluesse);
        out << ",\n" << e << "\"outflows\": " << JsonVerbindungen(liste, z->Abfluesse, z->AnzahlAbfluesse);
    } else if (auto* v = dynamic_cast<const TVentilObjekt*>(&o)) {
        out << ",\n" << e << "\"source\": " << Index(liste, v->Quelle);
        out << ",\n" << e << "\"target\": " << Index(liste, v->Ziel);
        out << ",\n" << e << "\"valvePoint\": " << JsonPunkt(v->VentilPunkt);
    } else if (auto* w = dynamic_cast<const TWolkeObjekt*>(&o)) {
        out << ",\n" << e << "\"flow\": " << Index(liste, w->Ventil);
    } else if (auto* a = dynamic_cast<const TWirkPfeilObjekt*>(&o)) {
        out << ",\n" << e << "\"source\": " << Index(liste, a->Quelle);
        out << ",\n" << e << "\"target\": " << Index(liste, a->Ziel);
        out << ",\n" << e << "\"points\": [";
        for (std::size_t i = 0; i < a->Punkte.size(); ++i)
            out << (i ? ", " : "") << JsonPunkt(a->Punkte[i]);
        out << "]";
    } else if (auto* t = dynamic_cast<const TWertObjekt*>(&o)) {
        out << ",\n" << e << "\"isTable\": " << (t->IstTabelle ? "true" : "false");
        out << ",\n" << e << "\"tableRange\": {\"xMin\": " << JsonZahl(t->TabXMin) << ", \"xMax\": " << JsonZahl(t->TabXMax)
            << ", \"yMin\": " << JsonZahl(t->TabYMin) << ", \"yMax\": " << JsonZahl(t->TabYMax) << "}";
        out << ",\n" << e << "\"table\": [";
        for (std::size_t i = 0; i < t->Tabelle.size(); ++i)
            out << (i ? ", " : "") << "[" << JsonZahl(t->Tabelle[i].X) << ", " << JsonZahl(t->Tabelle[i].Y) << "]";
        out << "]";
    }
    out << "\n    }";
}

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const CliCommand DumpBefehl{"dump", "MODEL.vlz",
                            "print the whole model file (objects, connections, settings, information) as JSON",
                            &Dump};
const CliRegistration Registrierung{DumpBefehl};

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1)
        return UsageError(DumpBefehl, err);
    TKeinCanvas canvas; // loading draws every object; the dump has no picture
    FehlerAusgabe meldungen(err);
    tObjektListe liste(canvas, meldungen);
    NumerikSettings numerik;
    std::vector<std::string> info;
    int fehlernummer = 0;
    // On failure, fehlernummer carries the detail that LadeFehlerText turns into the message
    // beside the file name.
    const TLadeFehler fehler = LadeModellDatei(args[0], liste, numerik, info, &fehlernummer);
    if (fehler != TLadeFehler::Keiner) {
        err << args[0] << ": " << LadeFehlerText(fehler, fehlernummer) << '\n';
        return ExitModelError;
    }

    // The path is written byte for byte as given, without conversion from Windows-1252.
    out << "{\n  \"file\": " << JsonText(args[0]) << ",\n  \"objects\": [";
    for (std::int32_t i = 0; i < liste.Count(); ++i) {
        // The first object is preceded by a newline alone, every later one by a comma and a
        // newline, so the array never ends with a trailing comma.
        out << (i ? ",\n" : "\n");
        DumpObjekt(out, liste, *liste.HoleObjekt(i));
    }
    // An empty list closes as "objects": [] on the same line; otherwise the bracket goes on its
    // own indented line.
    out << (liste.Leer() ? "],\n" : "\n  ],\n");
    // A non-finite setting appears as null, because JsonZahl produces it.
    out << "  \"settings\": {\"startzeit\": " << JsonZahl(numerik.Startzeit) << ", \"endzeit\": "
        << JsonZahl(numerik.Endzeit) << ", \"zeitintervall\": " << JsonZahl(numerik.Zeitintervall) << "},\n";
    out << "  \"information\": [";
    for (std::size_t i = 0; i < info.size(); ++i)
        out << (i ? ", " : "") << JsonText(info[i]);
    out << "]\n}\n";
    return ExitOk;
}

} // namespace
} // namespace vorlenz::cli
