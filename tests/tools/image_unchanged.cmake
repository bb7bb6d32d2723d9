# Runs every command that leaves the image as it was on a fresh copy of an
# image and checks that the copy's tree is the same byte for byte after each;
# then checks that a writing command does change it, so the check can fail.
#   cmake -DTOOL=<quorvantis> -DSOURCE=<image> -DIMAGE=<copy> -P image_unchanged.cmake
cmake_minimum_required(VERSION 3.20)

function(snapshot out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${IMAGE} ${IMAGE}/*)
  list(SORT entries)
  set(text "")
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${IMAGE}/${entry})
      file(READ_SYMLINK ${IMAGE}/${entry} target)
      string(APPEND text "l ${entry} -> ${target}\n")
    elseif(IS_DIRECTORY ${IMAGE}/${entry})
      string(APPEND text "d ${entry}\n")
    else()
      file(SHA256 ${IMAGE}/${entry} hash)
      string(APPEND text "f ${entry} ${hash}\n")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${IMAGE})
file(COPY ${SOURCE}/ DESTINATION ${IMAGE})
snapshot(before)

# The image given by --root, and by QUORVANTIS_ROOT (as a user with it set
# would run), for each command line.
set(read_only
  "inspect|audio_param.bin"
  "inspect|--json|audio_param.bin"
  "identity"
  "identity|--json"
  "check" "check|--json|--strict"
  "variants|--board|1234,8563|--locale|fr-FR,en-GB|audio_param.bin"
  "variants|--json|--vendor|qz/spcseas"
  "report|--locale|fr-FR,en-GB|-o|${IMAGE}-report.html"
  "variants|--all-files|--explain|--locale|fr-FR"
  "diff|${IMAGE}|${SOURCE}|--locale|fr-FR,en-GB"
  "diff|${SOURCE}|${IMAGE}|--json"
  "xml-path|audio_policy.xml"
  "prop|get|persist.sys.locale"
  "oem|read|18|4"
  "calib|read|spk"
  "calib|dump"
  "help" "help|inspect" "help|oem" "inspect|--help" "--help" "-h" "--version"
  "frobnicate" "inspect|--frob" "variants|--board|256")
foreach(args IN LISTS read_only)
  string(REPLACE "|" ";" argv "${args}")
  foreach(how IN ITEMS option environment)
    if(how STREQUAL option)
      set(command ${CMAKE_COMMAND} -E env QUORVANTIS_ROOT= ${TOOL} --root ${IMAGE} ${argv})
    else()
      set(command ${CMAKE_COMMAND} -E env QUORVANTIS_ROOT=${IMAGE} ${TOOL} ${argv})
    endif()
    execute_process(COMMAND ${command} OUTPUT_QUIET ERROR_QUIET)
    snapshot(after)
    if(NOT after STREQUAL before)
      message(FATAL_ERROR "quorvantis ${args} (image by ${how}) changed the image:\nbefore:\n${before}\nafter:\n${after}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QUORVANTIS_ROOT= ${TOOL} --root ${IMAGE} prop set a.b c)
snapshot(after)
if(after STREQUAL before)
  message(FATAL_ERROR "prop set left the image unchanged: the check cannot see a change")
endif()
file(REMOVE_RECURSE ${IMAGE})
