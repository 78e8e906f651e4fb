#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // The sandbox has no route to a proxy; a proxy set for the machine must not take the
  // loopback panel's place.
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(name);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
