// One sign-in or sign-out as the tracker stores it, in a process of its own, so that a test can
// run it on a session bus of its choosing: `credentialsstep <user id> [<token>]`; no token is a
// sign-out.
#include "core/prefs.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    Prefs prefs;
    prefs.updateCredentials(args.at(1).toInt(), args.value(2));
    return 0;
}
