"""Stock-and-flow models from Python: load a model, run it, sweep its parameters.

    import vorlenz
    m = vorlenz.load("zinsen.vlz")
    df = m.run(params={"Zinssatz": 0.07}, vars=["Kapital"])
    sweep = m.sweep(grid={"Zinssatz": (0.01, 0.1, 10)}, vars=["Kapital"])

A sweep runs on all cores of this machine; vorlenz.sweep(..., client=dask_client) spreads chunks
of the runs over the workers of a Dask cluster instead, each of them using all of its cores.
"""

import os
import time

import numpy as np
import pandas as pd

from ._vorlenz import Model as _Model, draw_table as _draw_table, grid_table as _grid_table

__all__ = ["load", "Model", "sweep", "SweepError"]


class SweepError(RuntimeError):
    """Some runs failed; .failures lists (run, message) and .result holds the runs that completed."""

    def __init__(self, failures, result):
        first = failures[0]
        super().__init__(f"{len(failures)} Läufe gescheitert, zuerst Lauf {first[0]}: {first[1]}")
        self.failures = failures
        self.result = result


def load(path):
    """Loads a model file: .vlz, or a model of another tool (.xmile, .stmx, .itmx, .mdl)."""
    return Model(_Model.load(os.fspath(path)))


def _seed_now():
    return time.time_ns() & 0xFFFFFFFFFFFFFFFF


def _frame(runs, times, values, names, with_run=True):
    data = {"run": runs, "time": times} if with_run else {"time": times}
    for k, name in enumerate(names):
        data[name] = values[:, k]
    return pd.DataFrame(data)


class Model:
    """A loaded model. Runs never change it."""

    def __init__(self, core):
        self._core = core

    def __reduce__(self):
        return (Model, (self._core,))

    @property
    def variables(self):
        """{name: "stock" | "flow" | "value"} for every variable, stocks first."""
        return dict(self._core.variables())

    @property
    def settings(self):
        """Start time, end time, time step and method of a run."""
        return self._core.settings()

    def run(self, params=None, method=None, vars=None, seed=None):
        """One run. params: {name: value} for parameters (values without inputs) and stocks
        (their start values). Returns a DataFrame with the column time and one per variable."""
        params = dict(params or {})
        values = np.array([list(params.values())], dtype=float).reshape(1, len(params))
        seed = _seed_now() if seed is None else seed
        runs, times, rows, names, failures = self._core.run_table(
            list(params.keys()), values, 0, list(vars or []), seed, method or "", 1)
        if failures:
            raise RuntimeError(failures[0][1])
        return _frame(runs, times, rows, names, with_run=False)

    def sweep(self, grid=None, sample=None, runs=None, method=None, vars=None, seed=None, jobs=0, client=None,
              chunk=None):
        """Many runs. Either grid={name: (low, high, count)} (every combination) or
        sample={name: ("uniform", low, high) | ("normal", mean, sd) | ("triangular", low, mode, high)}
        with runs=N. Returns a DataFrame run, time, variables...; its attrs["parameters"] holds the
        parameter table (one row per run) and attrs["seed"] the seed that reproduces the sweep.
        client: a dask.distributed.Client to spread the runs over its workers."""
        return sweep(self, grid=grid, sample=sample, runs=runs, method=method, vars=vars, seed=seed, jobs=jobs,
                     client=client, chunk=chunk)


def _parameter_table(grid, sample, runs, seed):
    if bool(grid) == bool(sample):
        raise ValueError("Entweder grid oder sample angeben.")
    if grid:
        if runs is not None:
            raise ValueError("runs gilt nur mit sample; die Zahl der Läufe eines Gitters folgt aus grid.")
        axes = [(name, float(lo), float(hi), int(n)) for name, (lo, hi, n) in grid.items()]
        return list(grid.keys()), _grid_table(axes)
    if runs is None:
        raise ValueError("sample braucht runs.")
    axes = []
    for name, draw in sample.items():
        kind, *args = draw
        args = [float(a) for a in args] + [0.0] * (3 - len(args))
        axes.append((name, kind, *args))
    return list(sample.keys()), _draw_table(axes, int(runs), seed, 0)


def _run_chunk(core, names, values, first, vars, seed, method, jobs):
    """The work of one task: a share of the runs on all cores of the machine it lands on."""
    return core.run_table(names, values, first, vars, seed, method, jobs)


def sweep(model, grid=None, sample=None, runs=None, method=None, vars=None, seed=None, jobs=0, client=None,
          chunk=None):
    """Model.sweep for a model or a model file's path; see there."""
    if not isinstance(model, Model):
        model = load(model)
    seed = _seed_now() if seed is None else int(seed)
    names, table = _parameter_table(grid, sample, runs, seed)
    vars = list(vars or [])
    method = method or ""
    count = table.shape[0]
    if client is None:
        parts = [_run_chunk(model._core, names, table, 0, vars, seed, method, jobs)]
    else:
        workers = max(1, len(client.scheduler_info().get("workers", {})))
        size = chunk or max(1, -(-count // (4 * workers)))
        core = client.scatter(model._core, broadcast=True)
        futures = [client.submit(_run_chunk, core, names, table[first:first + size], first, vars, seed, method, jobs,
                                 pure=False)
                   for first in range(0, count, size)]
        parts = client.gather(futures)
    frames = [_frame(r, t, v, n) for r, t, v, n, _ in parts]
    result = pd.concat(frames, ignore_index=True) if len(frames) > 1 else frames[0]
    parameters = pd.DataFrame(table, columns=names)
    parameters.index.name = "run"
    result.attrs["parameters"] = parameters
    result.attrs["seed"] = seed
    failures = [f for part in parts for f in part[4]]
    if failures:
        raise SweepError(failures, result)
    return result
