"""A run against observations: each observation paired with the model's
value at its own date (linear between the stored dates, never beyond them),
the pairs of each gauge scored over the window and over each event, as the
command line's skill does."""
import warnings

import numpy as np
import pandas as pd

from . import _rododori, _time
from .errors import BadArgument, RequestRefused, RododoriWarning
from .run import Run, _letters, _window


def _observed_seconds(index, origin):
    if isinstance(index, pd.DatetimeIndex):
        if origin is None:
            raise BadArgument("les observations sont datees : donnez aussi la date du temps 0 avec t0")
        if (index.tz is None) != (origin.tzinfo is None):
            raise BadArgument("les dates des observations et t0 n'ont pas toutes deux un decalage horaire")
        return ((index - origin) / pd.Timedelta(seconds=1)).to_numpy(np.float64)
    try:
        return np.asarray(index, dtype=np.float64) * 3600.0
    except (TypeError, ValueError):
        raise BadArgument("les observations sont indexees par les heures depuis le temps 0, ou par des dates") from None


def skill(run, observations, var="Q", at=None, sections=None, start=None, end=None, events=None, datum=None, t0=None):
    """Scores of ``run`` (a Run or a base) against ``observations``: a
    DataFrame indexed by hours since the run's time 0 (or by dates, with
    ``t0``), in increasing order, one column per gauge (named as the gauge,
    or ``<letter>_<name>`` when several letters are asked; NaN where a value
    is missing).

    ``at``: the gauges, ``[(reach, pk, name), ...]``; ``sections``: ``[(N,
    name), ...]``; ``start``/``end``: the window (hours, or dates with
    ``t0``); ``events``: ``[(from, to), (from, to, name), ...]`` scored on
    their own within the window; ``datum``: ``{name: shift}`` in metres added
    to a gauge's observed water levels (Z).

    One row per gauge and span (the window, named ``all``, then each event),
    with the command line's columns: ``gauge``, ``event``, ``n``,
    ``left_out`` and the scores (NaN where a score has no value: the reason
    is in ``attrs["undefined"]``; volumes for a discharge only).

    Warns as the command line does, with the same lines: a partial run with
    a PartialRunWarning, each gauge and span whose scores lack a value with
    a RododoriWarning; ``attrs["warnings"]`` keeps the lines in the order the
    command line writes them."""
    run = run if isinstance(run, Run) else Run(run)
    origin = _time.origin(t0)
    letters = _letters(var)
    places = []
    for item in [] if at is None else list(at):
        if not isinstance(item, (tuple, list)) or len(item) != 3:
            raise BadArgument(f"at attend (bief, pk, nom), le nom etant la colonne des observations, pas {item!r}")
        places.append(("at", (int(item[0]), float(item[1]), str(item[2])), str(item[2])))
    for item in [] if sections is None else list(sections):
        if not isinstance(item, (tuple, list)) or len(item) != 2:
            raise BadArgument(f"sections attend (N, nom), pas {item!r}")
        places.append(("section", (int(item[0]), str(item[1])), str(item[1])))
    if not places:
        raise BadArgument("il manque at=[(bief, pk, nom)], la station et sa colonne")
    names = [p[2] for p in places]
    if len(set(names)) != len(names):
        raise BadArgument("un nom de station est donne deux fois")
    datum = dict(datum or {})
    for name in datum:
        if name not in names:
            raise BadArgument(f"datum : aucune station ne s'appelle {name}")
    if datum and "Z" not in letters:
        raise BadArgument("datum decale des cotes : il ne sert qu'avec var Z")
    from_h, to_h = _window(start, end, origin)
    window = (-np.inf if from_h is None else from_h * 3600.0, np.inf if to_h is None else to_h * 3600.0)
    spans = [("all", from_h, to_h, window)]
    for k, e in enumerate([] if events is None else list(events), start=1):
        if not isinstance(e, (tuple, list)) or len(e) not in (2, 3):
            raise BadArgument(f"events attend (debut, fin) ou (debut, fin, nom), pas {e!r}")
        a, b = _time.hours(e[0], origin, "events"), _time.hours(e[1], origin, "events")
        if a > b:
            raise BadArgument(f"events {e!r} : le debut est apres la fin")
        name = str(e[2]) if len(e) == 3 else f"event{k}"
        if name in [s[0] for s in spans]:
            raise BadArgument(f"le nom d'evenement {name} est donne deux fois")
        spans.append((name, a, b, (max(window[0], a * 3600.0), min(window[1], b * 3600.0))))

    seconds = _observed_seconds(observations.index, origin)
    if len(seconds) > 1 and not (np.diff(seconds) > 0).all():
        raise BadArgument("les dates des observations ne vont pas en croissant")

    rows, gauges, undefined = [], [], {}
    read_told, scores_told = [], []
    pairs = 0
    for letter in letters:
        at_places = [p[1] for p in places if p[0] == "at"]
        section_places = [p[1] for p in places if p[0] == "section"]
        # One letter at a time: its rows are its own stored records. What the
        # reading tells (a partial run) is told once, as in the command
        # line's one pass, however many letters read the same file.
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            model = run.series(letter, at=at_places or None, sections=section_places or None)
        for w in caught:
            if (w.category, str(w.message)) not in read_told:
                read_told.append((w.category, str(w.message)))
        model_seconds = model.attrs["seconds"]
        curves = model.attrs["curves"]
        for (_, _, name), (column, curve) in zip(places, curves.iterrows()):
            gauge = name if len(letters) == 1 else f"{letter}_{name}"
            if gauge not in observations.columns:
                raise BadArgument(f"les observations n'ont pas de colonne {gauge}")
            observed = observations[gauge].to_numpy(np.float64, na_value=np.nan)
            shift = datum.get(name) if letter == "Z" else None
            if shift is not None:
                observed = observed + float(shift)
            values = model[column].to_numpy(np.float64)
            if not _rododori.dates_in_order(model_seconds):
                raise RequestRefused(f"les dates de {letter} dans {curve['file']} reviennent en arriere : "
                                     f"les observations de {gauge} ne peuvent pas etre placees")
            gauges.append({"gauge": gauge, "name": name, "variable": letter, "unit": curve["unit"],
                           "reach": curve["reach"], "pk": curve["pk"], "section": curve["section"],
                           "section_pk": curve["section_pk"], "datum": shift, "file": curve["file"]})
            for event, _, _, (a, b) in spans:
                got = _rododori.score(seconds, observed, model_seconds, values, a, b, letter == "Q", gauge, event)
                scores_told.extend(got["warnings"])
                if event == "all":
                    pairs += got["n"]
                row = {"gauge": gauge, "event": event, "n": got["n"], "left_out": got["left_out"]}
                for score_name, volume in _rododori.score_columns:
                    value = got["scores"][score_name]
                    row[score_name] = np.nan if value is None or (volume and letter != "Q") else value
                rows.append(row)
                undefined[(gauge, event)] = {k: v for k, v in got["undefined"].items()
                                             if not (dict(_rododori.score_columns)[k] and letter != "Q")}
    told = read_told + [(RododoriWarning, line) for line in scores_told]
    for category, line in told:
        warnings.warn(line, category, stacklevel=2)
    frame = pd.DataFrame(rows)
    frame.attrs.update({"warnings": [line for _, line in told],
                        "gauges": pd.DataFrame(gauges).set_index("gauge", drop=False), "undefined": undefined,
                        "pairs": pairs, "run": run.base, "window_hours": (from_h, to_h),
                        "events": [(s[0], s[1], s[2]) for s in spans[1:]]})
    return frame
