#pragma once

#include "models/basemodel.h"

// The five lists that show each record as a name and an id.

class ContactModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

class ClientsModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// Members are listed by the user each membership names.
class MembershipModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

// Teams are listed by the team each team record names.
class TeamModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

class OrganizationModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;
    QVariant data(const QModelIndex& index, int role) const override;

    QString getNameById(int id) const;
};
