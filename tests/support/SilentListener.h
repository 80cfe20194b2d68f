#pragma once

#include "support/Loopback.h"

#include <sys/socket.h>
#include <unistd.h>

namespace brovik::test {

// A socket on 127.0.0.1 that listens and never accepts: the system completes each
// connection, and no byte ever comes back, as from a hung server.
struct SilentListener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentListener() {
        sockaddr_in a = loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 8);
        socklen_t size = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
};

}  // namespace brovik::test
