# kova_fuzz_target(<name> SOURCES ... [LIBS ...] CORPUS <folder>)
# A fuzz target of the host tree: SOURCES define LLVMFuzzerTestOneInput, CORPUS holds its committed
# seeds. With KOVA_FUZZ it is a libFuzzer program (every host target then carries ASan, UBSan and
# coverage, cmake/KovaBuild.cmake) and its CTest entry fuzzes for 30 seconds, adding what it finds
# to the build tree; without it the plain main of tools/fuzz runs the seeds and damaged copies of
# them, the smoke run of CI. scripts/fuzz.sh finds the program and its corpus through
# <build>/fuzz-targets/<name>.
function(kova_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT KOVA_HOST)
    return()
  endif()
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE)
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(KOVA_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}-found)
    file(MAKE_DIRECTORY ${found})
    add_test(NAME ${name} COMMAND ${name} -max_total_time=30 -timeout=10 -rss_limit_mb=2048 ${found} ${corpus})
  else()
    target_link_libraries(${name} PRIVATE kova_fuzz_corpus_run)
    add_test(NAME ${name} COMMAND ${name} --runs 20000 --seconds 30 ${corpus})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name} CONTENT "$<TARGET_FILE:${name}>\n${corpus}\n")
endfunction()
