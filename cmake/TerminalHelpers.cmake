# Shared build helpers.

# Adds every immediate child directory of `dir` that holds a CMakeLists.txt.
function(terminal_add_child_directories dir)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
            add_subdirectory(${dir}/${child})
        endif()
    endforeach()
endfunction()

# Writes a Qt resource file listing every file below `root` (recursively),
# addressed by its path relative to `root` under `prefix`.
function(terminal_generate_qrc out_var root prefix qrc_path)
    file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*)
    list(SORT files)
    set(body "<RCC>\n  <qresource prefix=\"${prefix}\">\n")
    foreach(f IN LISTS files)
        if(f MATCHES "(^|/)\\." OR f MATCHES "~$")
            continue()
        endif()
        string(APPEND body "    <file alias=\"${f}\">${root}/${f}</file>\n")
    endforeach()
    string(APPEND body "  </qresource>\n</RCC>\n")
    file(GENERATE OUTPUT ${qrc_path} CONTENT "${body}")
    set(${out_var} ${qrc_path} PARENT_SCOPE)
endfunction()

# The environment every test runs in: headless, China time, software Qt Quick.
# The formula plug-ins live beside the terminal's executable in bin/; test
# executables live elsewhere, so the library path lets charts under test load
# them as the terminal does.
set(TERMINAL_TEST_ENV
    LD_LIBRARY_PATH=${PROJECT_BINARY_DIR}/bin
    QT_QPA_PLATFORM=offscreen
    QT_QUICK_BACKEND=software
    TZ=Asia/Shanghai
    LANG=C.UTF-8
    QTWEBENGINE_DISABLE_SANDBOX=1)

# terminal_add_gtest(name SOURCES ... LIBS ... [QT])
# Builds a GoogleTest executable and registers it with CTest. With QT the
# executable uses the shared Qt test main (QApplication, private data dir).
function(terminal_add_gtest name)
    cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE terminal_test_qtmain ${T_LIBS} GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TERMINAL_TEST_ENV}" TIMEOUT ${T_TIMEOUT})
endfunction()

# terminal_add_benchmark(name SOURCES ... LIBS ...)
function(terminal_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
