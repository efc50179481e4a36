# The version lives in one place, the top entry of debian/changelog: the
# project, `plovrin --version`, the man pages and the package all take it from
# there. Included before project(), which receives PLOVRIN_VERSION.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog" plovrin_changelog_top LIMIT_COUNT 1)
# "plovrin (EPOCH:UPSTREAM-REVISION) ..." with the epoch and revision optional;
# the upstream part is what the program reports.
if(NOT plovrin_changelog_top MATCHES "^plovrin \\(([0-9]+:)?([0-9]+\\.[0-9]+\\.[0-9]+)[^)]*\\)")
  message(FATAL_ERROR "debian/changelog does not start with a plovrin X.Y.Z entry: "
                      "'${plovrin_changelog_top}'")
endif()
set(PLOVRIN_VERSION "${CMAKE_MATCH_2}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
