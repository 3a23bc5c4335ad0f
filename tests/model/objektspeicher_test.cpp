// The memory the model objects come from: places are never shared between live objects, also when
// objects of every size are created and freed in several threads at once.

#include "model/Objektspeicher.h"
#include "model/SimuObjekt.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vorlenz {
namespace {

const char* const Klassen[] = {"TWertObjekt", "TZustandObjekt", "TVentilObjekt", "TWirkPfeilObjekt", "TWolkeObjekt"};

// Creates objects of every class, frees every third and creates as many again; each object keeps
// what was written into it.
void Wechsel(int Faden, std::vector<std::unique_ptr<TSimuObjekt>>& Objekte)
{
    for (int Runde = 0; Runde < 3; ++Runde) {
        for (int i = 0; i < 6000; ++i) {
            auto o = ErzeugeModellObjekt(Klassen[i % 5]);
            o->Name = std::to_string(Faden) + "/" + std::to_string(Runde) + "/" + std::to_string(i);
            o->Wert = i;
            Objekte.push_back(std::move(o));
        }
        for (std::size_t i = 0; i < Objekte.size(); i += 3)
            Objekte[i].reset();
        std::erase(Objekte, nullptr);
    }
}

TEST(Objektspeicher, LebendeObjekteTeilenKeinenPlatz)
{
    std::vector<std::unique_ptr<TSimuObjekt>> A, B;
    std::thread Zweiter([&] { Wechsel(2, B); });
    Wechsel(1, A);
    Zweiter.join();

    std::set<const void*> Plaetze;
    for (const auto* Liste : {&A, &B})
        for (const auto& o : *Liste) {
            ASSERT_TRUE(Plaetze.insert(o.get()).second);
            EXPECT_EQ(o->Name.substr(o->Name.rfind('/') + 1), std::to_string(static_cast<int>(o->Wert)));
        }
    EXPECT_EQ(Plaetze.size(), 2 * A.size());
}

// After the heap is prepared for a big model (here the largest it is ever prepared for), objects
// and large arrays come and go as before and keep what is written into them.
TEST(Objektspeicher, NachDerVorbereitungFuerEinGrossesModell)
{
    objektspeicher::ErlaubeGrosseHalde();
    objektspeicher::FuerGrossesModell(std::size_t{1} << 30);
    objektspeicher::FuerGrossesModell(std::size_t{1} << 20);
    objektspeicher::FuerGrossesModell(std::size_t{1} << 12); // too small: nothing happens
    std::vector<std::unique_ptr<TSimuObjekt>> Objekte;
    Wechsel(3, Objekte);
    std::vector<double> Gross(std::size_t{3} << 20);
    for (std::size_t i = 0; i < Gross.size(); i += 4096)
        Gross[i] = static_cast<double>(i);
    for (std::size_t i = 0; i < Gross.size(); i += 4096)
        ASSERT_EQ(Gross[i], static_cast<double>(i));
    for (const auto& o : Objekte)
        EXPECT_EQ(o->Name.substr(o->Name.rfind('/') + 1), std::to_string(static_cast<int>(o->Wert)));
}

} // namespace
} // namespace vorlenz
