"""Deterministic made-up values shared by the generated services: counts that
follow the scale, dates inside (and a few outside) the benchmark's window,
titles and paragraphs."""

from datetime import datetime, timedelta, timezone

SINCE = "2024-03-01"
UNTIL = "2024-03-31"
USER = "alice"

_START = datetime(2024, 3, 1, tzinfo=timezone.utc)
_WINDOW_SECONDS = 29 * 86400

_WORDS = ("build", "parser", "crash", "naïve", "locale", "timeout", "cache", "docs",
          "packaging", "regression", "überschrift", "test", "memory", "config", "release")


def scaled(base: int, scale: int) -> int:
    """`base`·scale/16, at least one."""
    return max(1, base * scale // 16)


def moment(i: int, outside: bool = False) -> datetime:
    """A time spread over the window by item number, or a month before it."""
    when = _START + timedelta(seconds=(i * 2_654_435_761 + 3607) % _WINDOW_SECONDS)
    return when - timedelta(days=40) if outside else when


def iso_z(i: int, outside: bool = False) -> str:
    return moment(i, outside).strftime("%Y-%m-%dT%H:%M:%SZ")


def iso_offset(i: int, outside: bool = False) -> str:
    return moment(i, outside).strftime("%Y-%m-%dT%H:%M:%S.%f+00:00")


def epoch(i: int, outside: bool = False) -> int:
    return int(moment(i, outside).timestamp())


def title(i: int) -> str:
    words = [_WORDS[(i * k + k) % len(_WORDS)] for k in (3, 5, 7, 11)]
    return f"{words[0].capitalize()} {words[1]} fails with {words[2]} {words[3]} ({i})"


def paragraph(i: int) -> str:
    return " ".join(title(i + k) + "." for k in range(6))


def hex_id(i: int, length: int = 40) -> str:
    return (f"{i * 2654435761 % (1 << 64):016x}" * 3)[:length]
