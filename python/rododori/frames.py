"""The results: pandas DataFrames that know what each column is.

A result is a DataFrame of the table the command line writes, whose
``attrs["curves"]`` is a DataFrame of what the command line's JSON tells of
each column. ``to_xarray()`` on the result itself gives a Dataset with
units; a DataFrame derived from it (a slice, a copy) is a plain DataFrame.
"""
import pandas as pd


class _Result(pd.DataFrame):
    _metadata = []

    @property
    def _constructor(self):
        # What pandas makes from a result is a plain DataFrame: its columns
        # need not be the curves any more.
        return pd.DataFrame

    @property
    def curves(self):
        """What each column is (the command line's JSON), one row per column."""
        return self.attrs["curves"]


class SeriesFrame(_Result):
    """Time series: a row per stored date, a column per variable and place."""

    def to_xarray(self):
        """A Dataset over time x place: a variable per letter, coordinates
        reach, pk, section and section_pk per place, units in attributes."""
        from ._xarray import series_dataset

        return series_dataset(self)


class ProfileFrame(_Result):
    """Longitudinal profiles: a row per section, a column per date and envelope."""

    def to_xarray(self):
        """A Dataset over the sections: coordinates reach and pk (and the
        distance along a path), a variable per column, units in attributes."""
        from ._xarray import profile_dataset

        return profile_dataset(self)
