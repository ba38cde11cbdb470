"""The exceptions and warnings of the package.

Every failure is a :class:`Error`, with the French message of the command
line (the same words as after ``rododori :``):

- :class:`RunNotFound`: the run's index or a results file cannot be opened
  or read (the command line's status 3);
- :class:`CorruptResults`: a results file cannot be held: its header, or a
  record that the whole file depends on (status 3);
- :class:`RequestRefused`: the run cannot serve what is asked: a reach, a Pk,
  a section, a variable or a date it does not have (status 1);
- :class:`BadArgument`: the call itself is wrong (status 2); also a
  :class:`ValueError`.

A results file readable only up to a record (a run still being written, or
cut) is not a failure: what was read is returned, with a
:class:`PartialRunWarning` (status 4).
"""


class Error(Exception):
    """A call that rododori cannot do."""


class RunNotFound(Error):
    """The run's index or one of its results files cannot be opened or read."""


class CorruptResults(Error):
    """A results file that cannot be held."""


class RequestRefused(Error):
    """What is asked is not in the run."""


class BadArgument(Error, ValueError):
    """A call whose arguments are wrong."""


class RododoriWarning(UserWarning):
    """Something the command line would tell with ``rododori : attention :``."""


class PartialRunWarning(RododoriWarning):
    """A results file is readable only up to a record: the result is what was read."""
