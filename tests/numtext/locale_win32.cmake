# Windows: the locale layer under the system locale itself. Wine takes
# the system locale from the environment at program start, so each locale is
# its own ctest run of one test case; a skip (locale not in force) fails it.
add_executable(locale_win32_tests locale_win32_test.cpp)
target_link_libraries(locale_win32_tests PRIVATE quelvan_core quelvan_test_support
                      GTest::gtest GTest::gtest_main)
quelvan_warnings(locale_win32_tests)

# Wine maps LANG through the host's C library, which needs the German locale
# compiled; it is built into the build tree, and LOCPATH points there.
find_program(QUELVAN_LOCALEDEF localedef REQUIRED)
set(locale_dir ${CMAKE_CURRENT_BINARY_DIR}/locales)
file(MAKE_DIRECTORY ${locale_dir})
add_test(NAME WindowsLocale.BuildGermanLocale
         COMMAND ${QUELVAN_LOCALEDEF} -i de_DE -f UTF-8 ${locale_dir}/de_DE.UTF-8)
set_tests_properties(WindowsLocale.BuildGermanLocale PROPERTIES
  FIXTURES_SETUP german_locale LABELS core)

set(in_c_locale "LC_ALL=unset:" "LANG=set:C.UTF-8")
set(in_german_locale "LC_ALL=unset:" "LANG=set:de_DE.UTF-8" "LOCPATH=set:${locale_dir}")
# Exactly the one case ran and passed: a filter that matches nothing, or a
# case skipped because its locale is not in force, fails.
set(one_case_passed PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
                    FAIL_REGULAR_EXPRESSION "\\[  (SKIPPED|FAILED) +\\]")

add_test(NAME WindowsLocale.CLocaleGivesPoint
         COMMAND locale_win32_tests --gtest_filter=WindowsLocale.CLocaleGivesPoint)
set_tests_properties(WindowsLocale.CLocaleGivesPoint PROPERTIES
  ENVIRONMENT_MODIFICATION "${in_c_locale}" ${one_case_passed}
  LABELS core)

add_test(NAME WindowsLocale.GermanLocaleGivesComma
         COMMAND locale_win32_tests --gtest_filter=WindowsLocale.GermanLocaleGivesComma)
set_tests_properties(WindowsLocale.GermanLocaleGivesComma PROPERTIES
  ENVIRONMENT_MODIFICATION "${in_german_locale}" ${one_case_passed}
  FIXTURES_REQUIRED german_locale LABELS core)

# quelvan-calc.exe reads the mark at start: the worked example in German.
add_test(NAME WindowsLocale.CalcUsesGermanComma COMMAND quelvan-calc 30,0 50 40)
set_tests_properties(WindowsLocale.CalcUsesGermanComma PROPERTIES
  ENVIRONMENT_MODIFICATION "${in_german_locale}" PASS_REGULAR_EXPRESSION "^25,4163690552232\n$"
  FIXTURES_REQUIRED german_locale LABELS core)

# Changes the regional settings of the Wine prefix for a moment (and puts
# them back): nothing else may run then.
add_test(NAME WindowsLocale.SeparatorFromTheRegionalSettings
         COMMAND locale_win32_tests --gtest_filter=WindowsLocaleOverride.*)
set_tests_properties(WindowsLocale.SeparatorFromTheRegionalSettings PROPERTIES
  ENVIRONMENT_MODIFICATION "${in_c_locale}" ${one_case_passed}
  RUN_SERIAL ON LABELS core)
