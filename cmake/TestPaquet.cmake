# CTest: builds the Debian package twice from this build and once from a second clone of the sources
# laid out otherwise (same bytes each time), then checks its dependencies, its version and runs
# lintian on it.
#   cmake -DCONSTRUCTION=<build dir> -DPREFIXE=<scratch dir> -DCPACK=<cpack> -DLINTIAN=<lintian> -DVERSION=<version>
#         -DSOURCES=<source dir> -DGENERATEUR=<generator> -DCONFIG=<config> -DCOMPILATEUR=<C++ compiler>
#         [-DLANCEUR=<compiler launcher>] [-DOPTIONS=<C++ flags>] -P TestPaquet.cmake
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE "${PREFIXE}")
# Packs the build CONSTRUCTION into DOSSIER; the paths of the .deb and of the debug symbols' .ddeb
# in the variables named by RESULTAT and RESULTAT_debogage.
function(empaqueter construction dossier resultat)
  execute_process(COMMAND "${CPACK}" -G DEB -B "${dossier}" --config "${construction}/CPackConfig.cmake"
                  RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  file(GLOB deb "${dossier}/*.deb")
  file(GLOB ddeb "${dossier}/*.ddeb")
  if(r OR NOT deb OR NOT ddeb)
    message(FATAL_ERROR "cpack a échoué :\n${sortie}")
  endif()
  set(${resultat} "${deb}" PARENT_SCOPE)
  set(${resultat}_debogage "${ddeb}" PARENT_SCOPE)
endfunction()
# The two packages of two packings hold the same bytes.
function(comparer a b message)
  foreach(suffixe "" _debogage)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${${a}${suffixe}}" "${${b}${suffixe}}" RESULT_VARIABLE r)
    if(r)
      message(FATAL_ERROR "${message} : ${${a}${suffixe}} ${${b}${suffixe}}")
    endif()
  endforeach()
endfunction()
empaqueter("${CONSTRUCTION}" "${PREFIXE}" paquet)

# Reproducible: packed again from the same build, the same bytes.
empaqueter("${CONSTRUCTION}" "${PREFIXE}/bis" bis)
comparer(paquet bis "deux paquets de la même construction diffèrent")

# And whenever and wherever it is built: the packaged programs alone, built from a second clone of the
# sources (its files dated the day they are checked out), with the build folder outside it and at
# another depth, give the same bytes. The clone is of what is being built: the commit, plus the
# changes of the working tree to its files. Clone and build stay, so that the next run only builds
# what changed.
find_program(GIT git REQUIRED)
set(clone "${CONSTRUCTION}-clone/sources")
set(ailleurs "${CONSTRUCTION}-clone/constructions/plexa")
function(git)
  execute_process(COMMAND "${GIT}" ${ARGN} RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  if(r)
    message(FATAL_ERROR "git ${ARGN} a échoué :\n${sortie}")
  endif()
endfunction()
if(NOT EXISTS "${clone}/.git")
  file(REMOVE_RECURSE "${CONSTRUCTION}-clone")
  git(init --quiet "${clone}")
endif()
git(-C "${clone}" fetch --quiet --no-tags "${SOURCES}" HEAD)
git(-C "${clone}" checkout --quiet --force --detach FETCH_HEAD)
git(-C "${clone}" clean --quiet --force -d)
execute_process(COMMAND "${GIT}" -C "${SOURCES}" diff --binary HEAD OUTPUT_FILE "${CONSTRUCTION}-clone/changements.diff"
                RESULT_VARIABLE r)
file(SIZE "${CONSTRUCTION}-clone/changements.diff" taille)
if(r)
  message(FATAL_ERROR "git diff a échoué dans ${SOURCES}")
elseif(taille GREATER 0)
  git(-C "${clone}" apply --whitespace=nowarn "${CONSTRUCTION}-clone/changements.diff")
endif()
set(configuration "${CMAKE_COMMAND}" -S "${clone}" -B "${ailleurs}" -G "${GENERATEUR}"
    "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DCMAKE_CXX_COMPILER=${COMPILATEUR}"
    "-DCMAKE_CXX_COMPILER_LAUNCHER=${LANCEUR}" "-DCMAKE_CXX_FLAGS=${OPTIONS}" -DPLEXA_TESTS=OFF)
execute_process(COMMAND ${configuration} RESULT_VARIABLE r OUTPUT_QUIET ERROR_QUIET)
if(r)
  # Left by a build of another kind (generator, compiler): started again from nothing.
  file(REMOVE_RECURSE "${ailleurs}")
  execute_process(COMMAND ${configuration} RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
endif()
if(NOT r)
  # As many jobs as processors: a bare --parallel lets make start them all at once.
  cmake_host_system_information(RESULT processeurs QUERY NUMBER_OF_LOGICAL_CORES)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${ailleurs}" --config "${CONFIG}" --parallel ${processeurs}
                  RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
endif()
if(r)
  message(FATAL_ERROR "la construction dans ${ailleurs} a échoué :\n${sortie}")
endif()
empaqueter("${ailleurs}" "${PREFIXE}/ailleurs" autre)
comparer(paquet autre "les paquets de deux clones diffèrent")

# The debug information, apart.
execute_process(COMMAND dpkg-deb --contents "${paquet_debogage}" OUTPUT_VARIABLE v)
if(NOT v MATCHES "/usr/lib/debug/\\.build-id/[0-9a-f]+/[0-9a-f]+\\.debug")
  message(FATAL_ERROR "paquet de débogage sans symboles :\n${v}")
endif()

execute_process(COMMAND dpkg-deb --field "${paquet}" Depends OUTPUT_VARIABLE dependances)
message(STATUS "Depends: ${dependances}")
foreach(d libqt6core6 libqt6gui6 libqt6widgets6 libzip4 libexpat1 qt6-qpa-plugins)
  if(NOT dependances MATCHES "(^|[ ,])${d}[ ,(\n]")
    message(FATAL_ERROR "dépendance absente : ${d}")
  endif()
endforeach()

# One version everywhere: the package, both programs, the metadata, the discipline table, the manual
# pages and the changelog.
execute_process(COMMAND dpkg-deb --field "${paquet}" Version OUTPUT_VARIABLE v OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT v STREQUAL VERSION)
  message(FATAL_ERROR "version du paquet : « ${v} », attendu « ${VERSION} »")
endif()
set(contenu "${PREFIXE}/contenu")
execute_process(COMMAND dpkg-deb -x "${paquet}" "${contenu}" RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "dpkg-deb -x a échoué")
endif()
string(REPLACE "." "\\." motif "${VERSION}")
execute_process(COMMAND "${contenu}/usr/bin/plexa-export-cli" --version OUTPUT_VARIABLE v)
if(NOT v STREQUAL "plexa-export-cli ${VERSION}\n")
  message(FATAL_ERROR "plexa-export-cli --version : « ${v} »")
endif()
# The window shows it in its title and About box: a UTF-16 literal of the program.
file(STRINGS "${contenu}/usr/bin/plexa-export" v ENCODING UTF-16LE REGEX "(^|[^0-9.])${motif}$")
if(NOT v)
  message(FATAL_ERROR "version absente de plexa-export")
endif()
file(READ "${contenu}/usr/share/metainfo/fr.orvik.PlexaExport.metainfo.xml" v)
if(NOT v MATCHES "<release version=\"${motif}\"")
  message(FATAL_ERROR "version absente des métadonnées")
endif()
# The default discipline table is a file the program writes: it names the version that wrote it.
file(READ "${contenu}/usr/share/plexa-export/DISCCO.XML" v)
if(NOT v MATCHES "<Version>${motif}</Version>")
  message(FATAL_ERROR "version absente de DISCCO.XML")
endif()
file(GLOB_RECURSE pages "${contenu}/usr/share/man/*.1.gz")
foreach(doc ${pages} "${contenu}/usr/share/doc/plexa-export/changelog.gz")
  execute_process(COMMAND gzip -dc "${doc}" OUTPUT_VARIABLE v)
  if(NOT v MATCHES "PLEXA Export ${motif}\"|^plexa-export \\(${motif}\\)")
    message(FATAL_ERROR "version absente de ${doc}")
  endif()
endforeach()

# lintian at its most demanding on both packages, experimental tags included: not one tag. A tag the package
# must keep would be overridden in it, with its reason (lintian then leaves it out).
# Its exit status only says whether it ran; it says so on standard error when run as root.
execute_process(COMMAND "${LINTIAN}" --pedantic --display-info --display-experimental --fail-on none "${paquet}"
                        "${paquet_debogage}"
                RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
string(REGEX MATCHALL "(^|\n)[EWIPXO]: [^\n]*" etiquettes "${sortie}")
if(r OR etiquettes)
  message(FATAL_ERROR "lintian --pedantic (code ${r}) :\n${sortie}${erreurs}")
endif()
file(REMOVE_RECURSE "${PREFIXE}")
