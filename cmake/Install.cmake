# `cmake --install` lays out a tree that runs wherever it is put:
#   bin/hollow-shift                      the game (build/bin/game under its installed name)
#   share/hollow-shift/content/           what it plays (found from bin/ as ../share/...)
#   share/applications, share/metainfo    the menu entry and the software centre's page
#   share/icons/hicolor/<size>/apps       the icon, drawn from the game's own scenes
#   share/man/man6/hollow-shift.6.gz      the manual, made from --help
# The paths below bin/ are fixed rather than taken from GNUInstallDirs: the game looks for its
# content at exactly ../share/hollow-shift/content.
set(PF_APP_ID io.hollowshift.HollowShift)
set(PF_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# A crash report's backtrace names functions from the dynamic symbol table: the game exports
# its own symbols there.
set_target_properties(game_exe PROPERTIES ENABLE_EXPORTS ON)

install(PROGRAMS $<TARGET_FILE:game_exe> DESTINATION bin RENAME hollow-shift)
# install(PROGRAMS) is never stripped by `--strip` or CPack; the game is, by hand. The symbols
# a crash report names live in the dynamic table (ENABLE_EXPORTS), which stripping keeps.
install(CODE "set(pf_strip \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP AND pf_strip)
    execute_process(COMMAND ${pf_strip} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/hollow-shift"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/hollow-shift/content)
install(FILES ${PF_PACKAGING}/${PF_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PF_PACKAGING}/${PF_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PF_PACKAGING}/icons/${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${PF_APP_ID}.png)
endforeach()

# The manual page, from --help and --version of the game run under its installed name.
find_program(PF_HELP2MAN help2man)
if(NOT PF_HELP2MAN)
  message(FATAL_ERROR "help2man not found: install Debian's help2man (scripts/setup.sh does); "
                      "the manual page is made with it")
endif()
set(pf_man ${CMAKE_BINARY_DIR}/man)
add_custom_command(OUTPUT ${pf_man}/hollow-shift.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pf_man}
  COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:game_exe> ${pf_man}/hollow-shift
  COMMAND ${PF_HELP2MAN} --no-info --section 6 --name "a short first-person horror story game"
          --include ${PF_PACKAGING}/hollow-shift.h2m --output ${pf_man}/hollow-shift.6
          ${pf_man}/hollow-shift
  COMMAND gzip -9nf ${pf_man}/hollow-shift.6
  DEPENDS game_exe ${PF_PACKAGING}/hollow-shift.h2m
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(game_manual ALL DEPENDS ${pf_man}/hollow-shift.6.gz)
install(FILES ${pf_man}/hollow-shift.6.gz DESTINATION share/man/man6)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
