#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

class TrackingActivity;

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
// stops it with onStop(); the destructor stops it too and waits for the thread.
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

    QString m_path;
    InputEventType m_type;
    TrackingActivity* m_target;
    std::atomic_bool m_run{true};
    std::atomic_bool m_finished{false};
    std::thread m_thread;
};
