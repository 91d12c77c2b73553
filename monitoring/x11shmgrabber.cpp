#include "monitoring/x11shmgrabber.h"

#include <QtGlobal>

#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

// After the Qt headers: Xlib defines macros that clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

// A request that the server refuses comes back as an X error, which Xlib reports through one
// handler for the whole process; it is replaced only for the moment of our own requests, and
// the errors of other displays are ignored there as the toolkit's own handler does.
bool gRequestFailed = false;
Display* gRequestDisplay = nullptr;

int noteRequestError(Display* display, XErrorEvent*)
{
    if (display == gRequestDisplay)
        gRequestFailed = true;
    return 0;
}

// Runs `request` (which returns an Xlib status) and waits for its answer; false when it failed
// or the server reported an error.
template<typename Request> bool answeredWithoutError(Display* display, Request request)
{
    gRequestDisplay = display;
    gRequestFailed = false;
    const XErrorHandler previous = XSetErrorHandler(noteRequestError);
    bool ok = request() != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    ok = ok && !gRequestFailed;
    gRequestDisplay = nullptr;
    return ok;
}

bool isPlainRgb32(const Visual* visual, int depth, const Display* display)
{
    return visual && visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 &&
           visual->blue_mask == 0xff &&
           ImageByteOrder(const_cast<Display*>(display)) ==
               (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? LSBFirst : MSBFirst);
}

} // namespace

struct X11ShmGrabber::Connection
{
    Display* display = nullptr;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    XShmSegmentInfo segment{};
    size_t segmentBytes = 0;
    bool attached = false;

    ~Connection()
    {
        releaseSegment();
        if (display)
            XCloseDisplay(display);
    }

    void releaseSegment()
    {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
            attached = false;
        }
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(segment.shmaddr);
        segment = XShmSegmentInfo{};
        segmentBytes = 0;
    }

    // A segment of at least `bytes`, attached by the server.
    bool ensureSegment(size_t bytes)
    {
        if (attached && segmentBytes >= bytes)
            return true;
        releaseSegment();
        segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment.shmid < 0)
            return false;
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        bool ok = segment.shmaddr != reinterpret_cast<char*>(-1);
        if (ok)
            ok = answeredWithoutError(display, [this] { return XShmAttach(display, &segment); });
        // Marked for removal at once: the segment goes when both sides detach, even after a
        // crash.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!ok) {
            if (segment.shmaddr != reinterpret_cast<char*>(-1))
                shmdt(segment.shmaddr);
            segment = XShmSegmentInfo{};
            return false;
        }
        attached = true;
        segmentBytes = bytes;
        return true;
    }
};

X11ShmGrabber::X11ShmGrabber(const QByteArray& displayName)
{
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return;
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    const int screen = DefaultScreen(display);
    connection->root = RootWindow(display, screen);
    connection->visual = DefaultVisual(display, screen);
    connection->depth = DefaultDepth(display, screen);
    if (!XShmQueryExtension(display) ||
        !isPlainRgb32(connection->visual, connection->depth, display))
        return;
    m_connection = std::move(connection);
}

X11ShmGrabber::~X11ShmGrabber() = default;

bool X11ShmGrabber::isAvailable() const
{
    return m_connection != nullptr;
}

int X11ShmGrabber::screenCount() const
{
    return m_connection ? ScreenCount(m_connection->display) : 0;
}

void X11ShmGrabber::release()
{
    if (m_connection)
        m_connection->releaseSegment();
}

bool X11ShmGrabber::grabInto(const QRect& rect, QImage& target, const QPoint& offset)
{
    if (!m_connection || rect.isEmpty() || target.format() != QImage::Format_RGB32 ||
        !target.rect().contains(QRect(offset, rect.size())))
        return false;
    Connection& c = *m_connection;
    XImage* image = XShmCreateImage(c.display, c.visual, unsigned(c.depth), ZPixmap, nullptr,
                                    &c.segment, unsigned(rect.width()), unsigned(rect.height()));
    if (!image)
        return false;
    const size_t bytes = size_t(image->bytes_per_line) * size_t(image->height);
    bool ok = image->bits_per_pixel == 32 && c.ensureSegment(bytes);
    if (ok) {
        image->data = c.segment.shmaddr;
        image->obdata = reinterpret_cast<char*>(&c.segment);
        ok = answeredWithoutError(c.display, [&] {
            return XShmGetImage(c.display, c.root, image, rect.x(), rect.y(), AllPlanes);
        });
    }
    if (ok) {
        // The padding byte of the server's pixels is undefined; the image is opaque.
        for (int y = 0; y < rect.height(); ++y) {
            const auto* from = reinterpret_cast<const quint32*>(
                image->data + qsizetype(y) * image->bytes_per_line);
            auto* to = reinterpret_cast<quint32*>(target.scanLine(offset.y() + y)) + offset.x();
            for (int x = 0; x < rect.width(); ++x)
                to[x] = from[x] | 0xff000000u;
        }
    }
    // The header only: the pixels belong to the segment.
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
    if (!ok && c.attached) {
        // A grab outside the root, or a server that dropped the segment: try afresh next time.
        c.releaseSegment();
    }
    return ok;
}
