# Fails when a file includes a header of a layer above its own: engine/ includes nothing of
# ours and no Qt; controls/, pages/ and media/ include nothing of app/.
set(rules
  "engine|#include +[<\"](app|pages|controls|media|cli|Q[A-Za-z]+)[/>\"]"
  "controls|#include +\"(app|pages|media|cli)/"
  "pages|#include +\"(app|media|cli)/"
  "media|#include +\"(app|pages|cli)/")
set(failed "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 pattern_parts)
  string(JOIN "|" pattern ${pattern_parts})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "${pattern}")
    if(hits)
      string(APPEND failed "${f}: ${hits}\n")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "Includes against the layers:\n${failed}")
endif()
