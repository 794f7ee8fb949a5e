# Read by cpack before it packs: refuses a build whose program would not find
# its files where the package puts them.
if(NOT CPACK_HORAVELD_DATADIR STREQUAL CPACK_HORAVELD_PACKAGED_DATADIR)
  message(FATAL_ERROR "This build looks for its data in ${CPACK_HORAVELD_DATADIR}, the package puts it "
                      "in ${CPACK_HORAVELD_PACKAGED_DATADIR}: configure with "
                      "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()
if(CPACK_HORAVELD_SANITIZE)
  message(FATAL_ERROR "This build has the sanitizers: package a build with -DHORAVELD_SANITIZE=OFF")
endif()
