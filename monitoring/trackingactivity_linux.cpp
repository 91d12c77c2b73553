#include "monitoring/trackingactivity_linux.h"

#include "monitoring/monitorclock.h"
#include "monitoring/trackingactivity.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int cKeyboardEventBits = 0x120013;
constexpr int cTouchpadEventBits = 0xb;
// How long a stopped reader may linger on a silent device when it has no eventfd to be woken by.
constexpr int cReadWaitMs = 100;

struct Paths
{
    QString devicesList = QStringLiteral("/proc/bus/input/devices");
    QString deviceFolder = QStringLiteral("/dev/input/");
};

QMutex& pathsMutex()
{
    static QMutex mutex;
    return mutex;
}

Paths& paths()
{
    static Paths value;
    return value;
}

int retryOnInterrupt(const std::function<int()>& call)
{
    int result = 0;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The first 32-bit item of a window property; 0 when the window or property is gone. Errors
// come back as values here, so a window that vanishes between two reads is harmless.
uint32_t firstItem(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    uint32_t value = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&value, xcb_get_property_value(reply), sizeof(value));
    free(reply);
    return value;
}

QString executableName(uint32_t pid)
{
    if (pid == 0)
        return {};
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    char buffer[1024];
    const ssize_t length = readlink(link.constData(), buffer, sizeof(buffer));
    if (length < 2 || length > 1023 || buffer[0] != '/')
        return {};
    const QByteArray path(buffer, length);
    QString name = QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1));
    const QLatin1String deleted(" (deleted)");
    if (name.endsWith(deleted))
        name.chop(deleted.size());
    return name;
}

} // namespace

QString InputDevicePaths::devicesList()
{
    QMutexLocker lock(&pathsMutex());
    return paths().devicesList;
}

QString InputDevicePaths::deviceFolder()
{
    QMutexLocker lock(&pathsMutex());
    return paths().deviceFolder;
}

void InputDevicePaths::set(const QString& devicesList, const QString& deviceFolder)
{
    QMutexLocker lock(&pathsMutex());
    paths().devicesList = devicesList;
    paths().deviceFolder =
        deviceFolder.endsWith(QLatin1Char('/')) ? deviceFolder : deviceFolder + QLatin1Char('/');
}

QString GetInputEventIndex(const QList<QString>& blocks, int evBits)
{
    const QLatin1String evPrefix("B: EV=");
    const QLatin1String handlersPrefix("H: Handlers=");
    QString result;
    for (const QString& block : blocks) {
        const QStringList lines = block.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (!line.startsWith(evPrefix))
                continue;
            bool ok = false;
            int bits = line.mid(evPrefix.size()).toInt(&ok, 16);
            if (!ok)
                bits = 0;
            if (bits != evBits)
                continue;
            for (const QString& handlerLine : lines) {
                if (!handlerLine.startsWith(handlersPrefix))
                    continue;
                const QStringList handlers = handlerLine.mid(handlersPrefix.size())
                                                 .trimmed()
                                                 .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                for (const QString& handler : handlers) {
                    if (handler.startsWith(QLatin1String("event"))) {
                        result = InputDevicePaths::deviceFolder() + handler;
                        break;
                    }
                }
                break;
            }
            break;
        }
    }
    return result;
}

InputEventController::InputEventController(const QString& path, InputEventType type,
                                           TrackingActivity* target)
    : m_path(path)
    , m_type(type)
    , m_target(target)
    , m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    m_thread = std::thread([this] { onProcess(); });
}

InputEventController::~InputEventController()
{
    onStop();
    if (m_thread.joinable())
        m_thread.join();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void InputEventController::onStop()
{
    m_run = false;
    wake();
}

void InputEventController::wake()
{
    if (m_wakeFd < 0)
        return;
    const uint64_t one = 1;
    // A full counter already wakes the reader, so a failed write changes nothing.
    if (::write(m_wakeFd, &one, sizeof one) < 0)
        return;
}

void InputEventController::onProcess()
{
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = path.isEmpty() ? -1 : retryOnInterrupt([&] {
        return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    });
    if (fd >= 0) {
        while (m_run) {
            pollfd waiters[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
            const bool wakeable = m_wakeFd >= 0;
            const int ready = retryOnInterrupt(
                [&] { return ::poll(waiters, wakeable ? 2 : 1, wakeable ? -1 : cReadWaitMs); });
            if (ready < 0 || waiters[1].revents != 0)
                break;
            if (ready == 0)
                continue;
            input_event event{};
            const ssize_t got = ::read(fd, &event, sizeof(event));
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0)
                break;
            if (!m_run)
                break;
            // Only the fact of a key event counts; which key it was is never looked at.
            if (m_type == InputKeyboard) {
                if (got == ssize_t(sizeof(event)) && event.type == EV_KEY)
                    m_target->updateKeyboardActivity();
            } else {
                m_target->updateMouseActivity();
            }
        }
        ::close(fd);
    }
    m_finished = true;
    emit finished();
}

TrackingActivity::TrackingActivity()
    : m_activeWindow(std::make_unique<ActiveWindowReader>())
{
}

TrackingActivity::~TrackingActivity()
{
    emit signalStop();
    // Each reader joins its thread as it is destroyed, before any member it reports to goes.
    m_readers.clear();
}

void TrackingActivity::startTracking()
{
    // A run starts with no input; what an interval that was dropped had counted goes.
    takeInput();
    initNewInterval();

    // Readers of earlier runs that have ended are released; those still inside their bounded
    // wait are kept until they end or the activity is destroyed.
    m_readers.erase(std::remove_if(m_readers.begin(), m_readers.end(),
                                   [](const auto& reader) { return reader->hasFinished(); }),
                    m_readers.end());

    QFile list(InputDevicePaths::devicesList());
    if (!list.open(QIODevice::ReadOnly))
        return;
    const QByteArray contents = list.readAll();
    if (contents.isEmpty())
        return;
    const QStringList blocks =
        QString::fromUtf8(contents).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);

    const QString keyboard = GetInputEventIndex(blocks, cKeyboardEventBits);
    const QString touchpad = GetInputEventIndex(blocks, cTouchpadEventBits);
    const QString mice = InputDevicePaths::deviceFolder() + QStringLiteral("mice");
    const std::pair<QString, InputEventType> devices[] = {
        {keyboard, InputKeyboard}, {mice, InputMouse}, {touchpad, InputTouchpad}};
    for (const auto& [path, type] : devices) {
        auto reader = std::make_unique<InputEventController>(path, type, this);
        connect(this, &TrackingActivity::signalStop, reader.get(), &InputEventController::onStop,
                Qt::DirectConnection);
        m_readers.push_back(std::move(reader));
    }
}

int TrackingActivity::runningReaders() const
{
    return int(std::count_if(m_readers.cbegin(), m_readers.cend(),
                             [](const auto& reader) { return !reader->hasFinished(); }));
}

void TrackingActivity::stopTracking()
{
    emit signalStop();
}

void TrackingActivity::checkPlatformUpdates()
{
    const int index = secondIndex();
    const uint32_t active = m_activeWindow->activeWindow();
    if (active != m_lastActiveWindow || index == 0) {
        updateAppActivity(active != 0 ? m_activeWindow->applicationName(active) : QString());
        m_lastActiveWindow = active;
    }
    updateUrlActivity(QString());
}

ActiveWindowReader::ActiveWindowReader() = default;

ActiveWindowReader::~ActiveWindowReader()
{
    disconnect();
}

void ActiveWindowReader::disconnect()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_root = 0;
}

bool ActiveWindowReader::connected()
{
    if (m_connection && !xcb_connection_has_error(m_connection) && m_root != 0)
        return true;
    disconnect();

    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (!m_connection || xcb_connection_has_error(m_connection)) {
        disconnect();
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        disconnect();
        return false;
    }
    m_root = screens.data->root;
    m_activeAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_pidAtom = internAtom(m_connection, "_NET_WM_PID");
    return true;
}

uint32_t ActiveWindowReader::activeWindow()
{
    if (!connected())
        return 0;
    return firstItem(m_connection, m_root, m_activeAtom);
}

QString ActiveWindowReader::applicationName(uint32_t window)
{
    if (window == 0 || !connected())
        return {};
    return executableName(firstItem(m_connection, window, m_pidAtom));
}
