// Every shipped example and every model file of the test suites leaves as XMILE and comes back
// computing the same numbers, with the same names, places and equations, as a valid document.

#include "tests/exchange/ImportLauf.h"

#include "app/FileCommands.h"
#include "exchange/Ausdruck.h"
#include "exchange/Export.h"
#include "platform/Win1252.h"

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>

namespace vorlenz::testing {
namespace {

std::vector<std::string> Modelle()
{
    std::vector<std::string> m;
    for (const char* ordner : {VORLENZ_SOURCE_DIR "/examples", VORLENZ_TESTDATA_DIR "/golden"})
        for (const auto& e : std::filesystem::directory_iterator(ordner))
            if (e.path().extension() == ".vlz")
                m.push_back(e.path().string());
    std::sort(m.begin(), m.end());
    return m;
}

// The rules of XMILE 1.0 a document of ours must keep: the root in the standard's namespace and
// version, a header with vendor and product, times, unique names, flows of stocks that exist, and
// equations that read as expressions over defined names.
void PruefeXmileRegeln(const std::string& Xml)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Xml.c_str()));
    const pugi::xml_node root = doc.child("xmile");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.attribute("version").value(), "1.0");
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://docs.oasis-open.org/xmile/ns/XMILE/v1.0");
    EXPECT_TRUE(root.child("header").child("vendor"));
    EXPECT_TRUE(root.child("header").child("product"));
    EXPECT_TRUE(root.child("sim_specs").child("start"));
    EXPECT_TRUE(root.child("sim_specs").child("stop"));
    std::map<std::string, std::string> art;
    const pugi::xml_node vars = root.child("model").child("variables");
    for (pugi::xml_node v : vars.children()) {
        EXPECT_TRUE(art.emplace(exchange::NamensSchluessel(v.attribute("name").value()), v.name()).second)
            << v.attribute("name").value();
    }
    const std::set<std::string> eingebaut = {"time", "dt", "pi"};
    for (pugi::xml_node v : vars.children()) {
        for (pugi::xml_node f : v.children()) {
            if (std::string_view(f.name()) == "inflow" || std::string_view(f.name()) == "outflow") {
                EXPECT_EQ(art[exchange::NamensSchluessel(f.child_value())], "flow") << f.child_value();
            }
        }
        exchange::TLeseFehler fehler;
        auto a = exchange::LiesAusdruck(v.child_value("eqn"), exchange::TDialekt::Xmile, fehler);
        ASSERT_TRUE(a) << v.child_value("eqn") << ": " << fehler.Text;
        std::function<void(const exchange::TAusdruck&)> namen = [&](const exchange::TAusdruck& k) {
            if (k.Art == exchange::TAusdruck::TArt::Name) {
                const std::string s = exchange::NamensSchluessel(k.Text);
                EXPECT_TRUE(art.count(s) || eingebaut.count(s)) << k.Text;
            }
            for (const auto& c : k.Kinder)
                namen(*c);
        };
        namen(*a);
    }
}

// Every variable's kind, equation (numbers to 12 digits), flows, table and place, in name order:
// what a document says independent of the order it lists the variables in.
std::map<std::string, std::string> Inhalt(const std::string& Xml)
{
    pugi::xml_document doc;
    doc.load_string(Xml.c_str());
    std::map<std::string, std::string> m;
    const pugi::xml_node model = doc.child("xmile").child("model");
    for (pugi::xml_node v : model.child("variables").children()) {
        std::string& s = m[v.attribute("name").value()];
        s = v.name();
        for (pugi::xml_node k : v.children()) {
            std::string text = k.child_value();
            if (std::string_view(k.name()) == "eqn") {
                // Numbers as twelve digits: the two exports may differ in the last bit of a constant.
                std::string n;
                for (std::size_t i = 0; i < text.size();) {
                    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
                        std::size_t e = 0;
                        const double z = std::stod(text.substr(i), &e);
                        char p[32];
                        std::snprintf(p, sizeof p, "%.12g", z);
                        n += p;
                        i += e;
                    } else {
                        n += text[i++];
                    }
                }
                text = n;
            }
            s += "|" + std::string(k.name()) + ":" + text;
        }
        if (pugi::xml_node gf = v.child("gf"))
            s += std::string("|gf:") + gf.child_value("xpts") + ";" + gf.child_value("ypts");
    }
    for (pugi::xml_node e : model.child("views").child("view").children())
        if (e.attribute("name"))
            m[e.attribute("name").value()] += std::string("|at ") + e.attribute("x").value() + "," + e.attribute("y").value();
    return m;
}

class RundreiseTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RundreiseTest, SameNumbersNamesPlacesAndEquations)
{
    for (const bool euler : {true, false}) {
        SCOPED_TRACE(euler ? "Euler" : "Runge-Kutta");
        TTestModell original;
        std::vector<std::string> info;
        ASSERT_EQ(LadeModellDatei(GetParam(), original.Liste, original.Numerik, info), TLadeFehler::Keiner);
        original.Numerik.Euler = euler;
        for (std::int32_t i = 0; i < original.Liste.Count(); ++i)
            if (original.Liste.HoleObjekt(i)->Art > 0)
                original.Fenster.Spalten.push_back(original.Liste.HoleObjekt(i));
        std::string xml, fehler;
        ASSERT_TRUE(exchange::ExportiereXmile(original.Liste, original.Numerik, {}, "m", xml, fehler)) << fehler;
        PruefeXmileRegeln(xml);

        TImportLauf wieder;
        ASSERT_TRUE(wieder.Importiere(xml, exchange::TFormat::Xmile)) << wieder.Fehler;
        EXPECT_EQ(wieder.Numerik.Euler, euler);
        // The equations come back as they left: a second export (before a run reorders the list)
        // is the same document.
        std::string xml2;
        ASSERT_TRUE(exchange::ExportiereXmile(wieder.Liste, wieder.Numerik, wieder.Import.Namen, "m", xml2, fehler));
        EXPECT_EQ(Inhalt(xml2), Inhalt(xml));
        const bool lief = original.Simulator.Simuliere();
        ASSERT_EQ(wieder.Simulator.Simuliere(), lief);
        ASSERT_EQ(wieder.Fenster.Zeiten, original.Fenster.Zeiten);
        for (std::size_t s = 0; s < original.Fenster.Spalten.size(); ++s) {
            const TSimuObjekt* o = original.Fenster.Spalten[s];
            const std::string name = platform::Win1252ToUtf8(o->Name);
            ASSERT_TRUE(wieder.Spalte.count(name)) << name;
            const TSimuObjekt* w = wieder.Fenster.Spalten[wieder.Spalte.at(name)];
            EXPECT_EQ(w->Name, o->Name);
            EXPECT_EQ(w->Art, o->Art) << name;
            EXPECT_EQ(w->Position, o->Position) << name;
            for (std::size_t z = 0; z < original.Fenster.Zeilen.size(); ++z) {
                const double a = original.Fenster.Zeilen[z][s];
                const double b = wieder.Fenster.Zeilen[z][wieder.Spalte.at(name)];
                ASSERT_LE(std::abs(a - b), 1e-12 * std::max(1.0, std::abs(a))) << name << " row " << z;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modelle, RundreiseTest, ::testing::ValuesIn(Modelle()),
                         [](const auto& info) {
                             const std::filesystem::path p(info.param);
                             return p.parent_path().filename().string() + "_" + p.stem().string();
                         });

} // namespace
} // namespace vorlenz::testing
