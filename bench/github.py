"""GitHub REST API: 100·s/16 hits per search, 20 active repositories (and
some stale ones) of 100·s/16 commits each, objects as full as the real ones."""

import json
from urllib.parse import parse_qs

from fake_data import USER, hex_id, iso_z, paragraph, scaled, title
from http_mock import NOT_FOUND, Reply
from service import Service

ACTIVE_REPOSITORIES = 20
STALE_REPOSITORIES = 5
WEB = "https://github.com"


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


def build(scale: int, root: str) -> Service:
    hits = scaled(100, scale)
    # Keyed by the qualifier and type that open the query; the three issue
    # searches overlap by half, as a person's issues do.
    searches = {}
    for offset, (qualifier, kind) in enumerate([("author", "pr"), ("reviewed-by", "pr"),
                                                ("author", "issue"), ("commenter", "issue"),
                                                ("assignee", "issue")]):
        first = offset * hits // 2 if kind == "issue" else offset * hits * 10
        body = {"total_count": hits, "incomplete_results": False,
                "items": [_hit(kind, first + i, root) for i in range(hits)]}
        searches[(qualifier, kind)] = Reply(json.dumps(body))

    repositories = ACTIVE_REPOSITORIES + STALE_REPOSITORIES
    routes = {f"/users/{USER}/repos":
              Reply(json.dumps([_repository(i, root) for i in range(repositories)]))}
    for repo in range(repositories):
        commits = [_commit(repo, i, root) for i in range(scaled(100, scale))]
        routes[f"/repos/{USER}/project-{repo}/commits"] = Reply(json.dumps(commits))

    def route(method, path, query, body):
        if path == "/search/issues":
            words = parse_qs(query)["q"][0].split()
            return searches.get((words[0].split(":")[0], words[1].split(":")[1]), NOT_FOUND)
        return routes.get(path, NOT_FOUND)

    return Service("github", route,
                   ["github", USER, "--api-url", root, "--token", "bench-token"])
