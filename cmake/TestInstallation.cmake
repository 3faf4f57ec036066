# CTest: installs the build into a temporary prefix, then runs the installed
# command-line tool there as a first-time user would.
#   cmake -DCONSTRUCTION=<build dir> -DCONFIG=<config> -DPREFIXE=<scratch dir> -DEXEMPLES=<samples dir>
#         -P TestInstallation.cmake
cmake_minimum_required(VERSION 3.21)

function(echec message)
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIXE}")
set(racine "${PREFIXE}/usr")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${CONSTRUCTION}" --prefix "${racine}" --config "${CONFIG}"
                RESULT_VARIABLE r OUTPUT_QUIET ERROR_VARIABLE e)
if(r)
  echec("cmake --install a échoué : ${e}")
endif()

set(attendus bin/plexa-export bin/plexa-export-cli share/plexa-export/DISCCO.XML)
if(UNIX)
  list(APPEND attendus
    share/applications/fr.orvik.PlexaExport.desktop share/metainfo/fr.orvik.PlexaExport.metainfo.xml
    share/icons/hicolor/16x16/apps/plexa-export.png share/icons/hicolor/256x256/apps/plexa-export.png
    share/man/man1/plexa-export-cli.1.gz share/doc/plexa-export/copyright)
endif()
foreach(f IN LISTS attendus)
  if(NOT EXISTS "${racine}/${f}")
    echec("absent de l'installation : ${f}")
  endif()
endforeach()
if(NOT UNIX)
  set(suffixe .exe)
endif()

# A user whose configuration folder is still empty.
set(ENV{XDG_CONFIG_HOME} "${PREFIXE}/config")
file(GLOB_RECURSE avant LIST_DIRECTORIES true "${racine}/*")
execute_process(
  COMMAND "${racine}/bin/plexa-export-cli${suffixe}" --staff "${EXEMPLES}/sts_emp_0990001X_2026.xml"
          --students "${EXEMPLES}/ExportXML_ElevesSansAdresses.zip" --export "Professeurs=${PREFIXE}/profs.csv" --tree
  RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs)
if(NOT r EQUAL 0)
  echec("l'outil installé a rendu ${r} :\n${erreurs}")
endif()
if(erreurs MATCHES "introuvable")
  echec("l'outil installé n'a pas trouvé la table installée :\n${erreurs}")
endif()
if(NOT sortie MATCHES "\n  Professeurs\n" OR NOT sortie MATCHES "\n  Eleves\n")
  echec("arbre inattendu :\n${sortie}")
endif()
if(NOT EXISTS "${PREFIXE}/profs.csv")
  echec("l'export n'a pas été écrit")
endif()
# Read only: neither the installation nor the user's folder gained anything.
file(GLOB_RECURSE apres LIST_DIRECTORIES true "${racine}/*")
if(NOT avant STREQUAL apres OR EXISTS "${PREFIXE}/config")
  echec("l'outil a écrit dans l'installation ou le dossier de l'utilisateur")
endif()
file(REMOVE_RECURSE "${PREFIXE}")
