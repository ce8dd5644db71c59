# The data folder's lock from the command line: a second game on a folder in use does not
# start, and the save tool does not write under a running game. flock(1) plays the running game.
set(lock_work ${CMAKE_CURRENT_BINARY_DIR}/data_folder)
set(lock_slots $<TARGET_FILE:slots>)
set(lock_save $<TARGET_FILE:slots-save>)
set(lock_corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/save_reader)

add_test(NAME slots.second_copy_refused
         COMMAND sh -c "rm -rf ${lock_work}/game && mkdir -p ${lock_work}/game && flock ${lock_work}/game/instance.lock ${lock_slots} --headless --frames 1 --data-dir ${lock_work}/game; echo exit=$?; test ! -e ${lock_work}/game/settings.dat && echo untouched")
set_tests_properties(slots.second_copy_refused PROPERTIES
    PASS_REGULAR_EXPRESSION "already running on the data folder .*/game; close it first.*--data-dir.*exit=1.*untouched")

add_test(NAME slots_save.write_waits_for_the_game
         COMMAND sh -c "rm -rf ${lock_work}/tool && mkdir -p ${lock_work}/tool && ${lock_save} show ${lock_corpus}/one.bin > ${lock_work}/one.json && flock ${lock_work}/tool/instance.lock ${lock_save} write ${lock_work}/tool/settings.dat < ${lock_work}/one.json; echo exit=$?; test ! -e ${lock_work}/tool/settings.dat && echo untouched; ${lock_save} write ${lock_work}/tool/settings.dat < ${lock_work}/one.json && cmp ${lock_corpus}/one.bin ${lock_work}/tool/settings.dat && echo written")
set_tests_properties(slots_save.write_waits_for_the_game PROPERTIES
    PASS_REGULAR_EXPRESSION "in use by another process, likely the game; close it before writing its save.*exit=1.*untouched.*written")

# The lock fails closed: a link, a FIFO or a folder where the lock file goes stops the game, the
# bot and the save tool alike, naming what is in the way, and nothing is written to the folder.
add_test(NAME data_folder.lock_in_the_way_refuses_to_start
         COMMAND sh -c "rm -rf ${lock_work}/odd && mkdir -p ${lock_work}/odd/link ${lock_work}/odd/fifo ${lock_work}/odd/folder && ln -s ${lock_work}/odd/elsewhere ${lock_work}/odd/link/instance.lock && mkfifo ${lock_work}/odd/fifo/instance.lock && mkdir ${lock_work}/odd/folder/instance.lock && ${lock_save} show ${lock_corpus}/one.bin > ${lock_work}/one-odd.json && for d in link fifo folder; do ${lock_slots} --headless --frames 1 --data-dir ${lock_work}/odd/$d; echo exit=$?; $<TARGET_FILE:slots-bot> --machine CrownSlots --spins 1 --data-dir ${lock_work}/odd/$d; echo exit=$?; ${lock_save} write ${lock_work}/odd/$d/settings.dat < ${lock_work}/one-odd.json; echo exit=$?; done; ls ${lock_work}/odd/link ${lock_work}/odd/fifo ${lock_work}/odd/folder | grep -c settings")
set_tests_properties(data_folder.lock_in_the_way_refuses_to_start PROPERTIES
    PASS_REGULAR_EXPRESSION "slots: cannot lock the data folder [^\n]*/link: instance.lock is a link, not a lock file; remove it; the game does not start.*exit=1.*slots-bot: [^\n]*is a link[^\n]*the bot does not play.*exit=1.*is a link[^\n]*nothing is written.*exit=1.*instance.lock is a FIFO.*exit=1.*instance.lock is a folder.*exit=1.*exit=1.*exit=1\n0\n"
    TIMEOUT 120)

# A FIFO named like a save is refused at once, never waited on.
add_test(NAME slots_save.check_refuses_a_fifo
         COMMAND sh -c "rm -rf ${lock_work}/fifo && mkdir -p ${lock_work}/fifo && mkfifo ${lock_work}/fifo/settings.dat && ${lock_save} check ${lock_work}/fifo/settings.dat; echo exit=$?")
set_tests_properties(slots_save.check_refuses_a_fifo PROPERTIES
    PASS_REGULAR_EXPRESSION "settings.dat: it is a FIFO, not a file.*exit=1" TIMEOUT 10)
