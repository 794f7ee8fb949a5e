# Extracts the translatable texts of the program into the catalogs' template:
# cmake -DSOURCE_DIR=<tree> -DOUT=<file.pot> -DXGETTEXT=<xgettext> -DVERSION=<x.y> -P ExtractMessages.cmake
# The program's texts all live in the resource tables, marked with N_, NC_ or
# NP_; the desktop entry and the software centres' description follow.
# The platform marks the few texts of its own (a message box's buttons) the same way.
file(GLOB sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/resources/*.cpp)
file(GLOB_RECURSE platform RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/platform/*.cpp)
list(SORT sources)
list(SORT platform)
# The desktop's keywords stay: each kind of file has its own.
execute_process(
  COMMAND ${XGETTEXT} --keyword=N_ --keyword=NC_:1c,2 --keyword=NP_:1,2 --add-comments=TRANSLATORS:
          --add-location=file --from-code=UTF-8 --package-name=Horaveld --package-version=${VERSION}
          "--copyright-holder=the Horaveld developers" --msgid-bugs-address=https://horaveld.org/
          --output=${OUT} ${sources} ${platform} resources/horaveld.desktop.in resources/org.horaveld.Horaveld.metainfo.xml.in
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${errors}")
endif()
file(READ ${OUT} pot)
string(REPLACE "# SOME DESCRIPTIVE TITLE." "# The texts of Horaveld, a world clock." pot "${pot}")
file(WRITE ${OUT} "${pot}")
