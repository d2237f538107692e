# Speaks the spoken course's words into wave files (22050 Hz, mono, 16-bit)
# in the SOUNDS folder of the program folder. A file already there is kept:
# the navigator's own recordings win over the synthetic voice.
# Run as: cmake -DESPEAK=<espeak-ng> -DOUT=<folder> -P SpokenCourseSounds.cmake
set(words
  "course.wav=rumo" "bb.wav=bombordo" "be.wav=boreste"
  "0.wav=zero" "1.wav=um" "2.wav=dois" "3.wav=três" "4.wav=quatro"
  "5.wav=cinco" "6.wav=seis" "7.wav=sete" "8.wav=oito" "9.wav=nove")
file(MAKE_DIRECTORY "${OUT}")
foreach(entry ${words})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 word)
  if(EXISTS "${OUT}/${name}")
    continue()
  endif()
  # written beside and renamed, so a stopped build leaves no half file that
  # the next one would keep
  execute_process(COMMAND "${ESPEAK}" -v pt-br -w "${OUT}/${name}.part" "${word}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE "${OUT}/${name}.part")
    message(FATAL_ERROR "espeak-ng could not speak \"${word}\" (${status})")
  endif()
  file(RENAME "${OUT}/${name}.part" "${OUT}/${name}")
endforeach()
