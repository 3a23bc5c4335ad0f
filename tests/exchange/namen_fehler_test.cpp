// Names under this program's rules, what cannot be imported, and hostile files.

#include "tests/exchange/ImportLauf.h"

#include "app/FileCommands.h"
#include "platform/ObjectStream.h"
#include "platform/Win1252.h"

namespace vorlenz::testing {
namespace {

// Expected names are written in UTF-8 and converted to Windows-1252 before the comparison. E.g. a
// leading digit gets an N, long names are cut to 32 characters, and text with nothing usable
// becomes "Variable".
TEST(GueltigerName, FollowsTheNameRulesAndStaysUnique)
{
    // The growing suffixes show that vergeben keeps each result and compares case-insensitively:
    // "Teacup temperature" clashes with the earlier "Teacup_Temperature". Built-in names such as
    // sin, Zeit and e clash too.
    std::set<std::string> vergeben{"SCHON"};
    const std::vector<std::pair<std::string, std::string>> faelle = {
        {"Teacup Temperature", "Teacup_Temperature"},
        {"a-b  c", "a_b_c"},
        {"\"quoted\" name!", "quoted_name"},
        {"1st stage", "N1st_stage"},
        {"Größe", "Größe"},
        {"café crème", "cafe_creme"},
        {"人口", "Variable"},
        {"a very long name that goes far beyond thirty-two characters", "a_very_long_name_that_goes_far_b"},
        {"schon", "schon_2"},
        {"Teacup temperature", "Teacup_temperature_2"},
        {"sin", "sin_2"},
        {"Zeit", "Zeit_2"},
        {"e", "e_2"},
        {"Variable", "Variable_2"},
    };
    for (const auto& [original, soll] : faelle) {
        std::string erwartet;
        ASSERT_TRUE(platform::Utf8ToWin1252(soll, erwartet));
        EXPECT_EQ(exchange::GueltigerName(original, vergeben), erwartet) << original;
    }
}

// At time 0: S is 10, f = 10/2 = 5, g = 10 and a = 11. After one step S = 10 − 5 = 5, and a must
// be 5/2·2 + 1 = 6 in that same step.
TEST(Import, AValueThatReadsAFlowSeesItInTheSameStep)
{
    // In the source tools a aux reading a flow sees this step's flow; so must the import.
    const std::string xmile = R"(<xmile><sim_specs><start>0</start><stop>2</stop><dt>1</dt></sim_specs><model><variables>
        <stock name="S"><eqn>10</eqn><outflow>f</outflow></stock>
        <flow name="f"><eqn>S / 2</eqn></flow>
        <flow name="g"><eqn>f * 2</eqn></flow>
        <aux name="a"><eqn>g + 1</eqn></aux>
        </variables></model></xmile>)";
    TImportLauf lauf;
    ASSERT_TRUE(lauf.Importiere(xmile, exchange::TFormat::Xmile)) << lauf.Fehler;
    ASSERT_TRUE(lauf.Simulator.Simuliere());
    EXPECT_EQ(lauf.Wert("a", 0), 11);
    EXPECT_EQ(lauf.Wert("f", 0), 5);
    EXPECT_EQ(lauf.Wert("S", 1), 5);
    EXPECT_EQ(lauf.Wert("a", 1), 6);
}

// Fourteen names of about 30 characters push the sum past 255 characters and past 10 inputs; total
// must still be 0 + … + 13 = 91 after the split.
TEST(Import, LongEquationsAndManyInputsAreSplitIntoHelpers)
{
    std::string summe;
    std::string variablen;
    for (int i = 0; i < 14; ++i) {
        const std::string name = "a rather long parameter name " + std::to_string(i);
        variablen += name + " = " + std::to_string(i) + " ~ ~ |\n";
        summe += (i ? " + " : "") + name;
    }
    const std::string mdl = "total = " + summe + " ~ ~ |\n" + variablen +
                            "INITIAL TIME = 0 ~ ~ |\nFINAL TIME = 1 ~ ~ |\nTIME STEP = 1 ~ ~ |\n";
    TImportLauf lauf;
    ASSERT_TRUE(lauf.Importiere(mdl, exchange::TFormat::Mdl)) << lauf.Fehler;
    ASSERT_TRUE(lauf.Simulator.Simuliere());
    EXPECT_EQ(lauf.Wert("total", 0), 91);
    for (std::int32_t i = 0; i < lauf.Liste.Count(); ++i) {
        EXPECT_LE(lauf.Liste.HoleObjekt(i)->Gleichung.size(), 255u);
        EXPECT_LE(lauf.Liste.HoleObjekt(i)->AnzahlEingaenge, 10);
    }
}

// A variable read by more objects than arrows may leave it is read through copies, and a copy
// read by too many again through a copy of its own.
TEST(Import, AVariableReadByManyIsReadThroughChainsOfCopies)
{
    // 25 readers exceed the 10 outgoing arrows allowed per object, so copies ending in _K must
    // carry source; the test expects exactly two of them.
    std::string variablen;
    for (int i = 0; i < 25; ++i)
        variablen += "reader " + std::to_string(i) + " = source * " + std::to_string(i + 1) + " ~ ~ |\n";
    const std::string mdl = "source = 2 ~ ~ |\n" + variablen +
                            "INITIAL TIME = 0 ~ ~ |\nFINAL TIME = 1 ~ ~ |\nTIME STEP = 1 ~ ~ |\n";
    TImportLauf lauf;
    ASSERT_TRUE(lauf.Importiere(mdl, exchange::TFormat::Mdl)) << lauf.Fehler;
    ASSERT_TRUE(lauf.Simulator.Simuliere());
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(lauf.Wert("reader " + std::to_string(i), 0), 2 * (i + 1));
    int Kopien = 0;
    for (std::int32_t i = 0; i < lauf.Liste.Count(); ++i) {
        const TSimuObjekt* o = lauf.Liste.HoleObjekt(i);
        EXPECT_LE(o->AnzahlAusgaenge, 10) << o->Name;
        Kopien += o->Name.ends_with("_K");
    }
    EXPECT_EQ(Kopien, 2);
}

// The table of original names gives for every name what AnzeigeName gives: the first original
// of equal names, the name itself (in UTF-8) for one without.
TEST(Originalnamen, LookedUpAsSearched)
{
    // Tank_1 appears twice, and the first original, "Tank 1", must win; Rate has no entry and
    // comes back as itself.
    const TOriginalnamen namen = {{"Tank_1", "Tank 1"}, {"Tank_2", "Tank 2"}, {"Tank_1", "later Tank 1"},
                                  {"Gr\xF6\xDF" "e", "Größe (cm)"}};
    const TAnzeigeNamen anzeige(namen);
    // The list includes the empty name and names with no entry; both lookups must agree on each.
    for (const std::string name : {"Tank_1", "Tank_2", "Gr\xF6\xDF" "e", "Rate", "W\xE4rme", ""})
        EXPECT_EQ(anzeige(name), AnzeigeName(namen, name)) << name;
    EXPECT_EQ(anzeige("Tank_1"), "Tank 1");
    EXPECT_EQ(anzeige("W\xE4rme"), "Wärme");
    EXPECT_EQ(TAnzeigeNamen({})("Rate"), "Rate");
}

// Each unsupported feature or malformed input must be refused with a message that contains
// Meldung, and must leave Liste empty.
TEST(Import, WhatCannotBeImportedIsNamedAndNothingIsBuilt)
{
    const std::string zeit = "INITIAL TIME = 0 ~ ~ |\nFINAL TIME = 1 ~ ~ |\nTIME STEP = 1 ~ ~ |\n";
    // 5000 levels of brackets around 1, which must be refused as too deeply nested.
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    // Three levels of entities, each referring ten times to the one below.
    const std::string bomb = R"(<?xml version="1.0"?><!DOCTYPE l [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]><xmile><model><variables><aux name="x"><eqn>&c;</eqn></aux></variables></model></xmile>)";
    struct TFall {
        exchange::TFormat Format;
        std::string Text;
        std::string Meldung;
    };
    const std::vector<TFall> faelle = {
        {exchange::TFormat::Mdl, "pop[region] = 1 ~ ~ |\n" + zeit, "Felder (Subskripte)"},
        {exchange::TFormat::Mdl, "region: north, south ~ ~ |\n" + zeit, "Felder (Subskripte)"},
        {exchange::TFormat::Mdl, ":MACRO: m(x)\nm = x ~ ~ |\n:END OF MACRO:\n" + zeit, "Makros"},
        {exchange::TFormat::Mdl, "x = GET XLS DATA('a.xlsx', 'b', 'c', 'd') ~ ~ |\n" + zeit, "Daten aus anderen Dateien"},
        {exchange::TFormat::Mdl, "x := 1 ~ ~ |\n" + zeit, "Daten aus anderen Dateien"},
        {exchange::TFormat::Mdl, "x = FOO(1) ~ ~ |\n" + zeit, "Die Funktion FOO wird nicht unterstützt (Variable \"x\")"},
        {exchange::TFormat::Mdl, "x = y + 1 ~ ~ |\n" + zeit, "Unbekannte Variable \"y\""},
        {exchange::TFormat::Mdl, "x = (1 + ~ ~ |\n" + zeit, "Die Gleichung von \"x\" kann nicht gelesen werden"},
        {exchange::TFormat::Mdl, "x = " + deep + " ~ ~ |\n" + zeit, "zu tief verschachtelt"},
        {exchange::TFormat::Mdl, "x = 1e999 ~ ~ |\n" + zeit, "kann nicht gelesen werden"},
        {exchange::TFormat::Mdl, "x = y ~ ~ |\ny = x ~ ~ |\n" + zeit, "Zirkelbezüge"},
        {exchange::TFormat::Mdl, "x = 1 ~ ~ |\n", "Zeitangaben"},
        {exchange::TFormat::Xmile, "<xmile><model><variables><aux name=\"x\"><eqn>1</eqn>", "kein gültiges XML"},
        // Entities of a document type are not expanded: the equation is just unreadable.
        {exchange::TFormat::Xmile, bomb, "Die Gleichung von \"x\" kann nicht gelesen werden"},
        {exchange::TFormat::Xmile, "<html/>", "kein XMILE-Modell"},
        {exchange::TFormat::Xmile,
         "<xmile><model><variables><aux name=\"x\"><dimensions><dim name=\"d\"/></dimensions><eqn>1</eqn></aux>"
         "</variables></model></xmile>",
         "Felder (Arrays) werden nicht unterstützt (Variable \"x\")"},
        {exchange::TFormat::Xmile, "<xmile><model><variables><module name=\"m\"/></variables></model></xmile>",
         "Module werden nicht unterstützt (Modul \"m\")"},
        {exchange::TFormat::Xmile, "<xmile><macro name=\"mm\"/><model/></xmile>", "Makros werden nicht unterstützt"},
        {exchange::TFormat::Xmile,
         "<xmile><model><variables><stock name=\"s\"><eqn>1</eqn><inflow>missing</inflow></stock></variables></model></xmile>",
         "Der Fluss \"missing\" des Bestands \"s\" fehlt"},
        {exchange::TFormat::Xmile, "<xmile><sim_specs><dt>0</dt></sim_specs><model/></xmile>", "dt muss größer als 0"},
    };
    for (const TFall& f : faelle) {
        TImportLauf lauf;
        // Meldung only has to be a substring of lauf.Fehler, so a case can give just the
        // distinctive part of the message.
        EXPECT_FALSE(lauf.Importiere(f.Text, f.Format)) << f.Meldung;
        EXPECT_NE(lauf.Fehler.find(f.Meldung), std::string::npos) << f.Meldung << " / " << lauf.Fehler;
        EXPECT_EQ(lauf.Liste.Count(), 0);
    }
}

// Writes teacup with and without the original names, then reads the file with them, reads it
// without asking for them, and reads it cut off at each byte inside the name block.
TEST(Originalnamen, TravelBehindTheInformationAndOlderReadersIgnoreThem)
{
    TImportLauf lauf;
    ASSERT_TRUE(lauf.Importiere(LiesDatei(std::string(VORLENZ_TESTDATA_DIR) + "/interop/teacup.mdl"),
                                exchange::TFormat::Mdl));
    const std::vector<std::string> info = {"Zeile"};
    platform::TWriter mit;
    SchreibeModell(mit, lauf.Liste, lauf.Numerik, info, lauf.Import.Namen);
    platform::TWriter ohne;
    SchreibeModell(ohne, lauf.Liste, lauf.Numerik, info);
    // Without names the file is what it always was; with them it only grows at its end.
    ASSERT_GT(mit.Bytes().size(), ohne.Bytes().size());
    // std::equal with the shorter range first: every byte of the file without names begins the
    // file with them.
    EXPECT_TRUE(std::equal(ohne.Bytes().begin(), ohne.Bytes().end(), mit.Bytes().begin()));

    TTestModell neu;
    std::vector<std::string> gelesenInfo;
    TOriginalnamen namen;
    platform::TReader leser(mit.Bytes());
    // Passing &namen asks the reader to fill in the original names; they must equal the imported
    // ones.
    ASSERT_EQ(LeseModell(leser, neu.Liste, neu.Numerik, gelesenInfo, &namen), TLadeFehler::Keiner);
    EXPECT_EQ(namen, lauf.Import.Namen);
    EXPECT_EQ(gelesenInfo, info);
    EXPECT_EQ(AnzeigeName(namen, "Teacup_Temperature"), "Teacup Temperature");

    // A reader that does not ask for the names reads the same model and information.
    TTestModell alt;
    std::vector<std::string> altInfo;
    platform::TReader altLeser(mit.Bytes());
    // Without the pointer, the same bytes must load the same number of objects and the same
    // information.
    ASSERT_EQ(LeseModell(altLeser, alt.Liste, alt.Numerik, altInfo), TLadeFehler::Keiner);
    EXPECT_EQ(altInfo, info);
    EXPECT_EQ(alt.Liste.Count(), neu.Liste.Count());

    // A block broken off at any byte leaves no names and does not fail the file.
    for (std::size_t n = ohne.Bytes().size(); n < mit.Bytes().size(); ++n) {
        TTestModell t;
        std::vector<std::string> i;
        // nn starts non-empty, so the check shows that the reader empties it rather than just
        // leaving it unfilled.
        TOriginalnamen nn{{"x", "y"}};
        platform::TReader r(std::vector<std::uint8_t>(mit.Bytes().begin(), mit.Bytes().begin() + static_cast<long>(n)));
        ASSERT_EQ(LeseModell(r, t.Liste, t.Numerik, i, &nn), TLadeFehler::Keiner);
        EXPECT_TRUE(nn.empty());
    }
}

} // namespace
} // namespace vorlenz::testing
