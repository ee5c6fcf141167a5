# Installs the build into a fresh PREFIX and checks that every part of an installed game is
# where a Linux desktop looks for it.
#   cmake -DBUILD_DIR=DIR -DPREFIX=DIR -DBINDIR=bin -DCONTENTDIR=share/panselhill -DAPP_ID=ID -P Install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()

set(problems "")
foreach(program panselhill panselhill-headless)
  if(NOT EXISTS ${PREFIX}/${BINDIR}/${program} OR IS_DIRECTORY ${PREFIX}/${BINDIR}/${program})
    string(APPEND problems "${BINDIR}/${program} is missing\n")
  endif()
endforeach()
foreach(file
    ${CONTENTDIR}/buildlist.json
    ${CONTENTDIR}/game.json
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man6/panselhill.6.gz
    share/man/man6/panselhill-headless.6.gz)
  if(NOT EXISTS ${PREFIX}/${file})
    string(APPEND problems "${file} is missing\n")
  endif()
endforeach()

# Each picture of the icon is as large as the folder it is in says (a PNG's width and height
# are the 4-byte numbers at offsets 16 and 20).
foreach(size 16 22 24 32 48 64 128 256 512)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    string(APPEND problems "the ${size} px icon is missing\n")
    continue()
  endif()
  file(READ ${icon} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    string(APPEND problems "the ${size} px icon is not a ${size}x${size} PNG (${width}x${height})\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "the installed game in ${PREFIX}:\n${problems}")
endif()
