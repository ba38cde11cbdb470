"""The envelope of many runs: per section, the highest value over the runs,
the run that reaches it and its date, and quantiles across the runs.

Each run is read where the call runs it: in this process, or on a worker of a
dask.distributed client, from its base (a path that every worker can read).
Only each run's envelope (three numbers per section) travels back; the
failures travel as their messages.
"""
import hashlib
import warnings

import numpy as np
import pandas as pd

from . import _time
from .errors import BadArgument, Error
from .run import Run, _letters, _window


def _run_maximum(base, letter, reaches, start_h, end_h):
    """One run's highest value per section over the window, with its date;
    or the failure that stopped it. Runs on a worker: returns plain data."""
    try:
        with warnings.catch_warnings(record=True) as told:
            warnings.simplefilter("always")
            frame = Run(base).profile(letter, reach=reaches, envelope="max", start=start_h, end=end_h)
        section = frame.index.to_numpy()
        reach = frame["reach"].to_numpy()
        pk = frame["pk"].to_numpy()
        return {
            "base": base,
            # What tells two runs' sections apart, small enough to travel
            # with every run; the sections themselves are asked of one run.
            "layout": hashlib.sha256(section.astype(np.int64).tobytes() + reach.astype(np.int64).tobytes()
                                     + pk.astype(np.float32).tobytes()).hexdigest(),
            "max": frame[f"{letter}_max"].to_numpy(),
            "max_hours": frame[f"{letter}_max_hours"].to_numpy(),
            "warnings": [(type(w.message).__name__, str(w.message)) for w in told],
        }
    except Error as e:
        return {"base": base, "error": type(e).__name__, "message": str(e)}


def _sections(base, reaches):
    """The sections of the path of reaches in a run, in the order of a
    profile along it: number, reach and Pk (the network only: no record is
    read)."""
    table = Run(base).sections
    path = pd.concat([table[table["reach"] == r] for r in reaches])
    return (path["section"].to_numpy().astype(np.int64), path["reach"].to_numpy().astype(np.int32),
            path["pk"].to_numpy().astype(np.float32))


def _quantiles(values, qs):
    """numpy's nanquantile (linear between order statistics) of each column,
    for all columns at once: numpy's own walks the columns one by one in
    Python when a value may be NaN. NaN for a column without a value."""
    ordered = np.sort(values.astype(np.float64), axis=0)  # NaN last
    count = (~np.isnan(ordered)).sum(axis=0)
    columns = np.arange(ordered.shape[1])
    out = []
    for q in qs:
        position = q * np.maximum(count - 1, 0)
        low = np.floor(position).astype(np.intp)
        high = np.minimum(low + 1, np.maximum(count - 1, 0))
        below, above = ordered[low, columns], ordered[high, columns]
        fraction = position - low
        # As numpy's lerp: from the nearer end, so that q = 1 gives the largest exactly.
        mixed = np.where(fraction >= 0.5, above - (above - below) * (1 - fraction), below + (above - below) * fraction)
        out.append(np.where(count > 0, mixed, np.nan))
    return out


def envelope_over_runs(bases, var, reach, start=None, end=None, t0=None, quantiles=(0.1, 0.5, 0.9), client=None):
    """Per section of ``reach`` (a number or a path of reaches), over the runs
    ``bases``: the highest value of ``var`` (one letter) within
    ``start``..``end``, the run that reaches it first in the order of
    ``bases`` and the date of its first occurrence in that run; the number of
    runs with a value there and the ``quantiles`` of the runs' highest values.

    With ``client`` (a dask.distributed Client) each run is read on a worker;
    without, in this process, one after the other. A run that fails (not
    found, corrupt, without the reach or the variable, or with other sections)
    is left out and told in ``attrs["failed"]`` (base -> message); the others
    are kept. A run read only up to a record is kept and named in
    ``attrs["partial"]``."""
    bases = [str(b) for b in bases]
    if not bases:
        raise BadArgument("il manque bases : aucun calcul")
    letter = _letters(var)
    if len(letter) != 1:
        raise BadArgument(f"var attend une seule lettre, pas \"{var}\"")
    reaches = [int(reach)] if np.isscalar(reach) else [int(r) for r in reach]
    origin = _time.origin(t0)
    start_h, end_h = _window(start, end, origin)
    qs = [float(q) for q in quantiles]
    if any(not 0.0 <= q <= 1.0 for q in qs):
        raise BadArgument("quantiles attend des nombres de 0 a 1")

    if client is None:
        results = [_run_maximum(b, letter, reaches, start_h, end_h) for b in bases]
    else:
        futures = client.map(_run_maximum, bases, letter=letter, reaches=reaches, start_h=start_h, end_h=end_h,
                             pure=False)
        # The runs' results in one exchange with the scheduler once every
        # task has ended, rather than one exchange per run.
        from distributed import wait

        wait(futures)
        finished = [f for f in futures if f.status == "finished"]
        gathered = iter(client.gather(finished))
        results = []
        for base, future in zip(bases, futures):
            if future.status == "finished":
                results.append(next(gathered))
                continue
            # A run's own failures come back as results; what else befalls a
            # task (its worker lost, say) fails that run alone.
            try:
                future.result()
                raise RuntimeError(f"la tache s'est arretee ({future.status})")
            except Exception as e:  # noqa: BLE001
                results.append({"base": base, "error": type(e).__name__, "message": f"{type(e).__name__}: {e}"})

    failed, partial, kept = {}, [], []
    reference = None
    for r in results:
        if "error" in r:
            failed[r["base"]] = r["message"]
            continue
        if reference is None:
            reference = r
        elif r["layout"] != reference["layout"]:
            failed[r["base"]] = f"les biefs {reaches} n'ont pas les memes sections que dans {reference['base']}"
            continue
        if any(kind == "PartialRunWarning" for kind, _ in r["warnings"]):
            partial.append(r["base"])
        kept.append(r)

    if reference is not None:
        if client is None:
            layout = _sections(reference["base"], reaches)
        else:
            layout = client.submit(_sections, reference["base"], reaches, pure=False).result()
        reference = dict(reference, section=layout[0], reach=layout[1], pk=layout[2])

    if reference is None:
        index = pd.Index(np.empty(0, np.int32), name="section")
        frame = pd.DataFrame(index=index, columns=["reach", "pk", "max", "run", "max_hours", "runs"])
    else:
        highest = np.vstack([r["max"] for r in kept])  # runs x sections
        hours = np.vstack([r["max_hours"] for r in kept])
        has_value = ~np.isnan(highest)
        # The first run in the order given wins a tie.
        best = np.argmax(np.where(has_value, highest, -np.inf), axis=0)
        columns = np.arange(highest.shape[1])
        any_value = has_value.any(axis=0)
        names = np.array([r["base"] for r in kept], dtype=object)
        frame = pd.DataFrame(
            {
                "reach": reference["reach"],
                "pk": reference["pk"],
                "max": np.where(any_value, highest[best, columns], np.float32(np.nan)).astype(np.float32),
                "run": np.where(any_value, names[best], None),
                "max_hours": np.where(any_value, hours[best, columns], np.nan),
            },
            index=pd.Index(reference["section"], name="section"),
        )
        if origin is not None:
            frame["max_time"] = _time.dates(frame["max_hours"].to_numpy() * 3600.0, origin)
        frame["runs"] = has_value.sum(axis=0)
        for q, values in zip(qs, _quantiles(highest, qs)):
            frame[f"q{q:g}"] = values
    frame.attrs.update(
        {
            "variable": letter,
            "reaches": reaches,
            "window_hours": (start_h, end_h),
            "runs": [r["base"] for r in kept],
            "failed": failed,
            "partial": partial,
        }
    )
    return frame
