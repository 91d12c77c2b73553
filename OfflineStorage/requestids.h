#pragma once

#include <QtGlobal>

// Hands out the request ids that name uploads and their files in the offline queue: the
// milliseconds since the epoch when an upload is built, moved on where needed so that no two
// uploads share one. Thread-safe.
class RequestIds
{
public:
    // An id for an upload built now, past every id handed out before in this process and past
    // every upload already waiting in the queue, so it replaces none of them and sorts after
    // them all, also when the clock went back since they were stored.
    static qint64 next();
};
