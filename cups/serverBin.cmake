# Lays out a server-bin folder in which CUPS's tools find this build's filter among the
# system's: links to every entry of the system's server-bin (backends, helpers, the
# system's filters one by one) and, in filter/, a link to each built filter, which finds
# the module beside its own file. cupsfilter with CUPS_SERVERBIN set to it then runs the
# PPD's whole chain, a PDF's included, without an install. Run by the build:
#   cmake -DSYSTEM=DIR -DFOLDER=DIR "-DFILTERS=FILE;FILE" -P serverBin.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/filter)
file(GLOB entries RELATIVE ${SYSTEM} ${SYSTEM}/*)
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "filter")
    file(CREATE_LINK ${SYSTEM}/${entry} ${FOLDER}/${entry} SYMBOLIC)
  endif()
endforeach()
file(GLOB filters RELATIVE ${SYSTEM}/filter ${SYSTEM}/filter/*)
foreach(filter IN LISTS filters)
  file(CREATE_LINK ${SYSTEM}/filter/${filter} ${FOLDER}/filter/${filter} SYMBOLIC)
endforeach()
foreach(filter IN LISTS FILTERS)
  get_filename_component(name ${filter} NAME)
  file(REMOVE ${FOLDER}/filter/${name})
  file(CREATE_LINK ${filter} ${FOLDER}/filter/${name} SYMBOLIC)
endforeach()
