# The game's executable from the command line: its options, the advice it gives without a
# display, and a headless run that saves its last frame.
set(slots_bin $<TARGET_FILE:slots>)
set(slots_work ${CMAKE_CURRENT_BINARY_DIR}/slots_app)
# The tests of how the game ends have a folder of their own: the one above is removed whole.
set(slots_exits ${CMAKE_CURRENT_BINARY_DIR}/slots_app_exits)

add_test(NAME slots.help COMMAND ${slots_bin} --help)
set_tests_properties(slots.help PROPERTIES
    PASS_REGULAR_EXPRESSION "--frames N.*--headless.*--screenshot FILE.*--data-dir DIR.*--debug")

add_test(NAME slots.bad_options COMMAND sh -c "${slots_bin} --frames x; echo exit=$?; ${slots_bin} --screenshot; echo exit=$?; ${slots_bin} --nope; echo exit=$?")
set_tests_properties(slots.bad_options PROPERTIES
    PASS_REGULAR_EXPRESSION "whole number.*exit=2.*needs a value.*exit=2.*unknown option.*exit=2")

# A frame count is digits only: no empty text, no sign, no spaces.
add_test(NAME slots.bad_frame_counts COMMAND sh -c "for n in '' ' 5' '+5' '5 ' '-1' '1000000001'; do ${slots_bin} --headless --frames \"$n\" 2>&1; echo exit=$?; done")
set_tests_properties(slots.bad_frame_counts PROPERTIES
    PASS_REGULAR_EXPRESSION "not ''.*exit=2.*not ' 5'.*exit=2.*not '\\+5'.*exit=2.*not '5 '.*exit=2.*not '-1'.*exit=2.*not '1000000001'.*exit=2"
    FAIL_REGULAR_EXPRESSION "exit=0")

# A screenshot that does not fit (a file size limit, as a full disk) is reported, and no cut
# short picture or temp file is left behind.
add_test(NAME slots.screenshot_cut_short
         COMMAND sh -c "mkdir -p ${slots_exits} && rm -rf ${slots_exits}/short && mkdir -p ${slots_exits}/short && trap '' XFSZ && ulimit -f 8 && ${slots_bin} --headless --frames 3 --data-dir ${slots_exits}/short/data --screenshot ${slots_exits}/short/shot.png; echo exit=$?; ls ${slots_exits}/short")
set_tests_properties(slots.screenshot_cut_short PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    PASS_REGULAR_EXPRESSION "could not save the screenshot: cannot write .*shot.png: File too large.*exit=1"
    FAIL_REGULAR_EXPRESSION "saved the last frame|shot.png.tmp")

# A screenshot is written only to a regular file or a new one: a folder or a FIFO at the path is
# refused before the game starts, and left as it was.
add_test(NAME slots.screenshot_refuses_what_is_no_file
         COMMAND sh -c "mkdir -p ${slots_exits} && rm -rf ${slots_exits}/odd && mkdir -p ${slots_exits}/odd/folder.png && mkfifo ${slots_exits}/odd/fifo.png && for f in folder fifo; do ${slots_bin} --headless --frames 3 --data-dir ${slots_exits}/odd/data --screenshot ${slots_exits}/odd/$f.png; echo exit=$?; done; test -d ${slots_exits}/odd/folder.png && test -p ${slots_exits}/odd/fifo.png && echo untouched")
set_tests_properties(slots.screenshot_refuses_what_is_no_file PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    PASS_REGULAR_EXPRESSION "cannot save the screenshot: [^\n]*folder.png is a folder, not a regular file[^\n]*\n[^\n]*exit=2.*fifo.png is a FIFO, not a regular file.*exit=2.*untouched"
    FAIL_REGULAR_EXPRESSION "saved the last frame" TIMEOUT 60)

# SIGTERM ends the game the normal way out, saving first.
add_test(NAME slots.stops_on_sigterm
         COMMAND sh -c "mkdir -p ${slots_exits} && rm -rf ${slots_exits}/term && ${slots_bin} --headless --data-dir ${slots_exits}/term 2>${slots_exits}/term.err & pid=$!; i=0; while [ ! -e ${slots_exits}/term/settings.dat ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; kill -TERM $pid; wait $pid; echo exit=$?; cat ${slots_exits}/term.err")
set_tests_properties(slots.stops_on_sigterm PROPERTIES
    PASS_REGULAR_EXPRESSION "exit=143.*stopped by SIGTERM.*the game is saved" TIMEOUT 60)

add_test(NAME slots.no_display COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${slots_bin} --frames 1; echo exit=$?")
set_tests_properties(slots.no_display PROPERTIES
    PASS_REGULAR_EXPRESSION "can not open a window: no display.*xvfb-run -a .*slots.*--headless.*exit=1")

add_test(NAME slots.headless_screenshot
         COMMAND sh -c "rm -rf ${slots_work} && ${slots_bin} --headless --frames 30 --data-dir ${slots_work}/data --screenshot ${slots_work}/shot.png && test -d ${slots_work}/data && head -c 8 ${slots_work}/shot.png | od -An -tx1")
set_tests_properties(slots.headless_screenshot PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    PASS_REGULAR_EXPRESSION "saved the last frame as .*shot.png.*89 50 4e 47 0d 0a 1a 0a")
