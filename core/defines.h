#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Enumerations shared by the back end and the user interface. The values are part of the
// contract with QML and must not be renumbered.
class Defines : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Defines(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    enum class Window {
        WindowMain = 0,
        WindowAbout = 1,
        WindowCreateNewProject = 2,
        WindowCreateNewTask = 3,
        WindowDeleteTask = 4,
        WindowDuplicateTask = 5,
        WindowEditTask = 6,
        WindowIdleTime = 7,
        WindowInstaller = 8,
        WindowInternetProblem = 9,
        WindowNotificationLogin = 10,
        WindowNotificationTimer = 11,
        WindowPreferences = 12,
        WindowUpdateTaskStatus = 13,
        WindowUpdateTaskStatusClientReview = 14,
        WindowUpdate = 15,
    };
    Q_ENUM(Window)

    enum class Screen {
        ScreenSplash = 0,
        ScreenWelcome = 1,
        ScreenWindowingSystemMessage = 2,
        ScreenLogin = 3,
        ScreenTimer = 4,
    };
    Q_ENUM(Screen)

    // Valid priority levels lie strictly between the two bounds.
    enum class Priority {
        PriorityMinValue = 0,
        PriorityHighest = 1,
        PriorityHigh = 2,
        PriorityMedium = 3,
        PriorityLow = 4,
        PriorityLowest = 5,
        PriorityMaxValue = 6,
    };
    Q_ENUM(Priority)
};
