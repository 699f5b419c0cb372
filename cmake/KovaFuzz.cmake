# kova_fuzz_target(<name> SOURCES ... [LIBS ...] CORPUS <folder> [<more folders>...] [MAX_LEN <bytes>])
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput, the CORPUS folders hold its committed
# seeds (new inputs a campaign finds are merged into the first; the others, such as the shared
# damaged media files, are read only). MAX_LEN is the largest input libFuzzer makes (its own
# default follows the largest seed). In the host tree with KOVA_FUZZ it is a libFuzzer program
# (every host target then carries ASan, UBSan and coverage, cmake/KovaBuild.cmake) and its CTest
# entry fuzzes for 30 seconds, adding what it finds to the build tree; otherwise, in every tree
# that builds tests, the plain main of tools/fuzz runs the empty input, the seeds and damaged copies
# of them: the smoke run of CI, natively and under Wine, where `long` is 32 bits. scripts/fuzz.sh finds the
# program, its corpora and its input limit through <build>/fuzz-targets/<name>.
function(kova_fuzz_target name)
  cmake_parse_arguments(F "" "MAX_LEN" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(NOT KOVA_TESTS)
    return()
  endif()
  set(corpora)
  foreach(folder ${F_CORPUS})
    get_filename_component(folder ${folder} ABSOLUTE)
    list(APPEND corpora ${folder})
  endforeach()
  list(GET corpora 0 corpus)
  set(readOnly ${corpora})
  list(REMOVE_AT readOnly 0)
  set(limit)
  if(F_MAX_LEN)
    set(limit -max_len=${F_MAX_LEN})
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(test_name ${name})
  if(KOVA_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-found)
    file(MAKE_DIRECTORY ${found})
    add_test(NAME ${name} COMMAND ${name} -max_total_time=30 -timeout=10 -rss_limit_mb=2048 ${limit} ${found} ${corpora})
  else()
    target_link_libraries(${name} PRIVATE kova_fuzz_corpus_run)
    if(KOVA_WINDOWS)
      # The same replay in a Windows tree: named apart from the host one, run under the Wine session.
      set(test_name ${name}.wine)
    endif()
    add_test(NAME ${test_name} COMMAND ${name} --runs 20000 --seconds 30 ${corpora})
    if(KOVA_WINDOWS)
      # One program at a time in the session, as every Windows test (cmake/KovaBuild.cmake).
      set_tests_properties(${test_name} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT KOVA_UNATTENDED=1
                                                   RESOURCE_LOCK kova_windows_session)
    endif()
  endif()
  set_tests_properties(${test_name} PROPERTIES TIMEOUT 120)
  string(REPLACE ";" " " readOnlyLine "${readOnly}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name}
       CONTENT "$<TARGET_FILE:${name}>\n${corpus}\n${readOnlyLine}\n${limit}\n")
endfunction()
