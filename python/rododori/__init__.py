"""rododori: the curves of a 1-D river-network run in pandas and xarray.

    import rododori
    run = rododori.open("examples/crue/crue")
    q = run.series("Q", at=[(1, 6000)])
    z = run.profile("Z", reach=3, times=[24, "last"], envelope="max")
    d = rododori.compare(run, "runs/projet", "profile", var="Z", reach=3, envelope="max")

Each call reads what it asks in one pass of the run's results file(s) with
rododori's engine; the values are those the command line writes.
"""
from . import _rododori
from .compare import compare
from .envelope import envelope_over_runs
from .errors import (
    BadArgument,
    CorruptResults,
    Error,
    PartialRunWarning,
    RequestRefused,
    RododoriWarning,
    RunNotFound,
)
from .frames import ProfileFrame, SeriesFrame
from .run import Run, open  # noqa: A004
from .skill import skill

__version__ = _rododori.version

__all__ = [
    "open",
    "Run",
    "SeriesFrame",
    "ProfileFrame",
    "envelope_over_runs",
    "skill",
    "compare",
    "Error",
    "RunNotFound",
    "RequestRefused",
    "CorruptResults",
    "BadArgument",
    "RododoriWarning",
    "PartialRunWarning",
]
