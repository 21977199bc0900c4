# Writes the site's service worker: SOURCE with the list of FILES (paths relative to
# SITE_DIR, separated by "|") and a version made from their names and content.
#     cmake -DSOURCE=... -DOUTPUT=... -DSITE_DIR=... -DFILES=a|b|... -P service_worker.cmake
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(digests "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 "${SITE_DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND names "\"${file}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
list(JOIN names ", " names)

file(READ "${SOURCE}" text)
set(placeholder [[const site = { version: "unbuilt", files: [] };]])
string(FIND "${text}" "${placeholder}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} lacks the line to fill in: ${placeholder}")
endif()
string(REPLACE "${placeholder}" "const site = { version: \"${version}\", files: [${names}] };" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
