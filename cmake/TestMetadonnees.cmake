# CTest: validates the AppStream metadata, pedantic hints included, without the network.
# Each screenshot it names in the repository's raw files is in the sources.
#   cmake -DAPPSTREAMCLI=<appstreamcli> -DFICHIER=<metainfo.xml> -DSOURCES=<source dir>
#         -DURL_FICHIERS=<raw files address> -P TestMetadonnees.cmake
# One pedantic hint is kept: the ID is the reverse-DNS name of the desktop entry, whose last part
# is in CamelCase as desktop entry names are (fr.orvik.PlexaExport.desktop).
cmake_minimum_required(VERSION 3.21)

execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic --strict "${FICHIER}"
                RESULT_VARIABLE r OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
string(REGEX REPLACE "(^|\n)P: [^\n]*: cid-contains-uppercase-letter [^\n]*" "" reste "${sortie}")
if(r OR reste MATCHES "(^|\n)[A-Z]: ")
  message(FATAL_ERROR "appstreamcli validate (code ${r}) :\n${sortie}")
endif()

file(READ "${FICHIER}" contenu)
string(REGEX MATCHALL "<image>[^<]*</image>" images "${contenu}")
if(NOT images)
  message(FATAL_ERROR "aucune capture d'écran dans ${FICHIER}")
endif()
foreach(image IN LISTS images)
  string(REGEX REPLACE "^<image>|</image>$" "" url "${image}")
  string(FIND "${url}" "${URL_FICHIERS}/" debut)
  if(NOT debut EQUAL 0)
    message(FATAL_ERROR "capture hors du dépôt : ${url}")
  endif()
  string(LENGTH "${URL_FICHIERS}/" n)
  string(SUBSTRING "${url}" ${n} -1 chemin)
  if(NOT EXISTS "${SOURCES}/${chemin}")
    message(FATAL_ERROR "capture absente des sources : ${chemin}")
  endif()
endforeach()
