"""A run: its index, results files and network, and the curves read from it."""
import json
import os

import numpy as np
import pandas as pd

from . import _rododori, _time
from ._warnings import tell
from .errors import BadArgument
from .frames import ProfileFrame, SeriesFrame


def open(base):  # noqa: A001 - the package's entry point, rododori.open
    """The run of base BASE (``runs/crue``: the index ``runs/crue.REP`` and the
    files it names; ``runs/crue.REP`` stands for it too). Reads the header of
    its results file; raises RunNotFound or CorruptResults."""
    return Run(base)


def _letters(var):
    if isinstance(var, str):
        items = var.split(",")
    else:
        items = list(var)
    letters = []
    for item in items:
        text = str(item).strip().upper()
        if len(text) != 1 or not text.isascii() or not text.isprintable() or text == " ":
            raise BadArgument(f"var attend des lettres (Q, Z, V, C...), pas \"{item}\"")
        if text not in letters:
            letters.append(text)
    if not letters:
        raise BadArgument("il manque var")
    return "".join(letters)


def _window(start, end, t0):
    start_h = _time.hours(start, t0, "start")
    end_h = _time.hours(end, t0, "end")
    if start_h is not None and end_h is not None and start_h > end_h:
        raise BadArgument("start est apres end")
    return start_h, end_h


def _curves_frame(curves, index="column"):
    frame = pd.DataFrame(curves)
    return frame.set_index(index, drop=False) if len(frame) else frame


class Run:
    """A run of the simulator, read through rododori's engine.

    Each call reads what it asks in one pass of each results file; nothing
    of the time records is kept between calls."""

    def __init__(self, base):
        self.base = os.fspath(base)
        net = _rododori.network(self.base)
        self.index = net["index"]
        self.results_file = net["bin"]
        self.concentrations_file = net["cct"]
        self.long_dates = net["long_dates"]
        self._network = net
        self._variables = None

    def __repr__(self):
        return f"rododori.Run({self.base!r})"

    def __reduce__(self):
        return (Run, (self.base,))

    # ------------------------------------------------------------ network

    @property
    def reaches(self):
        """One row per reach (numbered from 1): its first and last section as
        stored, its count of sections and its Pk at both ends."""
        first = self._network["first_section"]
        last = self._network["last_section"]
        pk = self._network["pk"]
        count = np.maximum(last - first + 1, 0)

        def end_pk(sections):
            # NaN for a reach without a section, whose bounds name none.
            if len(pk) == 0:
                return np.full(len(sections), np.nan)
            return np.where(count > 0, pk[np.clip(sections - 1, 0, len(pk) - 1)], np.nan)

        return pd.DataFrame(
            {
                "first_section": first,
                "last_section": last,
                "sections": count,
                "first_pk": end_pk(first).astype(np.float32),
                "last_pk": end_pk(last).astype(np.float32),
            },
            index=pd.RangeIndex(1, len(first) + 1, name="reach"),
        )

    @property
    def sections(self):
        """One row per section of each reach: reach, section, pk."""
        first = self._network["first_section"]
        last = self._network["last_section"]
        pk = self._network["pk"]
        reaches, sections = [], []
        for reach, (a, b) in enumerate(zip(first, last), start=1):
            s = np.arange(a, b + 1, dtype=np.int32)
            sections.append(s)
            reaches.append(np.full(len(s), reach, dtype=np.int32))
        sections = np.concatenate(sections) if sections else np.empty(0, np.int32)
        reaches = np.concatenate(reaches) if reaches else np.empty(0, np.int32)
        return pd.DataFrame({"reach": reaches, "section": sections, "pk": pk[sections - 1]})

    @property
    def variables(self):
        """One row per variable stored: letter, title, unit, records, first and
        last date and shortest and longest step (hours), the file. Reads the
        whole of each results file once (then kept)."""
        if self._variables is None:
            rows = []
            for f in self.info()["files"]:
                for v in f["variables"]:
                    rows.append(
                        {
                            "letter": v["variable"],
                            "title": v["title"],
                            "unit": v.get("unit"),
                            "records": v["records"],
                            "first_hours": v["first_hours"],
                            "last_hours": v["last_hours"],
                            "min_step_hours": v["min_step_hours"],
                            "max_step_hours": v["max_step_hours"],
                            "file": f["file"],
                        }
                    )
            self._variables = pd.DataFrame(rows)
        return self._variables

    def info(self):
        """What ``rododori info --json`` says of the run, as Python objects."""
        text, warnings = _rododori.info_json(self.base)
        tell(warnings)
        return json.loads(text)

    # ------------------------------------------------------------- series

    def series(self, var, at=None, sections=None, start=None, end=None, t0=None, columns="csv", as_xarray=False):
        """Time series of the variables ``var`` ("Q", "Q,Z" or ["Q", "Z"]) at
        places ``at`` ([(reach, pk), (reach, pk, name), ...]: the section of the
        reach nearest to the Pk) and ``sections`` ([145, (145, name), ...]),
        over the window ``start``..``end`` (hours, both included; dates with
        ``t0``).

        A row per stored date, indexed by hours, or by a DatetimeIndex with
        ``t0`` (the date of time 0); a column per variable and place, named as
        the command line's CSV (``Q_1_6000``, ``Q_s145``, ``Q_name``), or a
        MultiIndex (variable, place) with ``columns="multi"``; the values as
        stored (float32), NaN where a curve has no record at a row's date."""
        origin = _time.origin(t0)
        letters = _letters(var)
        places = []
        for item in [] if at is None else list(at):
            if not isinstance(item, (tuple, list)) or len(item) not in (2, 3):
                raise BadArgument(f"at attend (bief, pk) ou (bief, pk, nom), pas {item!r}")
            places.append((int(item[0]), float(item[1]), None, str(item[2]) if len(item) == 3 else ""))
        for item in [] if sections is None else list(sections):
            if isinstance(item, (tuple, list)):
                if len(item) != 2:
                    raise BadArgument(f"sections attend N ou (N, nom), pas {item!r}")
                places.append((0, 0.0, int(item[0]), str(item[1])))
            else:
                places.append((0, 0.0, int(item), ""))
        if not places:
            raise BadArgument("il manque at=[(bief, pk)] (ou sections=[N])")
        if columns not in ("csv", "multi"):
            raise BadArgument(f"columns attend \"csv\" ou \"multi\", pas {columns!r}")
        from_h, to_h = _window(start, end, origin)

        got = _rododori.series(self.base, letters, places, from_h, to_h)
        tell(got["warnings"])
        seconds = got["seconds"]
        hours = seconds / 3600.0
        if origin is None:
            index = pd.Index(hours, name="hours")
        else:
            index = pd.DatetimeIndex(_time.dates(seconds, origin), name="time")
        curves = _curves_frame(got["curves"])
        names = list(curves["column"]) if len(curves) else []
        if columns == "multi":
            names = pd.MultiIndex.from_tuples([(c[0], c[2:]) for c in names], names=["variable", "place"])
        # The engine's matrix is curve by curve: its transpose is the frame's
        # one block, taken as it is.
        frame = SeriesFrame(got["values"].T, index=index, columns=names, copy=False)
        frame.attrs.update(
            {
                "kind": "series",
                "run": self.base,
                "curves": curves,
                "hours": hours,
                "seconds": seconds,
                "t0": origin,
                "window_hours": (from_h, to_h),
                "warnings": [w for w, _ in got["warnings"]],
                "partial": got["partial"],
            }
        )
        return frame.to_xarray() if as_xarray else frame

    # ------------------------------------------------------------ profile

    def profile(self, var, reach, times=None, envelope=None, start=None, end=None, t0=None, as_xarray=False):
        """Longitudinal profiles of ``var`` along ``reach`` (a number, or a list
        of reaches that make a path) at ``times`` (hours, "first", "last", or
        dates with ``t0``), and with ``envelope`` ("max", "min", "both") the
        highest and lowest value of each section over ``start``..``end`` with
        the date of its first occurrence.

        A row per section, indexed by section, with ``reach`` and ``pk``
        columns (and ``distance`` along a path), then the command line's
        columns: ``Z_24h``, ``Z_first``, ``Z_max``, ``Z_max_hours`` (and
        ``Z_max_time`` with ``t0``)..."""
        origin = _time.origin(t0)
        letters = _letters(var)
        reaches = [int(reach)] if np.isscalar(reach) else [int(r) for r in reach]
        if not reaches:
            raise BadArgument("il manque reach")
        if len(set(reaches)) != len(reaches):
            raise BadArgument("un bief est donne deux fois dans reach")
        asked = []
        for t in [] if times is None else ([times] if isinstance(times, (str, int, float)) else list(times)):
            if isinstance(t, str) and t in ("first", "last"):
                asked.append(t)
            else:
                asked.append(float(_time.hours(t, origin, "times")))
        if envelope is None:
            high = low = False
        elif envelope in ("max", "min", "both"):
            high = envelope in ("max", "both")
            low = envelope in ("min", "both")
        else:
            raise BadArgument(f"envelope attend \"max\", \"min\", \"both\" ou None, pas {envelope!r}")
        if not asked and not (high or low):
            raise BadArgument("rien a extraire : donnez times ou envelope")
        if (start is not None or end is not None) and not (high or low):
            raise BadArgument("start et end ne servent qu'avec envelope")
        from_h, to_h = _window(start, end, origin)

        got = _rododori.profile(self.base, letters, reaches, asked, high, low, from_h, to_h)
        tell(got["warnings"])
        data = {"reach": got["reach"], "pk": got["pk"]}
        if got["distance"] is not None:
            data["distance"] = got["distance"]
        curves = []
        envelopes = {e["variable"]: e for e in got["envelopes"]}
        for letter in letters:
            for p in got["profiles"]:
                if p["variable"] != letter:
                    continue
                data[p["column"]] = p["values"]
                curves.append(
                    {
                        "column": p["column"],
                        "variable": letter,
                        "unit": p["unit"],
                        "kind": "profile",
                        "time": p["time"],
                        "hours": p["seconds"] / 3600.0,
                        "date": None if origin is None else _time.dates([p["seconds"]], origin)[0],
                        "method": p["method"],
                        "records_hours": p["records_hours"],
                        "records": None,
                        "file": p["file"],
                    }
                )
            e = envelopes.get(letter)
            if e is None:
                continue
            for side, wanted in (("max", high), ("min", low)):
                if not wanted:
                    continue
                name = f"{letter}_{side}"
                data[name] = e[side]
                data[name + "_hours"] = e[side + "_seconds"] / 3600.0
                if origin is not None:
                    data[name + "_time"] = _time.dates(e[side + "_seconds"], origin)
                curves.append(
                    {
                        "column": name,
                        "variable": letter,
                        "unit": e["unit"],
                        "kind": side,
                        "time": None,
                        "hours": None,
                        "date": None,
                        "method": None,
                        "records_hours": None,
                        "records": e["records"],
                        "file": e["file"],
                        "window_hours": (from_h, to_h),
                    }
                )
        frame = ProfileFrame(data, index=pd.Index(got["section"], name="section"))
        frame.attrs.update(
            {
                "kind": "profile",
                "run": self.base,
                "reaches": reaches,
                "curves": _curves_frame(curves),
                "t0": origin,
                "window_hours": (from_h, to_h),
                "warnings": [w for w, _ in got["warnings"]],
                "partial": got["partial"],
            }
        )
        return frame.to_xarray() if as_xarray else frame
