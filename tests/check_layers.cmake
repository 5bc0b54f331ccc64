# Fails when a file includes across the layers the wrong way. Includes go one way:
# app and tools -> scenes -> Scripts -> engine; inside the engine, the platform layer is the
# bottom and includes no other part of it, and the game never reaches into a host
# (engine/backends): it registers what a host needs with the engine's core.
#   cmake -DROOT=<source folder> -P tests/check_layers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: give -DROOT=<source folder>")
endif()
# folder @ includes it must not make (regex on the quoted path) @ except these (- for none)
cmake_policy(SET CMP0007 NEW)
set(rules
  "engine @ ^(Scripts|scenes|tools|app)/ @ -"
  "engine/platform @ ^engine/ @ ^engine/platform/"
  "Scripts @ ^(engine/backends|scenes|tools|app)/ @ -"
  "scenes @ ^(engine/backends|tools|app)/ @ -")
set(bad "")
foreach(rule ${rules})
  string(REPLACE " @ " ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 banned)
  list(GET parts 2 allowed)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
      if(inc MATCHES "${banned}" AND (allowed STREQUAL "-" OR NOT inc MATCHES "${allowed}"))
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        string(APPEND bad "  ${rel} includes ${inc} (${folder}/ must not include ${banned})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "includes across the layers the wrong way:\n${bad}")
endif()
