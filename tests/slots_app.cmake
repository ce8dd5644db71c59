# The game's executable from the command line: its options, the advice it gives without a
# display, and a headless run that saves its last frame.
set(slots_bin $<TARGET_FILE:slots>)
set(slots_work ${CMAKE_CURRENT_BINARY_DIR}/slots_app)

add_test(NAME slots.help COMMAND ${slots_bin} --help)
set_tests_properties(slots.help PROPERTIES
    PASS_REGULAR_EXPRESSION "--frames N.*--headless.*--screenshot FILE.*--data-dir DIR.*--debug")

add_test(NAME slots.bad_options COMMAND sh -c "${slots_bin} --frames x; echo exit=$?; ${slots_bin} --screenshot; echo exit=$?; ${slots_bin} --nope; echo exit=$?")
set_tests_properties(slots.bad_options PROPERTIES
    PASS_REGULAR_EXPRESSION "whole number.*exit=2.*needs a value.*exit=2.*unknown option.*exit=2")

add_test(NAME slots.no_display COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${slots_bin} --frames 1; echo exit=$?")
set_tests_properties(slots.no_display PROPERTIES
    PASS_REGULAR_EXPRESSION "can not open a window: no display.*xvfb-run -a .*slots.*--headless.*exit=1")

add_test(NAME slots.headless_screenshot
         COMMAND sh -c "rm -rf ${slots_work} && ${slots_bin} --headless --frames 30 --data-dir ${slots_work}/data --screenshot ${slots_work}/shot.png && test -d ${slots_work}/data && head -c 8 ${slots_work}/shot.png | od -An -tx1")
set_tests_properties(slots.headless_screenshot PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    PASS_REGULAR_EXPRESSION "saved the last frame as .*shot.png.*89 50 4e 47 0d 0a 1a 0a")
