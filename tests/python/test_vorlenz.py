"""The Python package: loading, single runs, sweeps on this machine and on a Dask cluster."""

import os
import pickle
import threading
import time
import unittest

import numpy as np
import pandas as pd

import vorlenz

GOLDEN = os.path.join(os.environ.get("VORLENZ_TESTDATA_DIR", "tests/data"), "golden")


def model(name):
    return vorlenz.load(os.path.join(GOLDEN, name))


class LoadAndRun(unittest.TestCase):
    def test_a_run_is_a_table_of_time_and_variables(self):
        m = model("zinsen.vlz")
        self.assertEqual(m.variables, {"Kapital": "stock", "Zinsen": "flow", "Zinssatz": "value"})
        df = m.run(params={"Zinssatz": 0.5}, method="euler", vars=["Kapital"])
        self.assertEqual(list(df.columns), ["time", "Kapital"])
        self.assertEqual(df["time"].iloc[0], m.settings["start"])
        self.assertEqual(list(df["Kapital"].iloc[:3]), [100.0, 125.0, 156.25])  # dt is 0.5
        # The model itself is not changed by a run with other values.
        self.assertEqual(m.run(method="euler")["Zinssatz"].iloc[0], 0.05)

    def test_the_csv_of_the_command_line_is_what_a_run_gives(self):
        expected = pd.read_csv(os.path.join(GOLDEN, "raeuber_beute.rk4.csv"))
        df = model("raeuber_beute.vlz").run(method="rk4", vars=list(expected.columns[1:]))
        np.testing.assert_allclose(df.to_numpy(), expected.to_numpy(), rtol=1e-12)

    def test_mistakes_are_reported_in_german(self):
        m = model("zinsen.vlz")
        cases = [
            (lambda: m.run(params={"Gibtsnicht": 1}), "keine Größe"),
            (lambda: m.run(params={"Zinsen": 1}), "weder ein Parameter"),
            (lambda: m.run(method="heun"), "euler"),
            (lambda: m.sweep(grid={"Zinssatz": (0, 1, 2)}, sample={"Kapital": ("uniform", 0, 1)}, runs=2), "Entweder"),
            (lambda: m.sweep(sample={"Kapital": ("beta", 0, 1)}, runs=2), "Verteilung"),
            (lambda: m.sweep(sample={"Kapital": ("uniform", 2, 1)}, runs=2), "von <= bis"),
        ]
        for call, text in cases:
            with self.assertRaises(ValueError) as caught:
                call()
            self.assertIn(text, str(caught.exception))
        with self.assertRaises(RuntimeError):
            vorlenz.load(os.path.join(GOLDEN, "fehlt.vlz"))

    def test_a_failed_run_names_itself(self):
        with self.assertRaises(vorlenz.SweepError) as caught:
            model("zinsen.vlz").sweep(grid={"Zinssatz": (0.05, 1e300, 2)}, method="euler")
        self.assertEqual(caught.exception.failures[0][0], 1)
        self.assertIn("Überlauf", caught.exception.failures[0][1])
        self.assertEqual(set(caught.exception.result["run"]), {0})


class Sweeps(unittest.TestCase):
    def test_every_grid_point_equals_its_single_run(self):
        m = model("raeuber_beute.vlz")
        sweep = m.sweep(grid={"Geburtsrate": (0.05, 0.15, 3), "Fuechse": (5, 10, 2)}, vars=["Hasen", "Fuechse"])
        parameters = sweep.attrs["parameters"]
        self.assertEqual(list(parameters.columns), ["Geburtsrate", "Fuechse"])
        self.assertEqual(len(parameters), 6)
        self.assertEqual(list(parameters.iloc[5]), [0.15, 10.0])
        self.assertEqual(sorted(set(sweep["run"])), list(range(6)))
        for run, row in parameters.iterrows():
            single = m.run(params=row.to_dict(), vars=["Hasen", "Fuechse"])
            part = sweep[sweep["run"] == run].drop(columns="run").reset_index(drop=True)
            pd.testing.assert_frame_equal(part, single, check_exact=True)

    def test_a_seed_reproduces_draws_and_the_models_random_numbers(self):
        m = model("zinsen.vlz")
        options = dict(sample={"Kapital": ("normal", 100, 10), "Zinssatz": ("triangular", 0, 0.05, 0.1)}, runs=20,
                    method="euler")
        a = m.sweep(seed=11, **options)
        b = m.sweep(seed=11, jobs=1, **options)
        c = m.sweep(seed=12, **options)
        pd.testing.assert_frame_equal(a, b, check_exact=True)
        self.assertFalse(a.attrs["parameters"].equals(c.attrs["parameters"]))
        self.assertEqual(a.attrs["seed"], 11)

    def test_the_model_travels_to_other_processes(self):
        m = model("raeuber_beute.vlz")
        copy = pickle.loads(pickle.dumps(m))
        pd.testing.assert_frame_equal(copy.run(method="euler"), m.run(method="euler"), check_exact=True)

    def test_runs_compute_without_holding_the_interpreter(self):
        m = model("raeuber_beute.vlz")
        done = threading.Event()

        def work():
            m.sweep(grid={"Geburtsrate": (0.05, 0.15, 400)}, jobs=1, vars=["Hasen"])
            done.set()

        worker = threading.Thread(target=work)
        ticks = 0
        worker.start()
        while not done.is_set():
            time.sleep(0.001)
            ticks += 1
        worker.join()
        self.assertGreater(ticks, 20)


class Cluster(unittest.TestCase):
    def test_a_two_worker_cluster_gives_the_single_process_result(self):
        from dask.distributed import Client, LocalCluster

        m = model("raeuber_beute.vlz")
        options = dict(sample={"Geburtsrate": ("uniform", 0.05, 0.15), "Sterberate": ("normal", 0.2, 0.02)}, runs=40,
                    seed=3, vars=["Hasen", "Fuechse"])
        local = m.sweep(**options)
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None) as cluster, Client(cluster) as client:
            self.assertEqual(len(client.scheduler_info()["workers"]), 2)
            spread = vorlenz.sweep(m, client=client, chunk=7, **options)
        pd.testing.assert_frame_equal(spread, local, check_exact=True)
        pd.testing.assert_frame_equal(spread.attrs["parameters"], local.attrs["parameters"], check_exact=True)


if __name__ == "__main__":
    unittest.main()
