"""GitLab API v4: events over up to 10 pages touching 500·s/16 distinct
projects (two events per project, so pages grow past 100 events once ten are
full), 100·s/16 merge requests and 100·s/16 issues per role, paged by 100,
with the counts in the headers GitLab sends."""

import json
from urllib.parse import parse_qs

from fake_data import USER, hex_id, iso_z, paragraph, scaled, title
from http_mock import NOT_FOUND, Reply, unrelated
from schedule import Served
from service import Service

API = "/api/v4"
USER_ID = 4242
MAX_PAGES = 10
PAGE = 100
WEB = "https://gitlab.example.org"


def _author() -> dict:
    return {"id": USER_ID, "username": USER, "name": "Alice Example", "state": "active",
            "avatar_url": f"{WEB}/uploads/-/system/user/avatar/{USER_ID}/avatar.png",
            "web_url": f"{WEB}/{USER}"}


def _event(i: int, projects: int) -> dict:
    kind = i % 10
    event = {"id": 5_000_000 + i, "project_id": 100 + i % projects, "author_id": USER_ID,
             "author": _author(), "author_username": USER, "target_id": None,
             "target_iid": None, "target_type": None, "target_title": None,
             "created_at": iso_z(i, outside=i % 11 == 0), "imported": False,
             "imported_from": "none"}
    if kind < 7:
        event.update({"action_name": "pushed to" if kind else "pushed new",
                      "push_data": {"commit_count": 1 + i % 4, "action": "pushed",
                                    "ref_type": "branch", "commit_from": hex_id(i),
                                    "commit_to": hex_id(i + 1), "ref": f"topic-{i % 13}",
                                    "commit_title": title(i), "ref_count": None}})
    else:
        event.update({"action_name": "approved" if kind < 9 else "commented on",
                      "target_type": "MergeRequest", "target_id": 800_000 + i,
                      "target_iid": 1 + i % 300, "target_title": title(i)})
    return event


def _project(number: int) -> dict:
    path = f"group{number % 7}/project-{number}"
    return {"id": number, "description": title(number), "name": f"project-{number}",
            "name_with_namespace": f"Group {number % 7} / project-{number}",
            "path": f"project-{number}", "path_with_namespace": path,
            "created_at": iso_z(number, outside=True), "default_branch": "main",
            "ssh_url_to_repo": f"git@gitlab.example.org:{path}.git",
            "http_url_to_repo": f"{WEB}/{path}.git", "web_url": f"{WEB}/{path}",
            "readme_url": f"{WEB}/{path}/-/blob/main/README.md", "topics": [],
            "star_count": number % 5, "forks_count": 0, "last_activity_at": iso_z(number),
            "namespace": {"id": number % 7, "name": f"Group {number % 7}",
                          "path": f"group{number % 7}", "kind": "group",
                          "full_path": f"group{number % 7}", "web_url": f"{WEB}/group{number % 7}"}}


def _merge_request(i: int) -> dict:
    path = f"group{i % 7}/project-{100 + i}"
    return {"id": 900_000 + i, "iid": 1 + i, "project_id": 100 + i, "title": title(i),
            "description": paragraph(i), "state": ("opened", "closed", "merged")[i % 3],
            "created_at": iso_z(i), "updated_at": iso_z(i + 4),
            "merged_at": iso_z(i + 2) if i % 3 == 2 else None, "author": _author(),
            "source_branch": f"topic-{i}", "target_branch": "main", "labels": ["bug"],
            "references": {"short": f"!{1 + i}", "relative": f"!{1 + i}",
                           "full": f"{path}!{1 + i}"},
            "web_url": f"{WEB}/{path}/-/merge_requests/{1 + i}", "sha": hex_id(i)}


def _issue(i: int) -> dict:
    path = f"group{i % 7}/project-{100 + i % 50}"
    return {"id": 700_000 + i, "iid": 1 + i, "project_id": 100 + i % 50, "title": title(i),
            "description": paragraph(i), "state": ("opened", "closed")[i % 2],
            "created_at": iso_z(i), "updated_at": iso_z(i + 6), "author": _author(),
            "assignees": [_author()], "labels": [], "user_notes_count": i % 6,
            "references": {"short": f"#{1 + i}", "relative": f"#{1 + i}",
                           "full": f"{path}#{1 + i}"},
            "web_url": f"{WEB}/{path}/-/issues/{1 + i}"}


def _pages(items: list, size: int) -> dict:
    """page number → Reply, each but the last naming the next in X-Next-Page,
    and each giving the count in X-Total and X-Total-Pages as GitLab does."""
    chunks = [items[start:start + size] for start in range(0, len(items), size)] or [[]]
    return {str(number): Reply(json.dumps(chunk),
                               headers=[("X-Next-Page",
                                         str(number + 1) if number < len(chunks) else ""),
                                        ("X-Page", str(number)), ("X-Per-Page", str(size)),
                                        ("X-Total", str(len(items))),
                                        ("X-Total-Pages", str(len(chunks)))])
            for number, chunk in enumerate(chunks, start=1)}


def _identify(revealing_page: dict):
    """The user look-up needs nothing; every listing needs it (they name the
    user's id) and a later page needs the first, which gives the count; a
    project look-up needs the page of events that first named the project,
    `revealing_page` (project id → page number)."""

    def identify(method: str, path: str, query: str, body: bytes) -> Served:
        params = parse_qs(query)
        page = int(params.get("page", ["1"])[0])
        if path == f"{API}/users":
            return Served("user")
        project = path.removeprefix(f"{API}/projects/")
        if project != path and project.isdigit():
            number = int(project)
            return Served(f"project {number}",
                          (f"events page {revealing_page[number]}",)
                          if number in revealing_page else ())
        if path == f"{API}/issues":
            name = "issues " + ("author" if "author_id" in params else "assignee")
        elif path == f"{API}/merge_requests":
            name = "merge requests"
        elif path == f"{API}/users/{USER_ID}/events":
            name = "events"
        else:
            return unrelated(method, path, query, body)
        return Served(f"{name} page {page}", ("user",) if page == 1 else (f"{name} page 1",))

    return identify


def build(scale: int, root: str) -> Service:
    projects = scaled(500, scale)
    events = [_event(i, projects) for i in range(2 * projects)]
    events_per_page = max(PAGE, -(-len(events) // MAX_PAGES))
    listed = scaled(100, scale)
    paged = {
        f"{API}/users/{USER_ID}/events": _pages(events, events_per_page),
        f"{API}/merge_requests": _pages([_merge_request(i) for i in range(listed)], PAGE),
        ("author_id", f"{API}/issues"): _pages([_issue(i) for i in range(listed)], PAGE),
        ("assignee_id", f"{API}/issues"):
            _pages([_issue(i + listed // 2) for i in range(listed)], PAGE),
    }
    single = {f"{API}/projects/{100 + n}": Reply(json.dumps(_project(100 + n)))
              for n in range(projects)}
    single[f"{API}/users"] = Reply(json.dumps([_author()]))

    def route(method, path, query, body):
        if path in single:
            return single[path]
        params = parse_qs(query)
        if path == f"{API}/issues":
            path = ("author_id" if "author_id" in params else "assignee_id", path)
        return paged.get(path, {}).get(params.get("page", ["1"])[0], NOT_FOUND)

    revealing_page = {}
    for index, event in enumerate(events):
        revealing_page.setdefault(event["project_id"], 1 + index // events_per_page)
    return Service("gitlab", route, ["gitlab", USER, "--url", root, "--token", "bench-token"],
                   _identify(revealing_page))
