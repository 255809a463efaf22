# Audio sources and the WAV composer: the video library decodes, the
# conversion libraries convert; the tests read files the encoders made.
target_link_libraries(pyrelle_core PUBLIC Q32VIDEO VidConv32 AvBase engine_headers)
if(TARGET pyrelle_core_tests)
  set_property(TEST pyrelle_core_tests APPEND PROPERTY FIXTURES_REQUIRED audio_fixtures)
  set_property(TEST pyrelle_core_tests APPEND PROPERTY ENVIRONMENT AUDIO_FIXTURES=${AUDIO_FIXTURES_DIR})
endif()
if(TARGET pyrelle_core_tests)
  # The engine's audio CD images are read back with the image library.
  target_link_libraries(pyrelle_core_tests PRIVATE discfs)
endif()
