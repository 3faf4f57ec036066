# CTest: the data files copied beside the executables never replace an edited copy.
#   cmake -DSOURCE=<DISCCO.XML> -DPREFIXE=<scratch dir> -DSCRIPT=<CopierSiAbsent.cmake> -P TestCopieDonnees.cmake
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE "${PREFIXE}")
file(MAKE_DIRECTORY "${PREFIXE}")
function(copier)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DFICHIERS=${SOURCE}" "-DDESTINATION=${PREFIXE}" -P "${SCRIPT}"
                  RESULT_VARIABLE r)
  if(r)
    message(FATAL_ERROR "la copie a échoué")
  endif()
endfunction()

copier()
file(READ "${SOURCE}" attendu)
file(READ "${PREFIXE}/DISCCO.XML" lu)
if(NOT lu STREQUAL attendu)
  message(FATAL_ERROR "la table n'a pas été copiée")
endif()
file(WRITE "${PREFIXE}/DISCCO.XML" "modifiée")
copier()
file(READ "${PREFIXE}/DISCCO.XML" lu)
if(NOT lu STREQUAL "modifiée")
  message(FATAL_ERROR "la copie modifiée a été remplacée")
endif()
file(REMOVE_RECURSE "${PREFIXE}")
