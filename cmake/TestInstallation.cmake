# CTest: installs the build into a temporary prefix, then runs the installed
# command-line tool there as a first-time user would.
#   cmake -DCONSTRUCTION=<build dir> -DCONFIG=<config> -DPREFIXE=<scratch dir> -DEXEMPLES=<samples dir>
#         [-DUPDATE_MIME_DATABASE=<path> -DUPDATE_DESKTOP_DATABASE=<path> -DGIO=<path>
#         -DXDG_MIME=<path>] -P TestInstallation.cmake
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
    share/man/man1/plexa-export.1.gz share/man/man1/plexa-export-cli.1.gz
    share/man/fr/man1/plexa-export.1.gz share/man/fr/man1/plexa-export-cli.1.gz share/doc/plexa-export/copyright
    share/mime/packages/fr.orvik.PlexaExport.xml)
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

# File types, where the desktop tools are installed: the exports get the program, ordinary XML and
# ZIP files keep theirs. A private data and configuration folder stands for the user's.
# The indexes are those the package's triggers build.
if(UPDATE_MIME_DATABASE AND UPDATE_DESKTOP_DATABASE AND GIO AND XDG_MIME)
  execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${racine}/share/mime" RESULT_VARIABLE r ERROR_VARIABLE e)
  execute_process(COMMAND "${UPDATE_DESKTOP_DATABASE}" "${racine}/share/applications" RESULT_VARIABLE r2
                  ERROR_VARIABLE e2)
  if(r OR r2)
    echec("update-mime-database ou update-desktop-database a échoué : ${e}${e2}")
  endif()
  set(ENV{XDG_DATA_DIRS} "${racine}/share:/usr/share")
  set(ENV{XDG_DATA_HOME} "${PREFIXE}/donnees")
  set(ENV{XDG_CONFIG_HOME} "${PREFIXE}/config")
  set(ENV{XDG_CURRENT_DESKTOP} GNOME)
  # A menu entry whose program is not on the PATH is left out.
  set(ENV{PATH} "${racine}/bin:$ENV{PATH}")
  foreach(type application/zip application/xml text/xml
          application/x-sts-edt+xml application/x-bee-eleves+xml application/x-bee-eleves+zip)
    execute_process(COMMAND "${GIO}" mime ${type} OUTPUT_VARIABLE programmes ERROR_QUIET)
    string(FIND "${programmes}" "fr.orvik.PlexaExport.desktop" trouve)
    if(type MATCHES "^application/x-" AND trouve EQUAL -1)
      echec("${type} ne s'ouvre pas avec le programme :\n${programmes}")
    elseif(NOT type MATCHES "^application/x-" AND NOT trouve EQUAL -1)
      echec("${type} s'ouvre avec le programme :\n${programmes}")
    endif()
  endforeach()
  foreach(cas "sts_emp_0990001X_2026.xml=application/x-sts-edt+xml"
              "eleves/ElevesSansAdresses.xml=application/x-bee-eleves+xml"
              "ExportXML_ElevesSansAdresses.zip=application/x-bee-eleves+zip"
              "${racine}/share/plexa-export/DISCCO.XML=application/xml")
    string(REPLACE "=" ";" cas "${cas}")
    list(GET cas 0 fichier)
    list(GET cas 1 attendu)
    if(NOT IS_ABSOLUTE "${fichier}")
      set(fichier "${EXEMPLES}/${fichier}")
    endif()
    execute_process(COMMAND "${XDG_MIME}" query filetype "${fichier}" OUTPUT_VARIABLE type
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT type STREQUAL attendu)
      echec("type de ${fichier} : « ${type} », attendu « ${attendu} »")
    endif()
  endforeach()
  # By its content a ZIP archive is the students export only when its first entry is named as
  # its XML (Eleves*.xml, any letter case); an ordinary one, even with an Eleves folder, stays an
  # archive. (GLib decides on the content whenever it reads it: the export's name alone is not enough.)
  file(MAKE_DIRECTORY "${PREFIXE}/archives/Eleves")
  file(WRITE "${PREFIXE}/archives/Eleves/a.jpg" "photo")
  file(WRITE "${PREFIXE}/archives/elevesSansAdresses.XML" "<BEE_ELEVES/>")
  foreach(cas "ordinaire.zip:${racine}/share/plexa-export/DISCCO.XML=application/zip"
              "photos.zip:Eleves/a.jpg=application/zip"
              "renomme.zip:elevesSansAdresses.XML=application/x-bee-eleves+zip")
    string(REGEX MATCH "^([^:]+):([^=]+)=(.+)$" _ "${cas}")
    set(archive "${PREFIXE}/archives/${CMAKE_MATCH_1}")
    set(attendu "${CMAKE_MATCH_3}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${archive}" --format=zip "${CMAKE_MATCH_2}"
                    WORKING_DIRECTORY "${PREFIXE}/archives" RESULT_VARIABLE r)
    execute_process(COMMAND "${XDG_MIME}" query filetype "${archive}" OUTPUT_VARIABLE type
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(r OR NOT type STREQUAL attendu)
      echec("type de ${archive} : « ${type} », attendu « ${attendu} »")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${PREFIXE}")
