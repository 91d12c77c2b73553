#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <memory>

// Grabs rectangles of an X display's root window through a shared-memory segment (MIT-SHM):
// the pixels of a whole desktop then need not travel through the X socket every time. Gives
// nothing when the display has no MIT-SHM, when the server cannot attach our segment (a remote
// or sandboxed display), or when the root's pixels are not plain 32-bit RGB; the caller then
// grabs the ordinary way. One thread at a time may use it.
class X11ShmGrabber
{
public:
    // `displayName` empty: the display of $DISPLAY.
    explicit X11ShmGrabber(const QByteArray& displayName = {});
    ~X11ShmGrabber();
    X11ShmGrabber(const X11ShmGrabber&) = delete;
    X11ShmGrabber& operator=(const X11ShmGrabber&) = delete;

    bool isAvailable() const;
    // The number of X screens of the display; the grab reads only the first one's root.
    int screenCount() const;

    // The rectangle of the root window as an opaque RGB32 image, written into `target` at
    // `offset`; false (and `target` untouched) when it cannot be grabbed.
    bool grabInto(const QRect& rect, QImage& target, const QPoint& offset);
    // Gives the shared segment back (a whole desktop's pixels); the next grab makes one anew.
    void release();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
