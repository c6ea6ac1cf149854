#pragma once

#include <httplib.h>

namespace backoffice {

// httplib::Server with a deeper accept queue. The packaged library listens
// with a backlog of 5, which drops connection attempts when a few hundred
// terminals connect at once; Linux lets a second listen() on the bound
// socket raise it.
class ListeningServer : public httplib::Server {
public:
    bool widenBacklog(int backlog);
};

}  // namespace backoffice
