// The compiled part of the Python package "vorlenz": a loaded model, single runs and sweeps over
// the batch runner, and the parameter tables of grids and random draws. The package's Python side
// turns the arrays into pandas tables and spreads sweeps over a Dask cluster.

#include "app/FileCommands.h"
#include "batch/Engine.h"
#include "batch/Runner.h"
#include "batch/Sampling.h"
#include "exchange/Import.h"
#include "platform/ObjectStream.h"
#include "platform/Win1252.h"
#include "simulation/Konsole.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sstream>
#include <string_view>
#include <unordered_map>
#include <stdexcept>

namespace py = pybind11;

namespace vorlenz::python {
namespace {

// A model as the package holds it: its objects, settings and original names, owned by no window.
class Model {
public:
    Model() : M_(Messages_) {}

    static std::unique_ptr<Model> Load(const std::string& Path)
    {
        auto R = std::make_unique<Model>();
        const std::string Fehler = LadeBeliebigesModell(Path, R->M_.Liste, R->M_.Numerik, R->M_.Info, R->M_.Originalnamen);
        if (!Fehler.empty())
            throw std::runtime_error(KonsolenText(Fehler));
        if (exchange::FormatVon(Path) != exchange::TFormat::Keines)
            return R;
        // A model file does not carry the method; a run from the program's files uses Runge-Kutta.
        R->M_.Numerik.Euler = false;
        return R;
    }

    // The model file's bytes plus the method: what a worker process needs to rebuild the model.
    py::tuple GetState()
    {
        platform::TWriter W;
        SchreibeModell(W, M_.Liste, M_.Numerik, M_.Info, M_.Originalnamen);
        const auto& Bytes = W.Bytes();
        return py::make_tuple(py::bytes(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()), M_.Numerik.Euler);
    }
    static std::unique_ptr<Model> SetState(const py::tuple& State)
    {
        auto R = std::make_unique<Model>();
        const std::string Bytes = State[0].cast<std::string>();
        platform::TReader Reader(Bytes.data(), Bytes.size());
        if (LeseModell(Reader, R->M_.Liste, R->M_.Numerik, R->M_.Info, &R->M_.Originalnamen) != TLadeFehler::Keiner)
            throw std::runtime_error("Das Modell kann nicht gelesen werden.");
        R->M_.Numerik.Euler = State[1].cast<bool>();
        return R;
    }

    // Every stock, flow and value by the name a user sees, with its kind.
    std::vector<std::pair<std::string, std::string>> Variables() const
    {
        std::vector<std::pair<std::string, std::string>> R;
        // The kind of the last object of each name, as a walk through the list leaves it.
        std::unordered_map<std::string_view, std::int32_t> Art;
        for (std::int32_t i = 0; i < M_.Liste.Count(); ++i)
            Art[M_.Liste.HoleObjekt(i)->Name] = M_.Liste.HoleObjekt(i)->Art;
        const TAnzeigeNamen Anzeige(M_.Originalnamen);
        for (const std::string& Name : batch::DefaultKept(M_.Liste)) {
            const auto it = Art.find(Name);
            const std::int32_t a = it == Art.end() ? ArtWert : it->second;
            R.emplace_back(Anzeige(Name), a == ArtZustand ? "stock" : a == ArtVentil ? "flow" : "value");
        }
        return R;
    }

    py::dict Settings() const
    {
        py::dict d;
        d["start"] = M_.Numerik.Startzeit;
        d["end"] = M_.Numerik.Endzeit;
        d["dt"] = M_.Numerik.Zeitintervall;
        d["method"] = M_.Numerik.Euler ? "euler" : "rk4";
        return d;
    }

    // Runs the rows of Values (runs x targets) numbered from First, with run i seeded by
    // RunSeed(Seed, i). Returns (run numbers, times, values as rows x kept, kept names, failures).
    py::tuple RunTable(const std::vector<std::string>& Targets, const py::array_t<double, py::array::c_style | py::array::forcecast>& Values,
                       std::uint64_t First, const std::vector<std::string>& Kept, std::uint64_t Seed,
                       const std::string& Method, unsigned Jobs)
    {
        batch::Job J = MakeJob(Targets, Kept, Method);
        batch::AssignmentTable T;
        T.First = First;
        T.Columns = Targets.size();
        if (Values.ndim() != 2 || static_cast<std::size_t>(Values.shape(1)) != T.Columns)
            throw std::invalid_argument("Die Wertetabelle braucht eine Spalte je Parameter.");
        T.Runs = static_cast<std::uint64_t>(Values.shape(0));
        T.Values.assign(Values.data(), Values.data() + Values.size());

        struct Gather : batch::Consumer {
            std::vector<std::int64_t> Runs;
            std::vector<double> Times;
            std::vector<double> Values;
            std::vector<std::pair<std::uint64_t, std::string>> Failures;
            void Deliver(const batch::RunResult& R) override
            {
                if (!R.Ok) {
                    Failures.emplace_back(R.Index, KonsolenText(R.Message));
                    return;
                }
                Runs.insert(Runs.end(), R.Times.size(), static_cast<std::int64_t>(R.Index));
                Times.insert(Times.end(), R.Times.begin(), R.Times.end());
                Values.insert(Values.end(), R.Values.begin(), R.Values.end());
            }
        } G;
        {
            py::gil_scoped_release Frei;
            batch::RunAll(J, T, Seed, G, batch::RunOptions::WithJobs(Jobs));
        }
        const std::size_t Rows = G.Times.size();
        py::array_t<double> V({Rows, J.Kept.size()});
        std::copy(G.Values.begin(), G.Values.end(), V.mutable_data());
        std::vector<std::string> Names;
        const TAnzeigeNamen Anzeige(M_.Originalnamen);
        for (const std::string& Name : J.Kept)
            Names.push_back(Anzeige(Name));
        return py::make_tuple(py::array_t<std::int64_t>(G.Runs.size(), G.Runs.data()),
                              py::array_t<double>(G.Times.size(), G.Times.data()), V, Names, G.Failures);
    }

private:
    batch::Job MakeJob(const std::vector<std::string>& Targets, const std::vector<std::string>& Kept,
                       const std::string& Method)
    {
        batch::Job J;
        J.Numerik = M_.Numerik;
        if (Method == "euler" || Method == "rk4")
            J.Numerik.Euler = Method == "euler";
        else if (!Method.empty())
            throw std::invalid_argument("method muss \"euler\" oder \"rk4\" sein.");
        for (const std::string& Name : Targets)
            J.Targets.push_back(Intern(Name));
        for (const std::string& Name : Kept)
            J.Kept.push_back(Intern(Name));
        if (Kept.empty())
            J.Kept = batch::DefaultKept(M_.Liste);
        J.Objects = batch::ObjectBytes(M_.Liste);
        if (const std::string Problem = batch::CheckJob(J); !Problem.empty())
            throw std::invalid_argument(Problem);
        return J;
    }
    std::string Intern(const std::string& Name) const
    {
        const std::string R = batch::FindVariable(M_.Liste, M_.Originalnamen, Name);
        if (R.empty())
            throw std::invalid_argument("Im Modell gibt es keine Größe \"" + Name + "\".");
        return R;
    }

    std::ostringstream Messages_;
    TKonsolenModell M_;
};

batch::Distribution DistributionOf(const std::string& Name)
{
    for (const auto D : {batch::Distribution::Uniform, batch::Distribution::Normal, batch::Distribution::Triangular})
        if (Name == batch::DistributionName(D))
            return D;
    throw std::invalid_argument("Unbekannte Verteilung \"" + Name + "\": uniform, normal oder triangular.");
}

py::array_t<double> AsArray(const batch::AssignmentTable& T)
{
    py::array_t<double> A({static_cast<std::size_t>(T.Runs), T.Columns});
    std::copy(T.Values.begin(), T.Values.end(), A.mutable_data());
    return A;
}

} // namespace
} // namespace vorlenz::python

PYBIND11_MODULE(_vorlenz, m)
{
    using vorlenz::python::Model;
    namespace batch = vorlenz::batch;
    m.doc() = "Compiled core of the vorlenz package";
    py::class_<Model>(m, "Model")
        .def_static("load", &Model::Load, py::arg("path"))
        .def("variables", &Model::Variables)
        .def("settings", &Model::Settings)
        .def("run_table", &Model::RunTable, py::arg("targets"), py::arg("values"), py::arg("first"), py::arg("kept"),
             py::arg("seed"), py::arg("method"), py::arg("jobs"))
        .def(py::pickle([](Model& M) { return M.GetState(); }, [](const py::tuple& T) { return Model::SetState(T); }));

    // [(name, low, high, count)] -> runs x axes, the first axis changing slowest.
    m.def("grid_table", [](const std::vector<std::tuple<std::string, double, double, std::uint32_t>>& Axes) {
        std::vector<batch::GridAxis> G;
        for (const auto& [Name, Low, High, Count] : Axes)
            G.push_back({Name, Low, High, Count});
        if (const std::string Problem = batch::CheckGrid(G); !Problem.empty())
            throw std::invalid_argument(Problem);
        return vorlenz::python::AsArray(batch::GridTable(G));
    });
    // [(name, distribution, a, b, c)], runs, seed, first -> runs x axes.
    m.def("draw_table", [](const std::vector<std::tuple<std::string, std::string, double, double, double>>& Axes,
                           std::uint64_t Runs, std::uint64_t Seed, std::uint64_t First) {
        std::vector<batch::RandomAxis> R;
        for (const auto& [Name, Kind, A, B, C] : Axes)
            R.push_back({Name, vorlenz::python::DistributionOf(Kind), A, B, C});
        if (const std::string Problem = batch::CheckRandom(R, Runs); !Problem.empty())
            throw std::invalid_argument(Problem);
        return vorlenz::python::AsArray(batch::DrawTable(R, Runs, Seed, First));
    });
}
