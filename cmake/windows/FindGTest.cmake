# Cross builds for Windows: GoogleTest is built from source by TallixWindows.cmake, so its
# targets exist already and there is nothing to search for.
if(TARGET GTest::gtest AND TARGET GTest::gtest_main AND TARGET GTest::gmock)
  set(GTest_FOUND TRUE)
  set(GTEST_FOUND TRUE)
else()
  set(GTest_FOUND FALSE)
endif()
