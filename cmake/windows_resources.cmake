# The resources of the Windows programs: one icon, drawn in
# packaging/windows/console-exercises.svg and turned into an .ico at build time
# (rsvg-convert, icotool), and a version resource for each .exe with its file and product
# version, a description and the copyright. The installer and its Start menu entries use
# the same icon.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(console_icon_source ${PROJECT_SOURCE_DIR}/packaging/windows/console-exercises.svg)
set(console_icon ${PROJECT_BINARY_DIR}/console-exercises.ico)
set(icon_pngs "")
set(icon_commands "")
foreach(size IN ITEMS 16 32 48 256)
  set(png ${PROJECT_BINARY_DIR}/icon/console-exercises-${size}.png)
  list(APPEND icon_commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${console_icon_source})
  list(APPEND icon_pngs ${png})
endforeach()
# Every size stored as PNG, which Windows reads since Vista: a fraction of the bitmaps'
# size in each .exe.
list(TRANSFORM icon_pngs PREPEND "--raw=")
add_custom_command(OUTPUT ${console_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
  ${icon_commands}
  COMMAND ${ICOTOOL} -c -o ${console_icon} ${icon_pngs}
  DEPENDS ${console_icon_source}
  VERBATIM)
add_custom_target(console_icon DEPENDS ${console_icon})

# The copyright line of the licence, and its holder as the company.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright \\(c\\) [0-9]+ " "" copyright_holder "${copyright}")

# The English line of an exercise in the site's list of programs.
function(console_exercise_description name out)
  file(READ ${PROJECT_SOURCE_DIR}/web/site/programs.json programs)
  string(JSON count LENGTH "${programs}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON entry GET "${programs}" ${i} name)
    if(entry STREQUAL name)
      string(JSON description GET "${programs}" ${i} en)
      set(${out} "${description}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web/site/programs.json has no line for ${name}")
endfunction()

# Gives target its version resource and the icon; description is what Explorer shows as
# the file's description.
function(console_windows_resources target description)
  # The name of the file, which a target may set apart from its own (console_real6).
  get_target_property(file_name ${target} OUTPUT_NAME)
  if(NOT file_name)
    set(file_name ${target})
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${console_icon})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} console_icon)
endfunction()
