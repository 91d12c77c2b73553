/*
 * Records each signal a test watches as one text entry, in arrival order, and lets the test read
 * all entries or only those of one signal name. Arguments become short strings: byte arrays by
 * size, int maps as pairs, JSON object lists by count, anything else through QVariant.
 */
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <type_traits>

// Records signals as text ("name(arg,arg)") in the test's thread, in the order they arrive.
class SignalLog
{
public:
    // The fold expression appends one string per argument, in order; std::decay_t strips const and
    // references so QVariant::fromValue gets a plain value type.
    template<typename Sender, typename... Args>
    void watch(Sender* sender, void (Sender::*signal)(Args...), const QString& name)
    {
        QObject::connect(sender, signal, &m_context, [this, name](Args... args) {
            QStringList parts;
            (parts.append(text(QVariant::fromValue(std::decay_t<Args>(args)))), ...);
            m_events.append(parts.isEmpty() ? name
                                            : name + QLatin1Char('(') +
                                                  parts.join(QLatin1Char(',')) + QLatin1Char(')'));
        });
    }
    QStringList events() const { return m_events; }
    // Matching the bare name or the name followed by '(' keeps watching "finished" from also
    // returning "finishedAll(...)" entries.
    QStringList named(const QString& name) const
    {
        QStringList out;
        for (const QString& e : m_events) {
            if (e == name || e.startsWith(name + QLatin1Char('(')))
                out.append(e);
        }
        return out;
    }
    void clear() { m_events.clear(); }

private:
    // A QMap<int, int> holding {1:2, 3:4} reads "1:2|3:4"; types QVariant cannot convert to text
    // give an empty string.
    static QString text(const QVariant& v)
    {
        if (v.metaType() == QMetaType::fromType<QByteArray>())
            return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
        if (v.metaType() == QMetaType::fromType<QMap<int, int>>()) {
            QStringList entries;
            const auto map = v.value<QMap<int, int>>();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                entries.append(QString::number(it.key()) + QLatin1Char(':') +
                               QString::number(it.value()));
            return entries.join(QLatin1Char('|'));
        }
        if (v.metaType() == QMetaType::fromType<QList<QJsonObject>>())
            return QString::number(v.value<QList<QJsonObject>>().size());
        return v.toString();
    }

    QObject m_context;
    QStringList m_events;
};
