# Read by ctest after the discovered tests: cases with a GL context take turns with the other
# modules' (llvmpipe spreads every frame over all cores).
foreach(test IN LISTS test_platform_crosspromo_gl_TESTS)
  set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK gl_context)
endforeach()
