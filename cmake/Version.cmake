# The game's version: the project's version and, when built from git, the commit it was built
# from. The source is rewritten on every build, but only touched when the commit changes, so a
# new commit relinks the game and nothing else.
set(PF_VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/Version.cpp)
add_custom_target(game_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${PF_VERSION_SOURCE}
          -DPROJECT_VERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/WriteVersion.cmake
  BYPRODUCTS ${PF_VERSION_SOURCE}
  COMMENT "Noting the game's version"
  VERBATIM)
target_sources(game_exe PRIVATE ${PF_VERSION_SOURCE})
add_dependencies(game_exe game_version)
