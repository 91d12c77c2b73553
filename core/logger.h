#pragma once

#include <QObject>
#include <QtGlobal>

// The process-wide log file "logFile.txt" in the working directory, readable by its owner only.
// Only debug messages are written; every other kind is discarded. A line that would take the
// file past its size limit first moves it to "logFile.txt.1" (replacing the one there) and
// starts a new file, so the log never holds more than twice the limit.
class Logger : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 cDefaultMaxFileSize = 5 * 1024 * 1024;

    static void setup();
    static void install();
    static void release();
    // Takes effect with the next line; tests shorten it.
    static void setMaxFileSize(qint64 bytes);
};

void customMessageHandler(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);
