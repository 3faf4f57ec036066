# CTest: builds the Debian package, then checks its dependencies and runs lintian on it.
#   cmake -DCONSTRUCTION=<build dir> -DPREFIXE=<scratch dir> -DCPACK=<cpack> -DLINTIAN=<lintian> -P TestPaquet.cmake
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE "${PREFIXE}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${PREFIXE}" --config "${CONSTRUCTION}/CPackConfig.cmake"
                RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
file(GLOB paquet "${PREFIXE}/*.deb")
if(r OR NOT paquet)
  message(FATAL_ERROR "cpack a échoué :\n${sortie}")
endif()

execute_process(COMMAND dpkg-deb --field "${paquet}" Depends OUTPUT_VARIABLE dependances)
message(STATUS "Depends: ${dependances}")
foreach(d libqt6core6 libqt6gui6 libqt6widgets6 libzip4 libexpat1 qt6-qpa-plugins)
  if(NOT dependances MATCHES "(^|[ ,])${d}[ ,(\n]")
    message(FATAL_ERROR "dépendance absente : ${d}")
  endif()
endforeach()

# lintian says so when run as root; its verdict is the exit status.
execute_process(COMMAND "${LINTIAN}" --fail-on error "${paquet}" RESULT_VARIABLE r
                OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
message(STATUS "lintian :\n${sortie}")
if(r)
  message(FATAL_ERROR "lintian a trouvé des erreurs :\n${sortie}${erreurs}")
endif()
file(REMOVE_RECURSE "${PREFIXE}")
