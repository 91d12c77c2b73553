#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

class TrackingActivity;
struct xcb_connection_t;

enum InputEventType { InputKeyboard = 0, InputMouse = 1, InputTouchpad = 2 };

// Where the input devices are found. Production uses the kernel's paths; a test points them
// at a device list and FIFOs of its own.
namespace InputDevicePaths {
QString devicesList();
QString deviceFolder();
void set(const QString& devicesList, const QString& deviceFolder);
} // namespace InputDevicePaths

// The device path of the last block in the kernel's device list whose event bits are exactly
// `evBits` and that has an "event" handler; empty when there is none.
QString GetInputEventIndex(const QList<QString>& blocks, int evBits);

// Reads one input device in a thread of its own and marks the seconds with input. The owner
// stops it with onStop(); the destructor stops it too and waits for the thread. A silent device
// costs no wake-ups: the thread sleeps until input comes or the stop wakes it.
class InputEventController : public QObject
{
    Q_OBJECT

public:
    InputEventController(const QString& path, InputEventType type, TrackingActivity* target);
    ~InputEventController() override;

    bool hasFinished() const { return m_finished.load(); }

public slots:
    void onStop();

signals:
    void finished();

private:
    void onProcess();
    void wake();

    QString m_path;
    InputEventType m_type;
    TrackingActivity* m_target;
    // An eventfd the stop writes to; -1 when none could be made, and the reader then looks at
    // the stop flag between bounded waits instead.
    int m_wakeFd = -1;
    std::atomic_bool m_run{true};
    std::atomic_bool m_finished{false};
    std::thread m_thread;
};

// The active window and its process, read over one X connection kept for the reader's life:
// opening a connection and looking up the atoms every second cost more than the whole tick.
// A connection that breaks (or a display not there yet) is tried again at the next read.
class ActiveWindowReader
{
public:
    ActiveWindowReader();
    ~ActiveWindowReader();
    ActiveWindowReader(const ActiveWindowReader&) = delete;
    ActiveWindowReader& operator=(const ActiveWindowReader&) = delete;

    // The root's _NET_ACTIVE_WINDOW; 0 when there is none or no display.
    uint32_t activeWindow();
    // The executable name of the process that owns `window` (its _NET_WM_PID); empty when
    // unknown.
    QString applicationName(uint32_t window);

private:
    bool connected();
    void disconnect();

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_activeAtom = 0;
    uint32_t m_pidAtom = 0;
};
