// The model editor window with a large model, driven by mouse events as a person would, on the
// offscreen platform. Each iteration includes what the event loop does afterwards (the drawing
// area's paint event), so the CPU time is what one gesture costs the program:
//
//   Auswahlklick  a click that selects one stock (the previous one loses its selection)
//   Verschieben   a drag of one selected stock by 8 pixels and back, recorded for undo as usual
//   Neuzeichnen   "Neuzeichnen": the whole drawing area afresh, as after open, undo and redo
//   Rollen        scrolling the view by one page, the newly visible part shown
//
// The models are rows of chains (bench/Modelle.h BaueRaster) with about 5000 and 20000 objects
// (counter "objekte"), standing close together on an area of about 1500 x 1500 and 3000 x 3000
// pixels; the window shows 1000 x 700 of it.

#include "Modelle.h"

#include "app/Aenderungen.h"
#include "app/AppContext.h"
#include "editor/ui/Modelleditor.h"
#include "platform/Help.h"
#include "platform/Random.h"
#include "platform/qt/QtCanvas.h"
#include "simulation/Konsole.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>
#include <memory>
#include <sstream>

using namespace vorlenz;

namespace {

struct KeineHilfe : platform::HelpService {
    void HelpCommand(unsigned, unsigned long, const std::string&) override {}
};

struct KeinHauptfenster : Hauptfenster {
    void Starten1Click() override {}
    void Modellinfo1Click() override {}
};

void Maus(QWidget* w, QEvent::Type typ, QPoint p, Qt::MouseButtons gehalten)
{
    const Qt::MouseButton taste = typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(typ, QPointF(p), QPointF(w->mapToGlobal(p)), taste, gehalten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct TFenster {
    std::ostringstream Text;
    TKonsolenMeldungen Meldungen{Text};
    KeineHilfe Hilfe;
    platform::RandomSource Zufall{1};
    platform::QtCanvas Canvas{ModellBreite, ModellHoehe};
    AppContext Ctx{Meldungen, Hilfe, Zufall, Canvas};
    KeinHauptfenster Haupt;
    std::unique_ptr<TModelleditor> Editor{ErzeugeModelleditor(Ctx, Haupt)};

    explicit TFenster(int objekte)
    {
        // 5 objects per stock, 40 stocks per row at 5000, 80 at 20000.
        const int spalten = objekte >= 20000 ? 80 : 40;
        benchmodelle::BaueRaster(*Ctx.Objekte, objekte / (5 * spalten), spalten);
        Editor->resize(1000 + 33, 700);
        Editor->show();
        // As after "Öffnen".
        Editor->Neuzeichnen1Click();
        BeginneVerlauf(Ctx);
        QApplication::processEvents();
    }
    QWidget* Flaeche() { return Editor->Modell; }
    void Klick(QPoint p)
    {
        Maus(Flaeche(), QEvent::MouseButtonPress, p, Qt::LeftButton);
        Maus(Flaeche(), QEvent::MouseButtonRelease, p, Qt::NoButton);
        QApplication::processEvents();
    }
    void Ziehe(QPoint von, QPoint nach)
    {
        Maus(Flaeche(), QEvent::MouseButtonPress, von, Qt::LeftButton);
        Maus(Flaeche(), QEvent::MouseMove, (von + nach) / 2, Qt::LeftButton);
        Maus(Flaeche(), QEvent::MouseMove, nach, Qt::LeftButton);
        Maus(Flaeche(), QEvent::MouseButtonRelease, nach, Qt::NoButton);
        QApplication::processEvents();
    }
};

// Stocks of the second row, columns 3 and 4 (see BaueRaster).
const QPoint StockA(20 + 38 * 3, 80);
const QPoint StockB(20 + 38 * 4, 80);

void Auswahlklick(benchmark::State& state)
{
    TFenster f(static_cast<int>(state.range(0)));
    bool a = true;
    for (auto _ : state) {
        f.Klick(a ? StockA : StockB);
        a = !a;
    }
    state.counters["objekte"] = f.Ctx.Objekte->Count();
}

void Verschieben(benchmark::State& state)
{
    TFenster f(static_cast<int>(state.range(0)));
    f.Klick(StockA);
    const QPoint weg = StockA + QPoint(0, 8);
    bool hin = true;
    for (auto _ : state) {
        f.Ziehe(hin ? StockA : weg, hin ? weg : StockA);
        hin = !hin;
    }
    state.counters["objekte"] = f.Ctx.Objekte->Count();
}

void Neuzeichnen(benchmark::State& state)
{
    TFenster f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.Editor->Gesten().Neuzeichnen1Click();
        QApplication::processEvents();
    }
    state.counters["objekte"] = f.Ctx.Objekte->Count();
}

void Rollen(benchmark::State& state)
{
    TFenster f(static_cast<int>(state.range(0)));
    QScrollBar* v = f.Editor->ScrollBox1->verticalScrollBar();
    for (auto _ : state) {
        const int weiter = v->value() + v->pageStep();
        v->setValue(weiter > v->maximum() ? 0 : weiter);
        QApplication::processEvents();
    }
    state.counters["objekte"] = f.Ctx.Objekte->Count();
}

} // namespace

BENCHMARK(Auswahlklick)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Verschieben)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Neuzeichnen)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(Rollen)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
