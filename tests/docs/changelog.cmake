# CHANGELOG.md keeps the Keep a Changelog form for the project's version: an Unreleased
# section first, then an entry for the version that CMake builds, with its date.
file(STRINGS ${changelog} headings REGEX "^## ")
list(GET headings 0 first)
if(NOT first STREQUAL "## [Unreleased]")
  message(FATAL_ERROR "CHANGELOG.md begins with '${first}', not with the Unreleased section")
endif()
string(REPLACE "." "\\." version_pattern "${version}")
list(FILTER headings INCLUDE REGEX "^## \\[${version_pattern}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
if(NOT headings)
  message(FATAL_ERROR "CHANGELOG.md has no dated entry '## [${version}] - YYYY-MM-DD'")
endif()
