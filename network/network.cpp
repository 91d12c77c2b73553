#include "network/network.h"

#include <QDebug>

// The REST client is not built yet: requests are accepted and dropped without a reply, so
// nothing downstream sees a result that the service never gave.

Network::Network(QObject* parent)
    : QObject(parent)
{
}

Network::~Network() = default;

void Network::on_start_thr() {}

void Network::on_stop_thr() {}

void Network::setCredentials(int, const QString&) {}

void Network::set_runningTaskTeamId(int) {}

void Network::onGetallTaskstatus() {}

void Network::get_is_online() {}

void Network::get_is_staged() {}

void Network::set_task_notifcation(bool) {}

void Network::signOut() {}

void Network::apiUpdateAll() {}

void Network::checkUpdate(bool) {}

void Network::setCurrentOrganization(int) {}

void Network::apiCreateNewTask(int, int, int, const QString&, const QString&, const QString&,
                               const QString&)
{
}

void Network::apiDeleteTask(int) {}

void Network::apiCreateNewProject(int, int, const QString&, const QString&, const QString&, int,
                                  const QString&, const QString&, int, const QString&,
                                  const QString&)
{
}

void Network::apiEditTask(int, int, int, int, const QString&, const QString&, const QString&,
                          const QString&, int, int)
{
}

void Network::resetOffline() {}

void Network::apiCompleteTask(int, const QString&) {}

bool Network::userLogin(const QString& email, const QString& password, bool)
{
    // The e-mail is checked first, so both fields empty report only the e-mail.
    if (email.isEmpty()) {
        setLoginError(tr("Email is empty"));
        emit sig_res_login(false);
        return false;
    }
    if (password.isEmpty()) {
        setLoginError(tr("Password is empty"));
        emit sig_res_login(false);
        return false;
    }
    // No request can be sent yet, which is what a missing reply object reports.
    emit sig_res_login(false);
    return false;
}

void Network::get_userName()
{
    emit sig_res_name(m_userName);
}

void Network::setIsStaged(bool) {}

void Network::set_bub_key(const QByteArray&) {}

void Network::checkDisabledUser() {}

void Network::checkBudgetProject(int) {}

void Network::onSendScreenMonitorData(QJsonObject&) {}

void Network::onSetTaskInProgress(int) {}

void Network::onCheckSystemTime(int) {}

void Network::getTodayTrackedTask() {}

void Network::onSendScreenshot(const QJsonObject&) {}

void Network::on_send_photo(const QJsonObject&) {}

void Network::onRepeatUserDisabled() {}

void Network::onResendScreenMonitorData(const QByteArray&, qlonglong) {}

void Network::onResendScreenMonitorDataOffline(const QByteArray&, qlonglong) {}

void Network::onResendScreenshot(const QByteArray&, qlonglong) {}

void Network::on_resend_photo(const QByteArray&, qlonglong) {}

void Network::onResendScreenshotOffline(const QByteArray&, qlonglong) {}

void Network::onSetOffline() {}

bool Network::isOffline() const
{
    return m_isOffline.load();
}

void Network::setLoginError(const QString& text)
{
    m_loginErrorString = text;
    emit loginErrorStringChanged(m_loginErrorString);
}
