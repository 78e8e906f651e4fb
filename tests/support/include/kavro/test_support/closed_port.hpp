#pragma once

namespace kavro::test_support {

// A loopback port on which nothing listens.
int closed_port();

}  // namespace kavro::test_support
