# Places the shipped data beside the program: maps are refreshed on every build, while a
# player's settings and best score, once there, are never overwritten.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
    if(f MATCHES "^System/Maps/")
        configure_file(${SRC}/${f} ${DST}/${f} COPYONLY)
    elseif(NOT EXISTS ${DST}/${f})
        configure_file(${SRC}/${f} ${DST}/${f} COPYONLY)
    endif()
endforeach()
