# Where an install puts things: GNU's folders, and the game's content in a folder of its own.
# The executables find the content relative to their own folder, so an install can be moved
# and the same build serves every prefix. The Debian package puts the game where Debian keeps
# games (bin -> games, the content under share/games; see the "package" preset).
include(GNUInstallDirs)
set(PANSELHILL_INSTALL_CONTENTDIR ${CMAKE_INSTALL_DATADIR}/panselhill CACHE STRING
  "The game's content in an install, relative to the prefix")
cmake_path(ABSOLUTE_PATH PANSELHILL_INSTALL_CONTENTDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE
  OUTPUT_VARIABLE PANSELHILL_INSTALL_FULL_CONTENTDIR)
file(RELATIVE_PATH PANSELHILL_CONTENT_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${PANSELHILL_INSTALL_FULL_CONTENTDIR})

# The build tree gets the same layout beside its programs (build/<preset>/app, tests, bench):
# a link to the source tree's content, so a build runs from anywhere without options and an
# edited scene needs no build.
cmake_path(ABSOLUTE_PATH PANSELHILL_CONTENT_FROM_BINDIR BASE_DIRECTORY ${CMAKE_BINARY_DIR}/app NORMALIZE
  OUTPUT_VARIABLE build_tree_content)
cmake_path(GET build_tree_content PARENT_PATH build_tree_content_parent)
file(MAKE_DIRECTORY ${build_tree_content_parent})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${build_tree_content} SYMBOLIC)
