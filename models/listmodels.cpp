/*
 * Each list answers through nameOrId: contacts with their normalized full name, clients and
 * organizations with their own name and id, memberships and teams with the name and id of the
 * nested user or team object.
 */
#include "models/listmodels.h"

#include "models/records.h"

QVariant ContactModel::data(const QModelIndex& index, int role) const
{
    const QJsonObject& contact = objectAt(index.row());
    return nameOrId(role, normalizeFullName(contact), contact.value(cKeyId).toInt(0));
}

QVariant ClientsModel::data(const QModelIndex& index, int role) const
{
    const QJsonObject& client = objectAt(index.row());
    return nameOrId(role, client.value(cKeyName).toString(), client.value(cKeyId).toInt(0));
}

QVariant MembershipModel::data(const QModelIndex& index, int role) const
{
    // A missing or non-object user_id yields an empty object, hence an empty name and id 0.
    const QJsonObject user = objectAt(index.row()).value(QLatin1String("user_id")).toObject();
    return nameOrId(role, user.value(cKeyName).toString(), user.value(cKeyId).toInt(0));
}

QVariant TeamModel::data(const QModelIndex& index, int role) const
{
    const QJsonObject team = objectAt(index.row()).value(QLatin1String("team_id")).toObject();
    return nameOrId(role, team.value(cKeyName).toString(), team.value(cKeyId).toInt(0));
}

QVariant OrganizationModel::data(const QModelIndex& index, int role) const
{
    const QJsonObject& organization = objectAt(index.row());
    return nameOrId(role, organization.value(cKeyName).toString(),
                    organization.value(cKeyId).toInt(0));
}

// Scans in row order and returns the first name with that id, or an empty string when none
// matches.
QString OrganizationModel::getNameById(int id) const
{
    for (const QJsonObject& organization : allObjects()) {
        if (organization.value(cKeyId).toInt(0) == id)
            return organization.value(cKeyName).toString();
    }
    return {};
}
