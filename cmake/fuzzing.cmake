# The fuzzing build (KNOWLOFT_FUZZ=ON): clang's libFuzzer drives the
# harnesses in fuzz/, and every library of the door is built with coverage
# for it and with AddressSanitizer and UndefinedBehaviorSanitizer, so that a
# fault anywhere an input reaches stops the run. Undefined behaviour aborts
# instead of printing and going on, so the fuzzer keeps the input.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KNOWLOFT_FUZZ needs clang's libFuzzer: "
                      "configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(KNOWLOFT_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${KNOWLOFT_SANITIZERS}
                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${KNOWLOFT_SANITIZERS})
