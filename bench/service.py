"""What a generated service gives the driver: how to answer, how to run
plovrin against it, and what each request needed."""

from dataclasses import dataclass

from http_mock import Identify, Route, unrelated


@dataclass
class Service:
    name: str
    route: Route
    # The plovrin arguments (sub-command first) that aim it at the mock.
    arguments: list
    identify: Identify = unrelated
