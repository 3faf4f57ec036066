# cmake -DFICHIERS="a;b" -DDESTINATION=dir -P CopierSiAbsent.cmake
# Copies each file into DESTINATION unless a file of that name is already there:
# the copy there may have been edited by the user.
foreach(fichier IN LISTS FICHIERS)
  get_filename_component(nom "${fichier}" NAME)
  if(NOT EXISTS "${DESTINATION}/${nom}")
    file(COPY "${fichier}" DESTINATION "${DESTINATION}")
  endif()
endforeach()
