#pragma once

#include "chat/ChatUserList.h"

#include <QAbstractListModel>

// The user list as an item model, for the panel's list view: it reads the rows from the list
// itself and passes each change on row by row, so the view keeps its selection and scroll
// position and lays itself out again once, at its next paint, however many changes came.
class ChatUserListModel : public QAbstractListModel, private ChatUserList::Observer {
    Q_OBJECT
public:
    // users must outlive the model.
    explicit ChatUserListModel(ChatUserList &users, QObject *parent = nullptr);
    ~ChatUserListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void BeforeInsert(qsizetype row) override;
    void AfterInsert() override;
    void BeforeRemove(qsizetype row) override;
    void AfterRemove() override;
    void BeforeReset() override;
    void AfterReset() override;

    ChatUserList &m_users;
};
