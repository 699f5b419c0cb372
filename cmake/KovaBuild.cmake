# Build rules shared by every folder: which tree this is, compiler settings, third-party
# libraries, and the one-line helpers for tests and Windows modules.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
# The Windows trees build without debug information: nothing debugs them here, and it roughly
# halves the time a two-core CI machine spends compiling and linking them.
if(NOT CMAKE_BUILD_TYPE)
  if(WIN32)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
  else()
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
  endif()
endif()

# ccache for developers' repeated builds. A CI run starts with an empty cache, where ccache only
# adds its own preprocessing and hashing to every compile: it is off when CI is set.
find_program(KOVA_CCACHE ccache)
if(KOVA_CCACHE AND NOT DEFINED ENV{CI})
  # Sources compiled with a precompiled header are cached only when ccache may set aside the
  # header's macros and time stamps.
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${KOVA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# --- which tree -----------------------------------------------------------------------------
set(KOVA_HOST OFF)
set(KOVA_WINDOWS OFF)
set(KOVA_WIN32 OFF)
set(KOVA_WIN64 OFF)
if(WIN32)
  set(KOVA_WINDOWS ON)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(KOVA_WIN32 ON)
    set(KOVA_TREE win32)
  else()
    set(KOVA_WIN64 ON)
    set(KOVA_TREE win64)
  endif()
else()
  set(KOVA_HOST ON)
  set(KOVA_TREE host)
endif()
message(STATUS "Kova build tree: ${KOVA_TREE}")

# Every tree runs its tests: the host tree natively, win64 under wine64, and the shipped win32
# build under a 32-bit Wine session that scripts/test32.sh brings up (emulated, so slower: its
# time limits are scaled).
set(KOVA_TESTS ON)
enable_testing()
set(KOVA_TIMEOUT_SCALE 1)
if(KOVA_WIN32)
  set(KOVA_TIMEOUT_SCALE 4)
  # A scaled limit is capped: the slowest program takes about 300 s emulated, and a program that
  # hangs fails after this rather than holding the whole run for up to 40 minutes.
  set(KOVA_TIMEOUT_MOST 900)
  # Every win32 test program outside the CI subset (see kova_test).
  add_custom_target(kova_win32_tests)
endif()

option(KOVA_SANITIZE "Host tree: build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KOVA_FUZZ "Host tree: build libFuzzer targets (needs clang)" OFF)
option(KOVA_BENCH "Host tree: build the benchmark programs" ON)
option(KOVA_WERROR "Warnings in our own code fail the build (scripts/test.sh and CI set it)" OFF)

set(KOVA_DEPS_DIR "${CMAKE_SOURCE_DIR}/build/deps" CACHE PATH "Third-party libraries built by scripts/setup.sh")

# --- GoogleTest, built from Debian's sources for each target -------------------------------
if(KOVA_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  if(KOVA_WINDOWS)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)
endif()

# --- compiler settings for our own code (after GoogleTest, which keeps its own) --------------
# -Winvalid-pch: a precompiled header that a target's flags cannot use is reported, not skipped
# silently (cmake/KovaSpeed.cmake).
add_compile_options(-Wall -Wextra -ffp-contract=off -Winvalid-pch)
if(KOVA_WERROR)
  add_compile_options(-Werror)
endif()
if(KOVA_WIN32)
  # Same floating-point results as the 64-bit and host builds: SSE2, never the x87 stack.
  add_compile_options(-msse2 -mfpmath=sse)
endif()
if(KOVA_WINDOWS)
  add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0800 STRSAFE_NO_DEPRECATE NOMINMAX)
  # Every module and program carries its own run-time: nothing beyond the system DLLs ships.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
# A fuzzing tree is a sanitizing tree: every fault stops the run at once, and every host target
# carries libFuzzer's coverage so a reader's own code guides its fuzz target.
if(KOVA_HOST AND (KOVA_SANITIZE OR KOVA_FUZZ))
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KOVA_HOST AND KOVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KOVA_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# --- libpng and zlib as one target: kova_png ----------------------------------------------
add_library(kova_png INTERFACE)
if(KOVA_HOST)
  find_package(PNG REQUIRED)
  target_link_libraries(kova_png INTERFACE PNG::PNG)
else()
  set(_png_root ${KOVA_DEPS_DIR}/${KOVA_TREE})
  if(NOT EXISTS ${_png_root}/lib/libpng.a)
    message(FATAL_ERROR "libpng for ${KOVA_TREE} is missing at ${_png_root}: run scripts/setup.sh")
  endif()
  target_include_directories(kova_png SYSTEM INTERFACE ${_png_root}/include)
  target_link_libraries(kova_png INTERFACE ${_png_root}/lib/libpng.a /usr/${KOVA_TRIPLE}/lib/libz.a)
endif()

# --- Wine test session ----------------------------------------------------------------------
# One Wine prefix, Xvfb display and set of per-user folders per test run, inside the build tree.
set(KOVA_WINE_STATE ${CMAKE_BINARY_DIR}/wine-session)
set(KOVA_WINE_TOOLS ${CMAKE_SOURCE_DIR}/tools/wine)
if(KOVA_WINDOWS)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KOVA_WINE_TOOLS}/wine-run ${KOVA_WINE_STATE})
  add_test(NAME wine_session_start
           COMMAND ${KOVA_WINE_TOOLS}/wine-session start ${KOVA_WINE_STATE} $<TARGET_FILE:kova_session_keeper>)
  add_test(NAME wine_session_stop COMMAND ${KOVA_WINE_TOOLS}/wine-session stop ${KOVA_WINE_STATE})
  math(EXPR _start_limit "180 * ${KOVA_TIMEOUT_SCALE}")
  set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT ${_start_limit}
                       ENVIRONMENT KOVA_WINEARCH=${KOVA_TREE})
  set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/KovaSpeed.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KovaFuzz.cmake)

# kova_test(<name> [WINDOWS] [NO_MAIN] [KIND k] [NO_SESSION] [SHIPPED32 | SHIPPED32_CASES filter]
#           SOURCES ... [LIBS ...] [RESOURCES ...] [TIMEOUT s] [ENV ...])
# A GoogleTest program. Portable tests build and run in every tree; WINDOWS tests only in the
# Windows trees, where every test runs under the Wine runner inside the run's session.
# KIND labels the program for `ctest -L`: unit (the default), graph, recording, dialog or program.
# In a Windows tree every test program holds the session lock unless it is marked NO_SESSION: the
# programs share one display, one registry and one pointer, and every named kernel object of the
# session (a portable codec test run beside the codec's debug-output listener test waited on the
# listener's buffer for every line it wrote).
# SHIPPED32 puts the program in the shipped build's CI run (label shipped32, scripts/test32.sh);
# SHIPPED32_CASES puts only the cases the GoogleTest filter names there, as a second entry
# <test>.shipped32 (label subset, which the full run leaves out).
# MANAGED_CASES runs the cases the GoogleTest filter names once more in the win64 tree, with the
# program's windows under a window manager (tools/wine/wine-run-managed), as the entry
# <test>.managed.wine: the session's windows are unmanaged otherwise.
function(kova_test name)
  cmake_parse_arguments(T "WINDOWS;NO_MAIN;NO_SESSION;SHIPPED32" "TIMEOUT;KIND;SHIPPED32_CASES;MANAGED_CASES" "SOURCES;LIBS;RESOURCES;ENV" ${ARGN})
  if(NOT KOVA_TESTS)
    return()
  endif()
  if(T_WINDOWS AND NOT KOVA_WINDOWS)
    return()
  endif()
  if(NOT T_KIND)
    set(T_KIND unit)
  endif()
  if(NOT T_KIND MATCHES "^(unit|graph|recording|dialog|program)$")
    message(FATAL_ERROR "kova_test(${name}): KIND ${T_KIND} is none of unit, graph, recording, dialog, program")
  endif()
  add_executable(${name} ${T_SOURCES} ${T_RESOURCES})
  if(KOVA_WIN32 AND NOT T_SHIPPED32 AND NOT T_SHIPPED32_CASES)
    # CI builds and runs only the shipped build's subset; scripts/test32.sh --all builds the rest.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(kova_win32_tests ${name})
  endif()
  if(T_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock)
  elseif(KOVA_WINDOWS)
    # Our own main, which records what it returned for the Wine runner (tools/testsupport).
    target_link_libraries(${name} PRIVATE ${T_LIBS} kova_test_main gtest gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main gmock)
  endif()
  if(KOVA_WINDOWS)
    target_link_libraries(${name} PRIVATE ole32 oleaut32 uuid user32 gdi32 advapi32)
  endif()
  if(KOVA_WINDOWS)
    # Test programs are compiled for build speed; the code under test keeps its own flags.
    target_compile_options(${name} PRIVATE -O1)
  endif()
  # One CTest run covers the host and win64 trees, and a portable test exists in both: the
  # Windows one carries the tree in its name, or CTest would take the two for one test.
  set(test_name ${name})
  if(KOVA_WINDOWS)
    set(test_name ${name}.wine)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${KOVA_TIMEOUT_SCALE}")
  if(KOVA_TIMEOUT_MOST AND T_TIMEOUT GREATER KOVA_TIMEOUT_MOST)
    set(T_TIMEOUT ${KOVA_TIMEOUT_MOST})
  endif()
  # The Wine runner ends a program that runs this long itself, naming its threads, a little before
  # CTest's limit would end the runner alone (tools/wine/wine-run).
  math(EXPR run_limit "${T_TIMEOUT} - 20")
  set(labels ${T_KIND})
  if(T_SHIPPED32 AND KOVA_WIN32)
    list(APPEND labels shipped32)
  endif()
  set(entries ${test_name})
  add_test(NAME ${test_name} COMMAND ${name})
  if(T_SHIPPED32_CASES AND KOVA_WIN32)
    add_test(NAME ${test_name}.shipped32 COMMAND ${name} --gtest_filter=${T_SHIPPED32_CASES})
    set_tests_properties(${test_name}.shipped32 PROPERTIES LABELS "${T_KIND};shipped32;subset")
    list(APPEND entries ${test_name}.shipped32)
  endif()
  if(T_MANAGED_CASES AND KOVA_WIN64)
    add_test(NAME ${name}.managed.wine COMMAND ${KOVA_WINE_TOOLS}/wine-run-managed ${KOVA_WINE_STATE}
             $<TARGET_FILE:${name}> --gtest_filter=${T_MANAGED_CASES})
    list(APPEND entries ${name}.managed.wine)
  endif()
  foreach(entry IN LISTS entries)
    set_tests_properties(${entry} PROPERTIES TIMEOUT ${T_TIMEOUT}
                         ENVIRONMENT "KOVA_UNATTENDED=1;KOVA_RUN_LIMIT=${run_limit};${T_ENV}")
    set_property(TEST ${entry} APPEND PROPERTY LABELS ${labels})
    if(KOVA_WINDOWS)
      set_tests_properties(${entry} PROPERTIES FIXTURES_REQUIRED wine)
      # Windows tests share one display (focus, foreground, pointer, synthesized input) and one
      # registry (the filters' machine-wide keys): those run one at a time, beside the others.
      if(NOT T_NO_SESSION)
        set_tests_properties(${entry} PROPERTIES RESOURCE_LOCK kova_windows_session)
      endif()
    endif()
  endforeach()
endfunction()

# kova_add_idl(<target> <file.idl> [TLB] [IMPORTS <targets...>])
# Compiles an IDL file with widl: <name>.h and <name>_i.c for the target, and with TLB a type
# library embedded as the module's resource 1 TYPELIB. IMPORTS names the targets whose own IDL files
# this one imports: their folders come from the targets (KOVA_IDL_DIRS, read when the build is
# generated), so the folder that defines a target may come before or after the one that imports it.
# The headers generated from those come with the libraries that own them.
set(KOVA_IDL_DIR ${CMAKE_SOURCE_DIR}/cmake/idl)
# widl resolves importlib("stdole2.tlb") against the system's OLE automation type library.
find_path(KOVA_STDOLE_DIR stdole2.tlb PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
function(kova_add_idl target idl)
  cmake_parse_arguments(I "TLB" "" "IMPORTS" ${ARGN})
  get_filename_component(base ${idl} NAME_WE)
  get_filename_component(idl_abs ${idl} ABSOLUTE)
  get_filename_component(idl_dir ${idl_abs} DIRECTORY)
  set(import_flags)
  set(imported_idls)
  foreach(imported IN LISTS I_IMPORTS)
    set(dirs "$<TARGET_PROPERTY:${imported},KOVA_IDL_DIRS>")
    list(APPEND import_flags "$<$<BOOL:${dirs}>:-I$<JOIN:${dirs},$<SEMICOLON>-I>>")
    list(APPEND imported_idls "$<TARGET_PROPERTY:${imported},KOVA_IDL_FILES>")
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_idl)
  file(MAKE_DIRECTORY ${out})
  if(KOVA_WIN32)
    set(widl_target --win32)
  else()
    set(widl_target --win64)
  endif()
  set(widl ${KOVA_TRIPLE}-widl ${widl_target} -I${KOVA_IDL_DIR} ${import_flags} -L${KOVA_STDOLE_DIR})
  # The generated header includes kovabase.h: generate it beside it.
  set(outputs ${out}/${base}.h ${out}/${base}_i.c ${out}/kovabase.h)
  set(cmds COMMAND ${widl} -h -H ${out}/kovabase.h ${KOVA_IDL_DIR}/kovabase.idl
           COMMAND ${widl} -h -H ${out}/${base}.h -u -U ${out}/${base}_i.c ${idl_abs})
  if(I_TLB)
    list(APPEND outputs ${out}/${base}.tlb)
    list(APPEND cmds COMMAND ${widl} -t -T ${out}/${base}.tlb ${idl_abs})
    # Written only when it changes, so that configuring again relinks no module.
    file(CONFIGURE OUTPUT ${out}/${base}_tlb.rc @ONLY CONTENT "1 TYPELIB \"${out}/${base}.tlb\"\n")
    set_source_files_properties(${out}/${base}_tlb.rc PROPERTIES OBJECT_DEPENDS ${out}/${base}.tlb)
  endif()
  add_custom_command(OUTPUT ${outputs} ${cmds}
    DEPENDS ${idl_abs} ${KOVA_IDL_DIR}/kovabase.idl ${imported_idls} VERBATIM COMMAND_EXPAND_LISTS)
  target_sources(${target} PRIVATE ${out}/${base}.h ${out}/${base}_i.c)
  if(I_TLB)
    target_sources(${target} PRIVATE ${out}/${base}_tlb.rc)
  endif()
  target_include_directories(${target} PUBLIC ${out})
  # What importers and users of this target's interfaces read (kova_add_idl IMPORTS, kova_use_idl).
  set_property(TARGET ${target} APPEND PROPERTY KOVA_IDL_DIRS ${idl_dir})
  set_property(TARGET ${target} APPEND PROPERTY KOVA_IDL_FILES ${idl_abs})
  set_property(TARGET ${target} PROPERTY KOVA_IDL_OUTPUT_DIR ${out})
  set_property(TARGET ${target} PROPERTY KOVA_IDL_IDS ${out}/${base}_i.c)
endfunction()

# kova_use_idl(<target> <owner>)
# A program that reaches a module's interfaces without linking the module (a test loading it from
# its file): compiles the identifiers generated from the owner's IDL into <target> and puts the
# generated header on its include path; <owner> is built first.
function(kova_use_idl target owner)
  target_sources(${target} PRIVATE $<TARGET_PROPERTY:${owner},KOVA_IDL_IDS>)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${owner},KOVA_IDL_OUTPUT_DIR>)
  add_dependencies(${target} ${owner})
endfunction()

# kova_com_module(<name> SOURCES ... DEF <file.def> [IDL <file.idl>] [RC ...] [LIBS ...] [OUTPUT_NAME n])
# An in-process COM server or driver DLL, built in both Windows trees. Exports come from the .def
# file, so the 32-bit entry points are undecorated.
function(kova_com_module name)
  cmake_parse_arguments(M "" "DEF;IDL;OUTPUT_NAME" "SOURCES;RC;LIBS" ${ARGN})
  if(NOT KOVA_WINDOWS)
    return()
  endif()
  get_filename_component(def_abs ${M_DEF} ABSOLUTE)
  add_library(${name} SHARED ${M_SOURCES} ${M_RC} ${def_abs})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll")
  if(M_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${M_OUTPUT_NAME})
  endif()
  if(M_IDL)
    kova_add_idl(${name} ${M_IDL} TLB)
  endif()
  # The .def file names the entry points undecorated; on i686 they are stdcall functions, which
  # the linker matches to their decorated symbols.
  target_link_options(${name} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  target_link_libraries(${name} PRIVATE ${M_LIBS} ole32 oleaut32 uuid strmiids user32 gdi32 advapi32 shell32)
  kova_registration_test(${name} ${def_abs})
endfunction()

# kova_registration_test(<module> <file.def>)
# A shipped module that registers itself is registered by the platform's own regsvr32 in the run's
# session, as an installer would: its entry points' calling convention, its registration code and
# its type library are exercised in each Windows tree. Test modules (under a
# tests folder) are left to the tests that load them. The test sets up the fixture
# <module>_registered, which a test requires to run in a session holding the module registered as
# scripts/run.sh registers it.
function(kova_registration_test name def)
  file(READ ${def} exports)
  if(NOT KOVA_TESTS OR NOT exports MATCHES "DllRegisterServer" OR CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests(/|$)")
    return()
  endif()
  # The path is given as a drive path: regsvr32 takes an argument that starts with a slash for a
  # switch. The module stays registered, as after an install.
  add_test(NAME ${name}_registers
           COMMAND ${KOVA_WINE_TOOLS}/wine-run ${KOVA_WINE_STATE} regsvr32 /s Z:$<TARGET_FILE:${name}>)
  set(labels unit)
  if(KOVA_WIN32)
    list(APPEND labels shipped32)
  endif()
  set_tests_properties(${name}_registers PROPERTIES LABELS "${labels}" TIMEOUT 120
    FIXTURES_REQUIRED wine FIXTURES_SETUP ${name}_registered RESOURCE_LOCK kova_windows_session)
endfunction()

# kova_windows_program(<name> SOURCES ... [RC ...] [LIBS ...] [GUI])
function(kova_windows_program name)
  cmake_parse_arguments(P "GUI" "" "SOURCES;RC;LIBS" ${ARGN})
  if(NOT KOVA_WINDOWS)
    return()
  endif()
  add_executable(${name} ${P_SOURCES} ${P_RC})
  if(P_GUI)
    target_link_options(${name} PRIVATE -mwindows)
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS} ole32 oleaut32 uuid user32 gdi32 advapi32 shell32)
endfunction()
