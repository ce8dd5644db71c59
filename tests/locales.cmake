# A locale with its own money format for the culture tests, compiled into the build tree so
# the tests do not depend on which locales the machine has generated. Tests find it through
# LOCPATH (set for every test program in tests/CMakeLists.txt).
find_program(LOCALEDEF_PROGRAM localedef)
if(LOCALEDEF_PROGRAM)
  set(locale_dir ${PROJECT_BINARY_DIR}/locale/en_US.UTF-8)
  add_custom_command(OUTPUT ${locale_dir}/LC_MONETARY
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/locale
    COMMAND ${LOCALEDEF_PROGRAM} -c -i en_US -f UTF-8 ${locale_dir}
    COMMENT "Compiling the en_US.UTF-8 test locale")
  add_custom_target(test_locales ALL DEPENDS ${locale_dir}/LC_MONETARY)
endif()
