# The Windows installer (CPack's NSIS generator, with Debian's nsis): the programs in a
# folder under Program Files and a folder of the Start menu with one entry for each of
# them. An entry starts its program in a console window of its own, which the program's
# closing pause keeps open until Enter; the READMEs and the uninstaller are there too.
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Console exercises")
set(CPACK_NSIS_PACKAGE_NAME "Console exercises")
set(CPACK_NSIS_DISPLAY_NAME "Console exercises")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)

# One Start menu entry for each program, named as the program.
get_property(programs GLOBAL PROPERTY exercise_programs)
set(CPACK_PACKAGE_EXECUTABLES "")
foreach(program IN LISTS programs)
  list(APPEND CPACK_PACKAGE_EXECUTABLES ${program} ${program})
endforeach()
set(CPACK_NSIS_MENU_LINKS
  "README.md" "README (English)"
  "README.ru.md" "README (по-русски)")
# A 64-bit installer for the 64-bit programs, with Unicode texts.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
