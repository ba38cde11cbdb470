import warnings

from .errors import PartialRunWarning, RododoriWarning


def tell(lines, stacklevel=3):
    """Warns once per line given by the engine as (text, partial)."""
    for text, partial in lines:
        warnings.warn(text, PartialRunWarning if partial else RododoriWarning, stacklevel=stacklevel + 1)
