"""A scenario against its reference run, compared by the command line's own
comparison: along a reach at dates or over the whole run (``profile``), or at
places over time (``series``), with the same tolerances and verdicts."""
import json
import os

import numpy as np
import pandas as pd

from . import _rododori, _time
from ._warnings import tell
from .errors import BadArgument
from .run import Run, _letters

def _base(run):
    return run.base if isinstance(run, Run) else os.fspath(run)


def _number(value, name):
    # Whole numbers as such: the command line names columns and repeats
    # values in its messages as they were given.
    if isinstance(value, (int, np.integer)) and not isinstance(value, bool):
        return str(int(value))
    try:
        return repr(float(value))
    except (TypeError, ValueError):
        raise BadArgument(f"{name} attend un nombre, pas {value!r}") from None


def _by_letter(option, values, name):
    """``{"Z": 0.01, "Q": "5%"}`` as the command line's LETTRE=VALEUR."""
    if values is None:
        return []
    if not isinstance(values, dict):
        raise BadArgument(f"{name} attend un dictionnaire {{lettre: valeur}}, pas {values!r}")
    items = []
    for letter, value in values.items():
        text = value if isinstance(value, str) else _number(value, name)
        items.append(f"{option}={letter}={text}")
    return items


def _frame(columns):
    """The table from its columns: either run's values float32, the other
    numbers float64, reach and section int64, words as str or None."""
    return pd.DataFrame({name: cells for name, cells in columns}, columns=[name for name, _ in columns])


def _member_of(item):
    """A column's description without its per-row arrays."""
    return {k: v for k, v in item.items() if not isinstance(v, list)}


def compare(ref, scen, kind="profile", var="Z", reach=None, times=None, envelope=None, at=None, summary=False,
            threshold=None, tolerance=None, max_gap=None, start=None, end=None, t0=None, scen_t0=None,
            scen_shift=None):
    """``scen`` against ``ref`` (runs or bases), as ``rododori compare`` does.

    ``kind="profile"``: the reference's sections along ``reach`` (a number or
    a path of reaches), with the scenario's value at each Pk, at ``times``
    (hours, "first", "last", or dates with ``t0``) and with ``envelope``
    ("max", "min", "both") over ``start``..``end``.

    ``kind="series"``: at ``at=[(reach, pk), ...]``, the reference's curve on
    its own dates and the scenario's read at them; with ``summary=True`` the
    peaks, the arrivals at ``threshold={"Z": 218.5}`` and the volumes.

    ``tolerance={"Z": 0.01, "Q": "1%"}``: a change smaller is "unchanged";
    ``max_gap``: the largest Pk gap across which the scenario's value is
    taken between two sections; ``scen_shift`` (hours) or ``scen_t0`` (a
    date, with ``t0``): where the scenario's time 0 stands on the reference's.

    A DataFrame with the command line's CSV columns and values: either run's
    values as float32, differences, gaps, hours and volumes as float64, text
    columns (matched, change, dates) as text, empty cells NaN or None. In
    ``attrs``: ``tolerances`` and ``verdicts`` by column (as the JSON gives
    them), ``columns`` (each compared column's description), ``verdict_lines``
    (the French lines the command line prints), and the two bases."""
    letters = _letters(var)
    args = [_base(ref), _base(scen), f"--var={','.join(letters)}"]
    if kind == "profile":
        if at is not None or summary or threshold is not None:
            raise BadArgument("at, summary et threshold servent avec kind=\"series\"")
        if reach is None:
            raise BadArgument("il manque reach")
        reaches = [reach] if np.isscalar(reach) else list(reach)
        args.append("--reach=" + ",".join(str(int(r)) for r in reaches))
        for t in [] if times is None else ([times] if isinstance(times, (str, int, float)) else list(times)):
            if isinstance(t, str) and t in ("first", "last"):
                args.append(f"--time={t}")
            else:
                args.append("--time=" + _number(_time.hours(t, _time.origin(t0), "times"), "times"))
        if envelope not in (None, "max", "min", "both"):
            raise BadArgument(f"envelope attend \"max\", \"min\", \"both\" ou None, pas {envelope!r}")
        if envelope in ("max", "both"):
            args.append("--max")
        if envelope in ("min", "both"):
            args.append("--min")
    elif kind == "series":
        if reach is not None or times is not None or envelope is not None:
            raise BadArgument("reach, times et envelope servent avec kind=\"profile\"")
        for item in [] if at is None else list(at):
            if not isinstance(item, (tuple, list)) or len(item) != 2:
                raise BadArgument(f"at attend (bief, pk), pas {item!r}")
            args.append(f"--at={int(item[0])}:{_number(item[1], 'at')}")
        if summary:
            args.append("--summary")
        args += _by_letter("--threshold", threshold, "threshold")
    else:
        raise BadArgument(f"kind attend \"profile\" ou \"series\", pas {kind!r}")
    args += _by_letter("--tolerance", tolerance, "tolerance")
    if max_gap is not None:
        args.append("--max-gap=" + _number(max_gap, "max_gap"))
    origin = _time.origin(t0)
    if t0 is not None:
        args.append("--t0=" + origin.isoformat())
    if scen_t0 is not None:
        args.append("--scen-t0=" + _time.origin(scen_t0).isoformat())
    if scen_shift is not None:
        args.append("--scen-shift=" + _number(scen_shift, "scen_shift"))
    for option, value in (("--from", start), ("--to", end)):
        if value is not None:
            args.append(f"{option}=" + _number(_time.hours(value, origin, option[2:]), option[2:]))

    got = _rododori.compare(kind, args)
    tell(got["warnings"])
    frame = _frame(got["columns"])

    document = json.loads(got["document"])
    described = document.get("columns", document.get("curves", []))
    columns = [_member_of(c) for c in described]
    verdicts = {c["column"]: c["verdict"] for c in columns if "verdict" in c}
    for v in document.get("peak_verdicts", []):
        verdicts[f"{v['variable']}_peak"] = v["verdict"]
    frame.attrs.update({
        "reference": _base(ref), "scenario": _base(scen), "kind": kind,
        "tolerances": {c["column"]: c["tolerance"] for c in columns if "tolerance" in c},
        "verdicts": verdicts, "columns": columns, "verdict_lines": got["verdict"],
        "max_gap": document.get("max_gap", max_gap),
    })
    return frame
