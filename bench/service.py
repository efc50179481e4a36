"""What a generated service gives the driver: how to answer, and how to run
plovrin against it."""

from dataclasses import dataclass

from http_mock import Route


@dataclass
class Service:
    name: str
    route: Route
    # The plovrin arguments (sub-command first) that aim it at the mock.
    arguments: list
