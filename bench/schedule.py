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
    """Each request needs the first request served under each name it names;
    a name never served (the client got it elsewhere) is no dependency."""
    first = {}
    for index, request in enumerate(served):
        first.setdefault(request.key, index)
    return Graph([sorted({first[name] for name in request.needs if name in first} - {index})
                  for index, request in enumerate(served)])


def depth(graph: Graph) -> int:
    """The longest chain of requests each needing the one before."""
    followers = _followers(graph)
    reached = [1] * len(graph.needs)
    for index in _dependency_order(graph, followers):
        for follower in followers[index]:
            reached[follower] = max(reached[follower], reached[index] + 1)
    return max(reached, default=0)


def greedy_rounds(graph: Graph, in_flight: int) -> int:
    """Round trips of a list schedule with at most `in_flight` requests at
    once, every request taking one round trip: each round starts the ready
    requests with the longest chains still behind them first (which is
    optimal for a forest of equal-length requests)."""
    count = len(graph.needs)
    followers = _followers(graph)
    # Longest chain from each request to the end, walking from the last.
    behind = [1] * count
    order = _dependency_order(graph, followers)
    for index in reversed(order):
        behind[index] = 1 + max((behind[f] for f in followers[index]), default=0)
    waiting = [len(needs) for needs in graph.needs]
    ready = [i for i in range(count) if not waiting[i]]
    rounds = 0
    done = 0
    while done < count:
        ready.sort(key=lambda i: (-behind[i], i))
        started, ready = ready[:in_flight], ready[in_flight:]
        rounds += 1
        done += len(started)
        for index in started:
            for follower in followers[index]:
                waiting[follower] -= 1
                if not waiting[follower]:
                    ready.append(follower)
    return rounds


def _followers(graph: Graph) -> list:
    """Per request, the requests that needed it."""
    followers = [[] for _ in graph.needs]
    for index, needs in enumerate(graph.needs):
        for need in needs:
            followers[need].append(index)
    return followers


def _dependency_order(graph: Graph, followers: list) -> list:
    """The requests with every one before those that needed it."""
    waiting = [len(needs) for needs in graph.needs]
    order = [i for i in range(len(waiting)) if not waiting[i]]
    for index in order:
        for follower in followers[index]:
            waiting[follower] -= 1
            if not waiting[follower]:
                order.append(follower)
    return order
