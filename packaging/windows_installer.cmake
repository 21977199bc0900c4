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
# A 64-bit installer for the 64-bit programs, with Unicode texts; FileFunc for the size
# of the installed folder. The installer carries a version resource as the programs do
# (windows_resources.cmake), in U.S. English; the uninstaller it writes has the same.
set(version_keys "")
foreach(key_value IN ITEMS
    "ProductName=Console exercises"
    "CompanyName=${copyright_holder}"
    "LegalCopyright=${copyright}"
    "FileDescription=Console exercises setup"
    "FileVersion=${PROJECT_VERSION}"
    "ProductVersion=${PROJECT_VERSION}")
  string(REGEX MATCH "^([^=]*)=(.*)$" pair "${key_value}")
  string(APPEND version_keys "\nVIAddVersionKey /LANG=1033 \"${CMAKE_MATCH_1}\" \"${CMAKE_MATCH_2}\"")
endforeach()
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include \"FileFunc.nsh\"\nVIProductVersion ${PROJECT_VERSION}.0\nVIFileVersion ${PROJECT_VERSION}.0${version_keys}")

# The programs' icon for the installer, the uninstaller and the Add/Remove Programs entry
# (which shows the uninstaller's).
set(CPACK_NSIS_MUI_ICON ${console_icon})
set(CPACK_NSIS_MUI_UNIICON ${console_icon})
set(CPACK_NSIS_INSTALLED_ICON_NAME "Uninstall.exe")

# The Add/Remove Programs entry as Windows reads it: NoModify and NoRepair as numbers
# (CPack writes them as strings), the size in KiB, and a silent uninstall command. The
# uninstaller takes away the vendor's key as well once it holds nothing else.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Console exercises")
set(CPACK_VERBATIM_VARIABLES ON)
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"NoModify\" 1
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"NoRepair\" 1
  WriteRegStr SHCTX \"${uninstall_key}\" \"QuietUninstallString\" '\"$INSTDIR\\Uninstall.exe\" /S'
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  IntFmt $0 \"0x%08X\" $0
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"EstimatedSize\" \"$0\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
