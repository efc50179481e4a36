"""How fast a run's requests could have been answered at best: the mocks name
each request they serve and the earlier answers it needed (the ones that
first revealed its address or what it asks for), which makes the requests a
dependency graph; its depth and a greedy schedule of it with at most N in
flight per host, each request taking one round trip, are the floors a
client's wall time is set against."""

from dataclasses import dataclass, field


@dataclass(frozen=True)
class Served:
    """One request as a mock saw it: a name for what it asked and the names
    of the requests whose answers it needed."""
    key: str
    needs: tuple = ()


@dataclass
class Graph:
    # Per request, in the order served: the indices of the requests it needed.
    needs: list = field(default_factory=list)


def graph_of(served: list) -> Graph:
    """Each request needs the first request served under each name it names.
    A mock records a request as it arrives, so what a client waited for was
    recorded first: a name not served before (got elsewhere, or never) is
    no dependency, and the serving order is a dependency order."""
    first = {}
    needs = []
    for index, request in enumerate(served):
        needs.append(sorted({first[name] for name in request.needs if name in first}))
        first.setdefault(request.key, index)
    return Graph(needs)


def depth(graph: Graph) -> int:
    """The longest chain of requests each needing the one before."""
    reached = []
    for needs in graph.needs:
        reached.append(1 + max((reached[n] for n in needs), default=0))
    return max(reached, default=0)


def greedy_rounds(graph: Graph, in_flight: int) -> int:
    """Round trips of a list schedule with at most `in_flight` requests at
    once, every request taking one round trip: each round starts the ready
    requests with the longest chains still behind them first (Hu's rule)."""
    followers = [[] for _ in graph.needs]
    for index, needs in enumerate(graph.needs):
        for need in needs:
            followers[need].append(index)
    # The longest chain from each request on, walking from the last served.
    behind = [1] * len(followers)
    for index in reversed(range(len(followers))):
        behind[index] = 1 + max((behind[f] for f in followers[index]), default=0)
    waiting = [len(needs) for needs in graph.needs]
    ready = [i for i, count in enumerate(waiting) if not count]
    rounds = 0
    while ready:
        ready.sort(key=lambda i: (-behind[i], i))
        started, ready = ready[:in_flight], ready[in_flight:]
        rounds += 1
        for index in started:
            for follower in followers[index]:
                waiting[follower] -= 1
                if not waiting[follower]:
                    ready.append(follower)
    return rounds
