# The diagnostic checkers placed from the command line, as support and QA run them.
set(slots_diagnostics ${CMAKE_CURRENT_BINARY_DIR}/slots_diagnostics)

# Every checker for a minute of game time: their reports are written and nothing goes wrong.
add_test(NAME slots.diagnostics_all
         COMMAND sh -c "rm -rf ${slots_diagnostics} && $<TARGET_FILE:slots> --headless --debug --frames 3600 --data-dir ${slots_diagnostics} --diagnostics all 2>&1; echo exit=$?")
set_tests_properties(slots.diagnostics_all PROPERTIES
    PASS_REGULAR_EXPRESSION "=== \\[FinalProjectValidator\\].*=== \\[ProjectSummary\\] Project summary ===.*exit=0"
    FAIL_REGULAR_EXPRESSION "\\[Error\\]|\\[Exception\\]|health Critical"
    TIMEOUT 120)

add_test(NAME slots.diagnostics_unknown
         COMMAND sh -c "$<TARGET_FILE:slots> --headless --frames 1 --diagnostics ProjectSummary,Nope; echo exit=$?; $<TARGET_FILE:slots> --diagnostics; echo exit=$?")
set_tests_properties(slots.diagnostics_unknown PROPERTIES
    PASS_REGULAR_EXPRESSION "no diagnostic checker 'Nope'.*exit=2.*--diagnostics needs a value.*exit=2")
