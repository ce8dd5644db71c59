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
# A short monkey run from the lobby: random presses, taps and keys across every scene, with the
# coins checked after every frame and at every flush.
if(TARGET slots-bot)
  foreach(seed 1 2)
    add_test(NAME slots_bot.monkey_${seed} COMMAND $<TARGET_FILE:slots-bot> --monkey --actions 1500 --seed ${seed})
    set_tests_properties(slots_bot.monkey_${seed} PROPERTIES
        PASS_REGULAR_EXPRESSION "monkey, seed ${seed}: 1500 actions, every check held" TIMEOUT 900)
  endforeach()
endif()
