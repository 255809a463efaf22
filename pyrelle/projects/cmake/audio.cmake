# The audio page plays and reads through the video library; its tests read
# WAV and MP3 files the encoders made.
target_link_libraries(pyrelle_core PUBLIC Q32VIDEO winmm)
if(TARGET pyrelle_projects_tests)
  set_property(TEST pyrelle_projects_tests APPEND PROPERTY FIXTURES_REQUIRED audio_fixtures)
  set_property(TEST pyrelle_projects_tests APPEND PROPERTY ENVIRONMENT AUDIO_FIXTURES=${AUDIO_FIXTURES_DIR})
  # The tests read the audio images the page writes.
  target_link_libraries(pyrelle_projects_tests PRIVATE discfs)
endif()
if(TARGET pyrelle_projects_tests)
  # The page reads its dialogs and texts from the resource library and draws
  # with the skin images beside the tests.
  add_dependencies(pyrelle_projects_tests PyrelleRes suite_skin)
endif()
