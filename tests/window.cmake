# Real SDL windows on an Xvfb display the scripts start themselves, clicked with xdotool: a probe
# with one button, and the game's own window. Skipped (77) only when Xvfb can not start.
add_executable(window_click_probe ${CMAKE_CURRENT_SOURCE_DIR}/window/ClickProbe.cpp)
target_link_libraries(window_click_probe PRIVATE engine_sdl uikit)
target_include_directories(window_click_probe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME window.click
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/click_test.sh $<TARGET_FILE:window_click_probe>)
add_test(NAME window.slots COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/slots_window_test.sh $<TARGET_FILE:slots>)
add_test(NAME window.crown_slots
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/crown_slots_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
add_test(NAME window.store
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/store_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
add_test(NAME window.machines
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/machines_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
add_test(NAME window.big_win
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/big_win_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
add_test(NAME window.quick_stop
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/quick_stop_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
set_tests_properties(window.click window.slots window.crown_slots window.store window.machines window.big_win
                     window.quick_stop
                     PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# The X11 and D-Bus client libraries keep allocations for the life of the process; leak checks
# of sanitizer builds would report them, not ours. No promotion opens over the game: it would
# take the scripts' clicks.
set_tests_properties(window.click window.slots window.crown_slots window.store window.machines window.big_win window.quick_stop
                     PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SLOTS_NO_PROMO=1")
# Longer walks through the game: the lobby's rewards and a machine and back, and the consent form
# with a doubled reward (three starts of the game).
add_test(NAME window.lobby
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/lobby_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
add_test(NAME window.consent_double
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/consent_double_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
set_tests_properties(window.lobby window.consent_double PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SLOTS_NO_PROMO=1")
# Quick clicks, the store from the lobby and Escape, and the first start's order (consent form,
# then the promotion): with the promotion, which counts down its 30 s.
add_test(NAME window.quick_taps
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/quick_taps_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
add_test(NAME window.first_start
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/first_start_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
set_tests_properties(window.quick_taps window.first_start PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
# A round by keyboard alone (lobby, a machine, a spin, the paytable and back), then full screen
# and the window's kept place over four starts, under a window manager.
add_test(NAME window.keyboard
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/keyboard_window_test.sh $<TARGET_FILE:slots> $<TARGET_FILE:slots-save>)
set_tests_properties(window.keyboard PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SLOTS_NO_PROMO=1")
