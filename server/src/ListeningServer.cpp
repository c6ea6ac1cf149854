#include "ListeningServer.h"

#include <sys/socket.h>

namespace backoffice {

bool ListeningServer::widenBacklog(int backlog) {
    socket_t sock = svr_sock_;
    if (sock == INVALID_SOCKET) return false;
    return ::listen(sock, backlog) == 0;
}

}  // namespace backoffice
