#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines (the ones the log file takes) written while it lives, and passes
// every message on to the handler that was installed before it.
class DebugLines
{
public:
    DebugLines() { s_previous = qInstallMessageHandler(&DebugLines::collect); }
    ~DebugLines()
    {
        qInstallMessageHandler(s_previous);
        s_lines.clear();
    }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    QStringList lines() const { return s_lines; }
    // The lines that hold text, compared without case.
    QStringList containing(const QString& text) const
    {
        return s_lines.filter(text, Qt::CaseInsensitive);
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtDebugMsg)
            s_lines.append(text);
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};
