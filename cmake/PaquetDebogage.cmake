# CPack, once the packages are built: makes the debug symbols package (.ddeb) as Debian's own.
# CPack lists its files in md5sums under their absolute staging paths, which change with the
# packing folder, leaves the .debug files executable and gives it no documents folder. Here the
# md5sums are made relative, the files 0644, the documents folder a link to the program's (the
# package depends on it, and names it as its source, as Debian's do), the time stamps those of the
# package; then it is packed again.
foreach(paquet IN LISTS CPACK_PACKAGE_FILES)
  if(NOT paquet MATCHES "\\.ddeb$")
    continue()
  endif()
  set(dossier "${paquet}.contenu")
  file(REMOVE_RECURSE "${dossier}")
  execute_process(COMMAND "${CPACK_PLEXA_DPKG_DEB}" --raw-extract "${paquet}" "${dossier}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${dossier}/DEBIAN/md5sums" sommes)
  string(REGEX REPLACE "(^|\n)([0-9a-f]+  )[^\n]*/(usr/lib/debug/)" "\\1\\2\\3" sommes "${sommes}")
  file(WRITE "${dossier}/DEBIAN/md5sums" "${sommes}")
  file(READ "${dossier}/DEBIAN/control" controle)
  string(REPLACE "\nVersion:" "\nSource: ${CPACK_PACKAGE_NAME}\nVersion:" controle "${controle}")
  file(WRITE "${dossier}/DEBIAN/control" "${controle}")
  file(GLOB_RECURSE symboles "${dossier}/usr/lib/debug/*.debug")
  file(CHMOD ${symboles} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(MAKE_DIRECTORY "${dossier}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${dossier}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  execute_process(COMMAND find "${dossier}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${CPACK_PLEXA_DPKG_DEB}" --root-owner-group -Zgzip --build "${dossier}" "${paquet}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${dossier}")
endforeach()
