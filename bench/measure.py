"""Runs plovrin once and measures that one process: wall time, and from
wait4() on its own pid its CPU time and peak resident size, so the driver's
size never leaks into the figures."""

import os
import subprocess
import tempfile
import time
from dataclasses import dataclass

from fake_data import SINCE, UNTIL


@dataclass
class Run:
    wall: float
    cpu: float
    peak_rss_kib: int
    exit_status: int
    output_lines: int
    error_text: str


def run_plovrin(binary: str, arguments: list, home: str) -> Run:
    # Nothing from the caller's environment (tokens, gh, proxies) may change
    # what is sent.
    environment = {"PATH": "/usr/bin:/bin", "HOME": home, "LANG": "C.UTF-8"}
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        started = time.monotonic()
        child = subprocess.Popen([binary, *arguments, "--since", SINCE, "--until", UNTIL],
                                 stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                 env=environment)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - started
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return Run(wall=wall, cpu=usage.ru_utime + usage.ru_stime,
                   peak_rss_kib=usage.ru_maxrss, exit_status=child.returncode,
                   output_lines=out.read().count(b"\n"),
                   error_text=err.read().decode(errors="replace").strip())
