# The save tool end to end: help, check, show | write round trip, and its errors.
set(save_corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/save_reader)
set(save_work ${CMAKE_CURRENT_BINARY_DIR}/save_tool)
set(slots_save $<TARGET_FILE:slots-save>)

add_test(NAME slots_save.help COMMAND sh -c "${slots_save} --help && ${slots_save} show --help && ${slots_save} write --help && ${slots_save} check --help")
set_tests_properties(slots_save.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: slots-save show FILE.*usage: slots-save check FILE")

add_test(NAME slots_save.check COMMAND sh -c "${slots_save} check ${save_corpus}/one.bin && ${slots_save} check ${save_corpus}/tail.bin")
set_tests_properties(slots_save.check PROPERTIES PASS_REGULAR_EXPRESSION "one.bin: ok \\(1 timer\\).*tail.bin: ok")

add_test(NAME slots_save.check_refuses COMMAND sh -c "${slots_save} check ${PROJECT_SOURCE_DIR}/CMakeLists.txt; echo exit=$?")
set_tests_properties(slots_save.check_refuses PROPERTIES PASS_REGULAR_EXPRESSION "at byte 0: not a serialization stream.*exit=1")

# A file written by BinaryFormatter comes back byte for byte through JSON.
add_test(NAME slots_save.round_trip COMMAND sh -c "mkdir -p ${save_work} && rm -f ${save_work}/extremes.dat* && ${slots_save} show ${save_corpus}/extremes.bin | ${slots_save} write ${save_work}/extremes.dat && cmp ${save_corpus}/extremes.bin ${save_work}/extremes.dat && echo identical")
set_tests_properties(slots_save.round_trip PROPERTIES PASS_REGULAR_EXPRESSION "identical")

add_test(NAME slots_save.write_refuses COMMAND sh -c "mkdir -p ${save_work} && echo '{\"sound\": true}' | ${slots_save} write ${save_work}/bad.dat; echo exit=$?; test ! -e ${save_work}/bad.dat && echo untouched")
set_tests_properties(slots_save.write_refuses PROPERTIES PASS_REGULAR_EXPRESSION "music: missing member.*exit=1.*untouched")

# The meters of a folder the bot played in balance and belong to its save; a bank edited by
# hand is caught.
set(slots_bot $<TARGET_FILE:slots-bot>)
set(meters_dir ${save_work}/meters)
add_test(NAME slots_save.meters COMMAND sh -c "rm -rf ${meters_dir} && ${slots_bot} --machine CrownSlots --spins 20 --seed 3 --data-dir ${meters_dir} >/dev/null && ${slots_save} meters ${meters_dir}; echo exit=$?; sed -E -i 's/\"bank\": [0-9]+/\"bank\": 1/' ${meters_dir}/meters.json && ${slots_save} meters ${meters_dir}; echo exit=$?")
set_tests_properties(slots_save.meters PROPERTIES PASS_REGULAR_EXPRESSION "spinsPlayed +20 +20\n.*: balances\n.*belongs to it\nexit=0\n.*DOES NOT BALANCE.*exit=1")
