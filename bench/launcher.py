"""One plovrin binary to measure and how each run of it is started: the
options every run gets, left out where the binary does not know them (an
older revision measured beside the working tree)."""

import subprocess

from measure import Run, run_plovrin


class Launcher:
    def __init__(self, binary: str, meter: str, home: str, max_requests: int):
        self.binary = binary
        self._meter = meter
        self._home = home
        self._max_requests = max_requests
        self._knows = {}

    def knows_max_requests(self, command: str = "github") -> bool:
        """Whether `command`'s help offers --max-requests."""
        if command not in self._knows:
            shown = subprocess.run([self.binary, command, "--help"], stdin=subprocess.DEVNULL,
                                   capture_output=True, check=False,
                                   env={"PATH": "/usr/bin:/bin", "HOME": self._home})
            self._knows[command] = b"--max-requests" in shown.stdout + shown.stderr
        return self._knows[command]

    def in_flight(self) -> str:
        """What the runs are told about requests in flight, for a heading."""
        if self.knows_max_requests():
            return f"run with --max-requests {self._max_requests}"
        return "run without --max-requests (this binary has none)"

    def __call__(self, arguments: list, variables: dict | None = None) -> Run:
        command, rest = arguments[0], arguments[1:]
        extra = ["--max-requests", str(self._max_requests)] \
            if self.knows_max_requests(command) else []
        return run_plovrin(self._meter, self.binary, [command, *extra, *rest], self._home,
                           variables)
