# Writes the desktop entry at install time, when the prefix is known (`cmake --install
# --prefix`, or /usr in the package): its command is the installed executable's full path, so
# the entry starts the game whether or not that folder (/usr/games, say) is on the PATH.
# Set by the install rule: TEMPLATE (the entry with @PANSELHILL_EXEC@ left in), ENTRY (the
# file to write), EXECUTABLE (relative to the prefix, or absolute).
if(IS_ABSOLUTE "${EXECUTABLE}")
  set(path "${EXECUTABLE}")
else()
  set(path "${CMAKE_INSTALL_PREFIX}/${EXECUTABLE}")
endif()
# The Exec key's quoting: a path of plain characters stands as it is; any other is put in
# double quotes with ", `, $ and \ escaped, and then every \ doubled, as the key's value is a
# string in which \\ stands for \.
if(path MATCHES "^[A-Za-z0-9/._+-]+$")
  set(PANSELHILL_EXEC "${path}")
else()
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${path}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(PANSELHILL_EXEC "\"${quoted}\"")
endif()
configure_file("${TEMPLATE}" "${ENTRY}" @ONLY)
