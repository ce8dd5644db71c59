# The bot's tests build on its library; its command line answers --help.
if(TARGET app_tests AND TARGET slots_bot)
  target_link_libraries(app_tests PRIVATE slots_bot)
endif()
if(TARGET slots-bot)
  add_test(NAME slots_bot.help COMMAND $<TARGET_FILE:slots-bot> --help)
  set_tests_properties(slots_bot.help PROPERTIES
      PASS_REGULAR_EXPRESSION "--machine NAME.*--spins N.*--seed S.*--step K.*--gamble.*--data-dir D.*--json")
  add_test(NAME slots_bot.bad_options COMMAND sh -c "$<TARGET_FILE:slots-bot> --spins x; echo exit=$?; $<TARGET_FILE:slots-bot> --machine Nowhere --spins 1; echo exit=$?")
  set_tests_properties(slots_bot.bad_options PROPERTIES
      PASS_REGULAR_EXPRESSION "needs a whole number.*exit=2.*Nowhere.*exit=1")
endif()
