"""GitHub REST API: 100·s/16 hits per search, 20 active repositories (and
some stale ones) of 100·s/16 commits each, objects as full as the real ones;
in pages of 100 at most as GitHub sends them, so no listing grows past one
page (plovrin reads one), or for stress every listing in one answer."""

import json
from urllib.parse import parse_qs, urlencode

from fake_data import USER, hex_id, iso_z, paragraph, scaled, title
from http_mock import NOT_FOUND, Reply, unrelated
from schedule import Served
from service import Service

ACTIVE_REPOSITORIES = 20
STALE_REPOSITORIES = 5
WEB = "https://github.com"
MOST_PER_PAGE = 100
# GitHub's search reaches the first 1000 results of a query, whatever its count.
SEARCH_REACH = 1000
PAGE_MODES = ("realistic", "stress")


def _user(login: str, api: str) -> dict:
    fields = ("followers", "following", "gists", "starred", "subscriptions", "organizations",
              "repos", "events", "received_events")
    user = {"login": login, "id": len(login) * 1009, "node_id": "MDQ6VXNlcj" + login,
            "avatar_url": f"https://avatars.githubusercontent.com/u/{len(login)}?v=4",
            "gravatar_id": "", "url": f"{api}/users/{login}", "html_url": f"{WEB}/{login}",
            "type": "User", "site_admin": False}
    user.update({f"{field}_url": f"{api}/users/{login}/{field}" for field in fields})
    return user


def _hit(kind: str, i: int, api: str) -> dict:
    repo = f"{USER}/project-{i % 17}"
    number = 1000 + i
    hit = {"url": f"{api}/repos/{repo}/issues/{number}",
           "repository_url": f"{api}/repos/{repo}",
           "html_url": f"{WEB}/{repo}/{'pull' if kind == 'pr' else 'issues'}/{number}",
           "id": 900000 + i, "node_id": hex_id(i, 20), "number": number, "title": title(i),
           "user": _user(USER, api), "labels": [{"name": "bug", "color": "d73a4a"}],
           "state": ("open", "closed")[i % 2], "locked": False, "assignee": None,
           "assignees": [], "milestone": None, "comments": i % 9,
           "created_at": iso_z(i), "updated_at": iso_z(i + 5), "closed_at": None,
           "author_association": "OWNER", "body": paragraph(i), "score": 1.0}
    if kind == "pr":
        hit["pull_request"] = {"url": f"{api}/repos/{repo}/pulls/{number}",
                               "html_url": f"{WEB}/{repo}/pull/{number}",
                               "merged_at": iso_z(i + 9) if i % 3 == 0 else None}
    return hit


def _repository(i: int, api: str) -> dict:
    name = f"project-{i}"
    stale = i >= ACTIVE_REPOSITORIES
    return {"id": 700000 + i, "name": name, "full_name": f"{USER}/{name}",
            "owner": _user(USER, api), "private": False, "html_url": f"{WEB}/{USER}/{name}",
            "description": title(i), "fork": False, "url": f"{api}/repos/{USER}/{name}",
            "created_at": iso_z(i, outside=True), "updated_at": iso_z(i, outside=stale),
            "pushed_at": iso_z(i, outside=stale), "default_branch": "main",
            "stargazers_count": i, "language": "C++", "topics": ["cli", "reports"]}


def _commit(repo: int, i: int, api: str) -> dict:
    sha = hex_id(repo * 100003 + i)
    person = {"name": "Alice Example", "email": "alice@example.org",
              "date": iso_z(repo * 7 + i * 13)}
    return {"sha": sha, "node_id": hex_id(i, 24),
            "commit": {"author": person, "committer": person,
                       "message": title(i) + "\n\n" + paragraph(i),
                       "tree": {"sha": hex_id(i + 1), "url": f"{api}/git/trees/{sha}"},
                       "url": f"{api}/git/commits/{sha}", "comment_count": 0,
                       "verification": {"verified": False, "reason": "unsigned",
                                        "signature": None, "payload": None}},
            "url": f"{api}/repos/{USER}/project-{repo}/commits/{sha}",
            "html_url": f"{WEB}/{USER}/project-{repo}/commit/{sha}",
            "comments_url": f"{api}/repos/{USER}/project-{repo}/commits/{sha}/comments",
            "author": _user(USER, api), "committer": _user("web-flow", api),
            "parents": [{"sha": hex_id(i + 2), "url": f"{api}/commits/{hex_id(i + 2)}"}]}


class _Pages:
    """A listing served as GitHub does: `per_page` items (30 unless asked,
    100 at most) of page `page`, a Link header naming the next and last
    pages, and for a search the whole count beside the page's items, of
    which only the first 1000 can be reached. A listing that fits one page
    is encoded beforehand, so that the answer costs the mock nothing; other
    pages when first asked for, their links naming the query asked."""

    def __init__(self, root: str, path: str, items: list, search: bool):
        self._root = root
        self._path = path
        self._items = items
        self._search = search
        self._replies = {}
        self._whole = self._encode({}, MOST_PER_PAGE, 1) if len(items) <= MOST_PER_PAGE \
            else None

    def reply(self, query: str) -> Reply:
        params = parse_qs(query)
        per_page = min(MOST_PER_PAGE, max(1, int(params.get("per_page", ["30"])[0])))
        page = max(1, int(params.get("page", ["1"])[0]))
        if self._whole and page == 1 and per_page >= len(self._items):
            return self._whole
        if query not in self._replies:
            self._replies[query] = self._encode(params, per_page, page)
        return self._replies[query]

    def _encode(self, params: dict, per_page: int, page: int) -> Reply:
        start = (page - 1) * per_page
        if self._search and start >= SEARCH_REACH:
            return Reply(json.dumps({"message": "Only the first 1000 search results are "
                                                "available"}), status=422)
        chunk = self._items[start:start + per_page]
        reachable = min(len(self._items), SEARCH_REACH) if self._search else len(self._items)
        last = max(1, -(-reachable // per_page))
        links = []
        for relation, number in (("next", page + 1), ("last", last)):
            if page < last:
                address = urlencode({**params, "page": [str(number)]}, doseq=True)
                links.append(f'<{self._root}{self._path}?{address}>; rel="{relation}"')
        headers = [("Link", ", ".join(links))] if links else []
        body = {"total_count": len(self._items), "incomplete_results": False,
                "items": chunk} if self._search else chunk
        return Reply(json.dumps(body), headers=headers)


def _query_words(query: str) -> tuple:
    """The qualifier and type that open a search query: ("author", "pr")."""
    words = parse_qs(query)["q"][0].split()
    return words[0].split(":")[0], words[1].split(":")[1]


def _page(query: str) -> int:
    return int(parse_qs(query).get("page", ["1"])[0])


def identify(method: str, path: str, query: str, body: bytes) -> Served:
    """Searches and the repository listing need nothing; a later page needs
    the first, whose Link header gives the count; a repository's commits
    need the listing that named it (its one page); a page of events needs
    the page before it, as only a full page says that another may follow."""
    page = _page(query)
    if path == "/search/issues":
        name = "search {} {}".format(*_query_words(query))
    elif path == f"/users/{USER}/repos":
        name = "repos"
    elif path.startswith(f"/repos/{USER}/") and path.endswith("/commits"):
        name = f"commits {path.split('/')[3]}"
    elif path == f"/users/{USER}/events":
        return Served(f"events page {page}", (f"events page {page - 1}",) if page > 1 else ())
    else:
        return unrelated(method, path, query, body)
    if page > 1:
        return Served(f"{name} page {page}", (f"{name} page 1",))
    return Served(f"{name} page 1", ("repos page 1",) if name.startswith("commits") else ())


def build(scale: int, root: str, pages: str = "realistic") -> Service:
    """`pages`: "realistic" for GitHub's pages of 100 items at most, each
    listing one page long, which is all plovrin reads of it; "stress" for
    every listing in one answer however long, 400 items at scale 64."""
    realistic = pages == "realistic"
    hits = scaled(100, scale)
    commit_count = scaled(100, scale)
    if realistic:
        hits = min(hits, MOST_PER_PAGE)
        commit_count = min(commit_count, MOST_PER_PAGE)
    # Keyed by the qualifier and type that open the query; the three issue
    # searches overlap by half, as a person's issues do.
    searches = {}
    for offset, (qualifier, kind) in enumerate([("author", "pr"), ("reviewed-by", "pr"),
                                                ("author", "issue"), ("commenter", "issue"),
                                                ("assignee", "issue")]):
        first = offset * hits // 2 if kind == "issue" else offset * hits * 10
        items = [_hit(kind, first + i, root) for i in range(hits)]
        searches[(qualifier, kind)] = _Pages(root, "/search/issues", items, search=True) \
            if realistic else Reply(json.dumps({"total_count": hits,
                                                "incomplete_results": False, "items": items}))

    def listing(path: str, items: list):
        return _Pages(root, path, items, search=False) if realistic else Reply(json.dumps(items))

    repositories = ACTIVE_REPOSITORIES + STALE_REPOSITORIES
    routes = {f"/users/{USER}/repos":
              listing(f"/users/{USER}/repos", [_repository(i, root) for i in range(repositories)])}
    for repo in range(repositories):
        path = f"/repos/{USER}/project-{repo}/commits"
        routes[path] = listing(path, [_commit(repo, i, root) for i in range(commit_count)])

    def route(method, path, query, body):
        found = searches.get(_query_words(query)) if path == "/search/issues" \
            else routes.get(path)
        if found is None:
            return NOT_FOUND
        return found.reply(query) if isinstance(found, _Pages) else found

    return Service("github", route,
                   ["github", USER, "--api-url", root, "--token", "bench-token"], identify)
