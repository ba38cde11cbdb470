"""Calendar time: the run's time 0 as a date, and dates as hours after it."""
import numbers
import re

import numpy as np
import pandas as pd

from .errors import BadArgument

# Hours written as the command line reads them: a sign, digits with at most
# one point, an exponent.
_HOURS = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def origin(t0):
    """The date of time 0 as a Timestamp (naive: local to the run), or None."""
    if t0 is None:
        return None
    try:
        return pd.Timestamp(t0)
    except (ValueError, TypeError) as e:
        raise BadArgument(f"t0 : la date \"{t0}\" est mal formee (par exemple 2024-01-15T06:00) : {e}") from None


def hours(value, t0, name):
    """A bound or a date given as hours, or as a date after t0."""
    if value is None:
        return None
    if isinstance(value, str) and _HOURS.fullmatch(value.strip()):
        value = float(value)
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        h = float(value)
        if not np.isfinite(h):
            raise BadArgument(f"{name} attend une date en heures, pas {value!r}")
        return h
    try:
        date = pd.Timestamp(value)
    except (ValueError, TypeError):
        raise BadArgument(f"{name} attend des heures ou une date, pas {value!r}") from None
    if t0 is None:
        raise BadArgument(f"{name} {value} est une date : donnez aussi la date du temps 0 avec t0")
    if (date.tzinfo is None) != (t0.tzinfo is None):
        if date.tzinfo is not None:
            raise BadArgument(f"{name} {value} a un decalage horaire alors que t0 n'en a pas")
        date = date.tz_localize(t0.tzinfo)
    return (date - t0).total_seconds() / 3600.0


def dates(seconds, t0):
    """The dates of stored times (seconds after time 0), rounded to the second
    as the command line writes them (halves away from zero)."""
    s = np.asarray(seconds, dtype=np.float64)
    whole = np.sign(s) * np.floor(np.abs(s) + 0.5)
    return t0 + pd.to_timedelta(whole, unit="s")
