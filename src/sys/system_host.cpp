/*
 * Hands out one shared, immutable host, built on the first call.
 */
#include "sys/system_host.h"

namespace quelp::sys {

const Host& system_host() {
    static const SystemHost host;
    return host;
}

}  // namespace quelp::sys
