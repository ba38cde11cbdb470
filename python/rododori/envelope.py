"""The envelope of many runs: per section, the highest value over the runs,
the run that reaches it and its date, and quantiles across the runs.

Each run is read where the call runs it: in this process, or on a worker of a
dask.distributed client, from its base (a path that every worker can read).
The runs go to the workers in a few batches of consecutive runs, each
reduced on its worker: what travels back is a batch's runs' highest values
(one float32 per run and section) and its winner's dates, never the runs'
records; the failures travel as their messages.
"""
import numpy as np
import pandas as pd

from . import _rododori, _time
from .errors import BadArgument, Error
from .run import _letters, _window

# More batches than workers lets a worker slowed by something else hand
# on less of the call; fewer means fewer messages.
_BATCHES_PER_WORKER = 1


def _run_envelope(base, letter, reaches, start_h, end_h):
    """One run's highest value of each section over the window and the date
    of its first occurrence, straight from the engine (no DataFrame)."""
    got = _rododori.profile(base, letter, reaches, [], True, False, start_h, end_h)
    envelope = next(e for e in got["envelopes"] if e["variable"] == letter)
    return got, envelope["max"], envelope["max_seconds"] / 3600.0


def _same_sections(a, b):
    return all(np.array_equal(x, y) for x, y in zip(a, b))


def _batch_envelope(bases, first, letter, reaches, start_h, end_h):
    """The runs ``bases`` (at positions ``first``, ``first`` + 1... of the
    call) read one after the other and reduced where they are read, so that a
    worker sends back one partial result for the whole batch rather than one
    per run: per set of sections met (nearly always one), the runs' highest
    values as one float32 matrix (runs x sections, for the quantiles and the
    winner) and the date of the batch's own winner of each section. A run's
    failure travels as its message. Plain data only: runs on a worker."""
    failed, partial, groups = [], [], []
    for position, base in enumerate(bases, start=first):
        try:
            got, highest, hours = _run_envelope(base, letter, reaches, start_h, end_h)
        except Error as e:
            failed.append((position, str(e)))
            continue
        if any(is_partial for _, is_partial in got["warnings"]):
            partial.append(position)
        sections = (got["section"], got["reach"], got["pk"])
        group = next((g for g in groups if _same_sections(g["sections"], sections)), None)
        if group is None:
            group = {"sections": sections, "positions": [], "highest": [], "hours": []}
            groups.append(group)
        group["positions"].append(position)
        group["highest"].append(np.asarray(highest, np.float32))
        group["hours"].append(hours)
    for group in groups:
        highest = np.vstack(group["highest"])
        hours = np.vstack(group["hours"])
        group["highest"] = highest
        # Within the batch the first run in the call's order wins a tie, as
        # it does over all runs: the batch's winner of a section is the
        # overall winner whenever that one is in this batch.
        best = np.argmax(np.where(np.isnan(highest), -np.inf, highest), axis=0)
        group["hours"] = hours[best, np.arange(hours.shape[1])]
    return {"failed": failed, "partial": partial, "groups": groups}


def _batches(count, parts):
    """``parts`` runs of consecutive positions, as even as can be."""
    parts = max(1, min(parts, count))
    edges = [count * k // parts for k in range(parts + 1)]
    return [(edges[k], edges[k + 1]) for k in range(parts) if edges[k] < edges[k + 1]]


def _quantiles(values, qs):
    """numpy's nanquantile (linear between order statistics) of each column,
    for all columns at once: numpy's own walks the columns one by one in
    Python when a value may be NaN. NaN for a column without a value."""
    # Sorted as stored (float32 sorts faster, and widening keeps the order).
    ordered = np.sort(values, axis=0).astype(np.float64)  # NaN last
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
    if not reaches:
        raise BadArgument("il manque reach")
    if len(set(reaches)) != len(reaches):
        raise BadArgument("un bief est donne deux fois dans reach")
    origin = _time.origin(t0)
    start_h, end_h = _window(start, end, origin)
    qs = [float(q) for q in quantiles]
    if any(not 0.0 <= q <= 1.0 for q in qs):
        raise BadArgument("quantiles attend des nombres de 0 a 1")

    if client is None:
        batches = [_batch_envelope(bases, 0, letter, reaches, start_h, end_h)]
    else:
        batches = _spread(client, bases, letter, reaches, start_h, end_h)

    failed, partial, groups = {}, set(), []
    for batch in batches:
        failed.update({position: message for position, message in batch["failed"]})
        partial.update(batch["partial"])
        groups.extend(batch["groups"])
    reference = min(groups, key=lambda g: g["positions"][0], default=None)
    kept = []
    for group in groups:
        if _same_sections(group["sections"], reference["sections"]):
            kept.append(group)
            continue
        first = bases[reference["positions"][0]]
        for position in group["positions"]:
            failed[position] = f"les biefs {reaches} n'ont pas les memes sections que dans {first}"

    if reference is None:
        index = pd.Index(np.empty(0, np.int32), name="section")
        frame = pd.DataFrame(index=index, columns=["reach", "pk", "max", "run", "max_hours", "runs"])
        runs = []
    else:
        positions = np.concatenate([g["positions"] for g in kept])
        order = np.argsort(positions, kind="stable")
        positions = positions[order]
        runs = [bases[p] for p in positions]
        highest = np.vstack([g["highest"] for g in kept])[order]  # runs x sections, in the call's order
        group_of_run = np.repeat(np.arange(len(kept)), [len(g["positions"]) for g in kept])[order]
        group_hours = np.vstack([g["hours"] for g in kept])  # each group's winner's date
        has_value = ~np.isnan(highest)
        # The first run in the order given wins a tie.
        best = np.argmax(np.where(has_value, highest, -np.inf), axis=0)
        columns = np.arange(highest.shape[1])
        any_value = has_value.any(axis=0)
        names = np.array(runs, dtype=object)
        section, reach_of, pk = reference["sections"]
        frame = pd.DataFrame(
            {
                "reach": reach_of,
                "pk": pk,
                "max": np.where(any_value, highest[best, columns], np.float32(np.nan)).astype(np.float32),
                "run": np.where(any_value, names[best], None),
                "max_hours": np.where(any_value, group_hours[group_of_run[best], columns], np.nan),
            },
            index=pd.Index(section, name="section"),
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
            "runs": runs,
            "failed": {bases[p]: failed[p] for p in sorted(failed)},
            "partial": [bases[p] for p in sorted(partial) if p not in failed],
        }
    )
    return frame


def _spread(client, bases, letter, reaches, start_h, end_h):
    """The runs read on the client's workers, in a few batches of
    consecutive runs: each batch is one task and one partial result, so the
    scheduler, the client and the sockets handle a few messages, not one per
    run."""
    from distributed import wait

    workers = max(1, len(client.scheduler_info().get("workers", {})))
    spans = _batches(len(bases), workers * _BATCHES_PER_WORKER)
    futures = [client.submit(_batch_envelope, bases[a:b], a, letter, reaches, start_h, end_h, pure=False)
               for a, b in spans]
    # The batches' results in one exchange with the scheduler once every
    # task has ended, rather than one exchange per batch.
    wait(futures)
    finished = [f for f in futures if f.status == "finished"]
    gathered = iter(client.gather(finished))
    batches = []
    for (a, b), future in zip(spans, futures):
        if future.status == "finished":
            batches.append(next(gathered))
            continue
        # A run's own failures come back in its batch's result; what else
        # befalls a task (its worker lost, say) fails the runs of that batch.
        try:
            future.result()
            raise RuntimeError(f"la tache s'est arretee ({future.status})")
        except Exception as e:  # noqa: BLE001
            message = f"{type(e).__name__}: {e}"
            batches.append({"failed": [(p, message) for p in range(a, b)], "partial": [], "groups": []})
    return batches
