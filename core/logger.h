#pragma once

#include <QObject>
#include <QtGlobal>

// The process-wide log file "logFile.txt" in the working directory. Only debug messages are
// written; every other kind is discarded.
class Logger : public QObject
{
    Q_OBJECT

public:
    static void setup();
    static void install();
    static void release();
};

void customMessageHandler(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);
