# The catalogs' checks, run by the tests:
#   -DCHECK=template: po/horaveld.pot is what extraction gives now (but for
#     its date), so that no new text is left out of the translations;
#   -DCHECK=catalog -DLANG=<ll>: the language's catalog, merged with the
#     template as a translator would get it, has every text translated, none
#     fuzzy, and formats that agree with the English (msgfmt --check).
# Also takes -DSOURCE_DIR, -DWORK_DIR and the tools' paths.
function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

function(without_date file out)
  file(STRINGS ${file} lines ENCODING UTF-8)
  list(FILTER lines EXCLUDE REGEX "^\"POT-Creation-Date: ")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})
if(CHECK STREQUAL "template")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DXGETTEXT=${XGETTEXT} -DVERSION=${VERSION}
                          -DOUT=${WORK_DIR}/horaveld.pot -P ${SOURCE_DIR}/cmake/ExtractMessages.cmake
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    fail("extraction failed")
  endif()
  without_date(${SOURCE_DIR}/po/horaveld.pot committed)
  without_date(${WORK_DIR}/horaveld.pot extracted)
  if(NOT committed STREQUAL extracted)
    execute_process(COMMAND diff -u ${SOURCE_DIR}/po/horaveld.pot ${WORK_DIR}/horaveld.pot)
    fail("po/horaveld.pot is not what the sources give: build the target 'pot' and commit it")
  endif()
elseif(CHECK STREQUAL "catalog")
  set(merged ${WORK_DIR}/${LANG}.po)
  execute_process(COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching -o ${merged} ${SOURCE_DIR}/po/${LANG}.po
                          ${SOURCE_DIR}/po/horaveld.pot
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    fail("msgmerge failed on po/${LANG}.po")
  endif()
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${merged}
                  RESULT_VARIABLE result ERROR_VARIABLE statistics)
  message("${statistics}")
  if(NOT result EQUAL 0)
    fail("msgfmt --check refuses po/${LANG}.po")
  endif()
  if(statistics MATCHES "fuzzy|untranslated")
    fail("po/${LANG}.po is not complete")
  endif()
  # Only the template's texts: an entry the template lost is an obsolete one.
  file(STRINGS ${merged} obsolete REGEX "^#~ msgid")
  if(obsolete)
    fail("po/${LANG}.po holds texts the program no longer has: build the target 'update-po'")
  endif()
else()
  fail("CHECK must be template or catalog")
endif()
