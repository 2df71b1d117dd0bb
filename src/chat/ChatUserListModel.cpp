#include "chat/ChatUserListModel.h"

ChatUserListModel::ChatUserListModel(ChatUserList &users, QObject *parent)
    : QAbstractListModel(parent), m_users(users) {
    m_users.SetObserver(this);
}

ChatUserListModel::~ChatUserListModel() {
    m_users.SetObserver(nullptr);
}

int ChatUserListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_users.Count());
}

QVariant ChatUserListModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_users.At(index.row());
}

void ChatUserListModel::BeforeInsert(qsizetype row) {
    beginInsertRows(QModelIndex(), int(row), int(row));
}

void ChatUserListModel::AfterInsert() {
    endInsertRows();
}

void ChatUserListModel::BeforeRemove(qsizetype row) {
    beginRemoveRows(QModelIndex(), int(row), int(row));
}

void ChatUserListModel::AfterRemove() {
    endRemoveRows();
}

void ChatUserListModel::BeforeReset() {
    beginResetModel();
}

void ChatUserListModel::AfterReset() {
    endResetModel();
}
